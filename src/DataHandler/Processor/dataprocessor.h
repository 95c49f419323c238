#ifndef DATAPROCESSOR_H
#define DATAPROCESSOR_H

#include <QList>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <vector>

class DataSet;

// One attribute that a DataProcessor operation added to the data set.
struct DerivedAttribute
{
    int attributeIndex = -1;
    QString name;
};

// Derives new attributes (columns) of a data set.
//
// Three layers, so that the numbers can be checked without any dialog:
// - Process(id) asks for the parameters in the operation's dialog (through
//   ModalSeam) and then calls the matching Compute* member;
// - the Compute* members take plain parameters, check them against the data
//   set, append the new columns and refresh the value ranges;
// - the static array routines (MovingAverage, Derivative, ...) hold the
//   arithmetic of each operation, one pass over the rows each.
// Every value is computed in double unless an operation says otherwise.
class DataProcessor
{
public:
    // Number of operations offered in the "Derive Attributes" menu.
    static const int kOperationCount = 9;

    enum Operation {
        MovingAverageOp = 0,
        OdbaOp = 1,
        BasicFunctionOp = 2,
        DerivativeOp = 3,
        NormalizeOp = 4,
        NormalizeVectorOp = 5,
        VedbaOp = 6,
        PitchRollOp = 7,
        StaticDynamicAccOp = 8
    };

    enum Function { Subtract = 0, Add = 1, Multiply = 2, Division = 3 };

    DataProcessor();

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    DataSet* GetDataSet() const { return m_DataSet; }

    // Runs operation id on the data set, asking for its parameters first.
    // False when there is no (usable) data set, for an unknown id, when the
    // user cancels, and when the parameters are refused (GetErrorText then
    // says why; it stays empty for a cancel).
    bool Process(int id);
    QList<DerivedAttribute> GetNewAttributes() const { return m_NewAttributes; }
    QString GetErrorText() const { return m_ErrorText; }

    // Menu text of an operation id; "" for any other id.
    static QString GetOperationName(int id);

    // Data-set operations with plain parameters. Each appends its columns
    // (type Other, one value per row), records them in GetNewAttributes and,
    // except for the two building blocks computeMovingAverage and
    // computeDifference, refreshes the value ranges. They refuse (false or
    // -1, error text set, nothing added) a missing or empty data set, an
    // attribute index out of range and a window below 1.
    int computeMovingAverage(const QString& name, int attribute, int window);
    int computeDifference(const QString& name, int attributeA, int attributeB);
    bool ComputeMovingAverage(const QString& name, int attribute, int window);
    bool ComputeOdba(const QString& name, int x, int y, int z, int window);
    bool ComputeBasicFunction(const QString& name, int attributeA, int function, int attributeB);
    bool ComputeDerivative(const QString& name, int attribute);
    bool ComputeNormalize(const QString& name, int attribute);
    bool ComputeNormalizeVector(int x, int y, int z);
    bool ComputeVedba(const QString& name, int x, int y, int z);
    bool ComputePitchRoll(int x, int y, int z);
    bool ComputeStaticDynamicAcc(int x, int y, int z, int window);

    // Angles (radians) of one attribute unwrapped: every step between
    // neighbouring rows of magnitude pi or more is replaced by the equivalent
    // step in [-pi, pi) (a raw positive step that wraps to exactly -pi counts
    // as +pi). A new array of one value per row that the caller frees with
    // delete[]; null for a missing data set or attribute.
    static double* UnwrapAngles(DataSet* data, int attribute);
    static std::vector<double> UnwrapAngles(const double* values, size_t count);
    static void UnwrapAngles(const double* values, size_t count, double* out);
    // Great-circle distance in kilometres between two positions in degrees
    // (x = latitude, y = longitude), on a sphere of radius 6371.0 km.
    static double HaversineDistance(const QPointF& a, const QPointF& b);
    // Pearson correlation of an attribute over the rows [fromA, toA) and
    // [fromB, toB). 0 when the windows differ in length, lie outside the rows,
    // are empty or do not vary.
    static double Correlation(DataSet* data, int attribute, int fromA, int toA, int fromB, int toB);
    static double Correlation(const double* a, const double* b, size_t length);

    // The arithmetic of the operations on plain arrays of n values; out has
    // room for n values and may not alias an input unless noted.
    // Centred moving average: each row whose window of 2 * (window / 2) + 1
    // values fits in the data gets their mean; the rows near both ends keep
    // their own value. False (out untouched) for a window below 1.
    static bool MovingAverage(const double* v, size_t n, int window, double* out);
    // a - b row by row (out may alias a or b).
    static void Difference(const double* a, const double* b, size_t n, double* out);
    // One Function applied to two values; a division by zero gives 0, an
    // unknown function 0.
    static double PerformFunction(double a, double b, int function);
    static void BasicFunction(const double* a, const double* b, size_t n, int function, double* out);
    // Row 0 gets 0, every later row its difference from the previous row.
    static void Derivative(const double* v, size_t n, double* out);
    // (v - mean) / population standard deviation; all 0 when the values do not vary.
    static void Normalize(const double* v, size_t n, double* out);
    // The row's vector scaled to length 1, in single precision; a zero
    // vector gives (0, 0, 0).
    static void NormalizeVector(const double* x, const double* y, const double* z, size_t n,
                                double* outX, double* outY, double* outZ);
    // Length of the dynamic acceleration vector of each row.
    static void Vedba(const double* x, const double* y, const double* z, size_t n, double* out);
    // Overall dynamic body acceleration: |x - sx| + |y - sy| + |z - sz|, where
    // sx, sy, sz are the centred moving averages (static acceleration) over
    // the window. False for a window below 1.
    static bool Odba(const double* x, const double* y, const double* z, size_t n, int window, double* out);
    // Inclination of the y axis ("Pitch") and of the x axis ("Roll") against
    // the horizontal, in degrees, from the gravity vector.
    static void PitchRoll(const double* x, const double* y, const double* z, size_t n, double* pitch,
                          double* roll);

private:
    bool CheckDataSet();
    bool CheckAttribute(int attribute);
    bool CheckWindow(int window);
    // Appends one finished column and records it.
    int AddColumn(const QString& name, std::vector<double>&& values);
    void Finish();

    // The dialog side of each operation: ask, then compute.
    bool movingAverage();
    bool odba();
    bool basicFunction();
    bool derivative();
    bool normalize();
    bool normalizeVector();
    bool vedba();
    bool pitchRoll();
    bool staticDynAcc();

    QList<DerivedAttribute> m_NewAttributes;
    DataSet* m_DataSet = nullptr;
    QString m_ErrorText;
};

#endif // DATAPROCESSOR_H
