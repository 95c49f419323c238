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
// Three layers, each named for its role, so that the numbers can be checked
// without any dialog:
// - asking: Process(id) runs the operation's dialog (through ModalSeam) and
//   then the matching Derive* member. This layer is UI code and lives in
//   dataprocessordialogs.cpp; the rest needs no widgets.
// - deriving: the Derive* members take plain parameters, check them against
//   the data set, append the new columns and refresh the value ranges
//   (computeMovingAverage and computeDifference are their building blocks);
// - arithmetic: ColumnMath (columnmath.h) holds each operation's maths on
//   plain arrays, one pass over the rows each.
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
    // A derived column needs a name to be told apart by: an empty (or
    // all-blank) name is refused with this text.
    static bool IsBlankName(const QString& name) { return name.trimmed().isEmpty(); }
    static QString EmptyNameText();
    QString GetErrorText() const { return m_ErrorText; }

    // Menu text of an operation id; "" for any other id.
    static QString GetOperationName(int id);

    // Data-set operations with plain parameters. Each appends its columns
    // (type Other, one value per row), records them in GetNewAttributes and,
    // except for the two building blocks computeMovingAverage and
    // computeDifference (which leave ComputeMinMax to their caller),
    // refreshes the value ranges. They refuse (false or
    // -1, error text set, nothing added) a missing or empty data set, an
    // attribute index out of range and a window below 1.
    int computeMovingAverage(const QString& name, int attribute, int window);
    int computeDifference(const QString& name, int attributeA, int attributeB);
    bool DeriveMovingAverage(const QString& name, int attribute, int window);
    bool DeriveOdba(const QString& name, int x, int y, int z, int window);
    bool DeriveBasicFunction(const QString& name, int attributeA, int function, int attributeB);
    bool DeriveDerivative(const QString& name, int attribute);
    bool DeriveNormalize(const QString& name, int attribute);
    bool DeriveNormalizeVector(int x, int y, int z);
    bool DeriveVedba(const QString& name, int x, int y, int z);
    bool DerivePitchRoll(int x, int y, int z);
    bool DeriveStaticDynamicAcc(int x, int y, int z, int window);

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

private:
    bool CheckDataSet();
    bool CheckAttribute(int attribute);
    bool CheckWindow(int window);
    bool CheckName(const QString& name);
    // Appends one finished column and records it.
    int AddColumn(const QString& name, std::vector<double>&& values);
    void Finish();

    // The asking side of each operation (dataprocessordialogs.cpp): its
    // dialog, then the matching Derive* member.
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
