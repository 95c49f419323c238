#ifndef DATAPROCESSOR_H
#define DATAPROCESSOR_H

#include "DataHandler/resultcoverage.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class DataSet;
class ProgressReporter;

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
// - asking: DataProcessorDialogs::Process(id) runs the operation's dialog
//   (through ModalSeam) and then the matching Derive* member. This layer is
//   UI code, a subclass declared in the UI library
//   (Widgets/dataprocessordialogs.h), so engine code cannot call it; the
//   rest needs no widgets.
// - deriving: the Derive* members take plain parameters, check them against
//   the data set, append the new columns and refresh the value ranges
//   (computeMovingAverage and computeDifference are their building blocks);
// - arithmetic: ColumnMath (columnmath.h) holds each operation's maths on
//   plain arrays, one pass over the rows each.
// Every value is computed in double unless an operation says otherwise.
//
// A missing sample (a value that is not finite) is left out, never spread:
// see ColumnMath. Operations whose result rests on a statistic of the values
// present (Normalize, the compass corrections) say in GetDoneText how many
// samples they left out.
//
// Long work: with a progress reporter set, every operation goes through the
// rows in blocks, telling the reporter after each and asking whether it was
// cancelled. A cancelled operation adds nothing (its columns are only
// appended once all of them are computed), leaves the data set exactly as it
// was, returns false with an empty error text and WasCancelled() true.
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

    // The further operations ("More Operations"), ids kOperationCount on.
    static const int kFurtherOperationCount = 14;
    enum FurtherOperation {
        GPSImportOp = kOperationCount,
        ExportKMLOp,
        CompassCorrection3DOp,
        CompassCorrectionOp,
        CompassOffsetOp,
        CompassSoftIronOp,
        ConstantValueOp,
        CorrectSpeedOp,
        DeadReckoningOp,
        EnergyOp,
        HeadingOp,
        RotateOp,
        ThresholdOp,
        PathCorrectionOp
    };
    // The "no value" marker that files written by earlier versions hold in
    // the GPS and speed-coefficient columns; those columns now leave such
    // rows missing (NaN), and the readers of these columns (the KML export,
    // the speed coefficients, the sparse-speed track) still skip the marker.
    static constexpr double kNoValue = -10000.0;

    DataProcessor();

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    DataSet* GetDataSet() const { return m_DataSet; }
    // Borrowed; null (the default) for none.
    void SetProgressReporter(ProgressReporter* progress) { m_Progress = progress; }
    ProgressReporter* GetProgressReporter() const { return m_Progress; }
    bool WasCancelled() const { return m_Cancelled; }
    // Rows of one block between two reports: about 1 % of a week of 40 Hz
    // rows, some milliseconds of work. Any block size gives the same numbers.
    static const int kProgressBlockRows = 1 << 18;
    void SetProgressBlockRows(int rows) { m_BlockRows = std::max(rows, 1); }

    QList<DerivedAttribute> GetNewAttributes() const { return m_NewAttributes; }
    // A derived column needs a name to be told apart by: an empty (or
    // all-blank) name is refused with this text.
    static bool IsBlankName(const QString& name) { return name.trimmed().isEmpty(); }
    static QString EmptyNameText();
    QString GetErrorText() const { return m_ErrorText; }
    // What a successful run tells the user: an export's "KML file written"
    // (and how many points without a position it left out), how many
    // missing samples a statistic or calibration left out; "" otherwise.
    QString GetDoneText() const { return m_DoneText; }
    // What a successful run could not give: when its columns have a value
    // on too few rows because their rows or windows hold missing samples
    // (ResultCoverage), how many have one and why; "" otherwise. The columns
    // are added all the same.
    QString GetCoverageText() const;
    // What a derived column says of its results too large for a double,
    // which it holds as no value: "VeDBA has no value on 2 rows: the result
    // there is too large to hold as a number."
    static QString TooLargeText(const QString& column, qint64 rows);
    // Turns the infinities of a result into no value; how many there were.
    static qint64 DropInfinities(double* values, qint64 count);

    // Menu text of an operation id (either group); "" for any other id.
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

    // The further operations with plain parameters (dataprocessorfurther.cpp).
    // Row ranges are [start, end) with 0 <= start < end <= rows; steps,
    // windows and sampling rates are at least 1; anything else is refused
    // with an error text and adds nothing.
    // "gps_lat", "gps_long": fix k of the file (read from its first row)
    // goes to row start + k * samplingRate while that row exists; every
    // other row holds no value (a missing sample), the row of a line without
    // a fix (GPSFileReader) too. GetDoneText counts both.
    bool DeriveGPSImport(const QString& fileName, int startIndex, int samplingRate);
    // Two columns as a KML track (every step-th row), through KmlTrackWriter:
    // visited rows without a position are left out and counted in GetDoneText.
    bool ExportKML(const QString& fileName, int latitudeAttr, int longitudeAttr, int step);
    // "CompX_Cor", "CompY_Cor", "CompZ_Cor": each axis less the midpoint of
    // its extremes: x over the flat rows, z over the side rows, y over both.
    bool DeriveCompassCorrection3D(int x, int y, int z, int flatStart, int flatEnd, int sideStart, int sideEnd);
    // The same with every axis over one stretch.
    bool DeriveCompassCorrection(int x, int y, int z, int start, int end);
    // The same with typed offsets.
    bool DeriveCompassOffset(int x, int y, int z, double offsetX, double offsetY, double offsetZ);
    // "CompX_Cor_Soft_Iron", "CompY_Cor_Soft_Iron": over the rows, the
    // direction t of the largest horizontal magnitude (the first row where
    // it occurs) and ratio = smallest / largest magnitude, both started from
    // the data; every row's (x, y) compressed along t by ratio
    // (DRDataProcessor::ApplySoftIron). Refused when the largest is 0.
    bool DeriveCompassSoftIron(int x, int y, int start, int end);
    // One column holding value on every row.
    bool DeriveConstantValue(const QString& name, double value);
    // "gps_dist", "dr_dist", "speed_coef", "adjusted_speed" from the GPS
    // fixes (rows whose GPS position is a fix, Geodesy::IsFix, so neither
    // a missing sample nor kNoValue, beside a dead-reckoned position): distances in km
    // between consecutive fixes, their ratio, and the speed times the
    // running ratio (1 before the first fix). The first three hold no value
    // (a missing sample) on the other rows. Refused without any fix, and
    // when a GPS column is also a dead-reckoned one (SameTrackText).
    bool DeriveCorrectSpeed(int gpsLatitude, int gpsLongitude, int drLatitude, int drLongitude, int speed);
    static QString SameTrackText();
    // name + "_lat", name + "_long": the DRPathBuilder track of rows [start,
    // end) from the start position; with a corrected speed column
    // (correctedSpeed >= 0) its sparse speeds, else speed * coefficient.
    // Rows before start hold the start, rows after the track its last point.
    // Rows without a heading or speed are carried across; GetDoneText says
    // how many (DRPathBuilder::BridgedText).
    bool DeriveDeadReckoning(int construction, int heading, int speed, int correctedSpeed, int headingOffset,
                             double speedCoefficient, double latitude, double longitude, const QString& name,
                             int start, int end);
    // Sum of squares over the window (ColumnMath::Energy).
    bool DeriveEnergy(const QString& name, int attribute, int window);
    // atan2(y, -x) in degrees, or with orientationAdjusted the tilt-corrected
    // heading of HeadingProcessor.
    bool DeriveHeading(const QString& name, int pitch, int roll, int x, int y, int z, bool orientationAdjusted,
                       int declination, int inclination);
    // "<X>_Rotated", "<Y>_Rotated", "<Z>_Rotated" (ColumnMath::RotateVectors).
    bool DeriveRotate(int x, int y, int z, int pitch, int roll);
    // 1 where the value reaches the threshold, else -1.
    bool DeriveThreshold(const QString& name, int attribute, double threshold);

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
    bool CheckRange(int start, int end, const char* what);
    bool CheckAttributes(std::initializer_list<int> attributes);
    // Appends one finished column and records it, under its name or, where
    // the set holds that name already, named apart (ColumnNames::Apart).
    int AddColumn(const QString& name, std::vector<double>&& values);
    // Appends finished columns in order; false (the set keeps what was
    // appended) only when the set refuses one.
    bool AddColumns(std::initializer_list<std::pair<QString, std::vector<double>*>> columns);
    // Refreshes the value ranges of the columns the operation added, and
    // puts in GetCoverageText what ResultCoverage says of them, made by
    // `tool` from the input attributes with that reach.
    void Finish(const QString& tool, ResultCoverage::Reach reach, const std::vector<int>& inputs);
    // Rows [0, rows) to work on: from the reporter's view, `passes` times.
    void BeginWork(const QString& label, size_t rows, int passes = 1);
    // Runs work(from, to) over [0, rows) a block at a time, telling the
    // reporter after each block; false (nothing more run) once it is
    // cancelled.
    bool InBlocks(size_t rows, const std::function<void(size_t from, size_t to)>& work);
    void EndWork();
    // BeginWork for the life of a scope, EndWork at its end whatever the
    // outcome.
    class WorkScope
    {
    public:
        WorkScope(DataProcessor* processor, const QString& label, size_t rows, int passes = 1)
            : m_Processor(processor)
        {
            m_Processor->BeginWork(label, rows, passes);
        }
        ~WorkScope() { m_Processor->EndWork(); }
        WorkScope(const WorkScope&) = delete;
        WorkScope& operator=(const WorkScope&) = delete;

    private:
        DataProcessor* m_Processor;
    };
    // A new column of n values, uninitialised in effect (huge pages asked).
    static std::vector<double> NewColumn(size_t n);
    // The moving average of an attribute into a new column; false when
    // cancelled.
    bool MovingAverageColumn(int attribute, int window, std::vector<double>& out);
    // "N of M samples of <what> were missing and left out", for GetDoneText.
    static QString LeftOutText(qint64 missing, qint64 count, const QString& what);
    // The rows ([from, to)) over which each compass axis's extremes are taken.
    using AxisStretches = std::array<std::vector<std::pair<int, int>>, 3>;
    // The middle of each axis's extremes of the values present; false (the
    // reason in the error text) when an axis has no value there. *note says
    // how many samples were left out ("" for none).
    bool CompassOffsetsFromExtremes(const int axes[3], const AxisStretches& stretches, double offsets[3],
                                    QString* note);
    // The compass offset of the middles of the extremes over `stretches`,
    // with the note of what was left out as the done text.
    bool DeriveCompassFromExtremes(int x, int y, int z, const AxisStretches& stretches);

    // The asking side (UI library) empties the last operation's record and
    // checks the data set before it asks.
    friend class DataProcessorDialogs;

    QList<DerivedAttribute> m_NewAttributes;
    DataSet* m_DataSet = nullptr;
    QString m_ErrorText;
    QString m_DoneText;
    QString m_CoverageText;
    // Columns of the running operation with results too large to hold, and
    // how many (AddColumn: no value there).
    QList<QPair<QString, qint64>> m_Overflows;
    // The first column the running operation may add.
    int m_FirstRunColumn = 0;
    ProgressReporter* m_Progress = nullptr;
    bool m_Cancelled = false;
    bool m_Working = false;
    qint64 m_WorkDone = 0;
    int m_BlockRows = kProgressBlockRows;
};

#endif // DATAPROCESSOR_H
