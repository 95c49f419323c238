#ifndef COMPASSMATRIX_H
#define COMPASSMATRIX_H

#include <QByteArray>
#include <QString>
#include <vector>

// A compass correction: the bias B (hard-iron offset, positions 0 to 2)
// and the 3 x 3 matrix A (scale and rotations, positions 3 to 11, row by
// row), all zero when made. A sample c is corrected as normalise(A (c - B)).
class CompassMatrix
{
public:
    CompassMatrix() = default;

    const double* GetValues() const { return m_Values; }
    double* GetValues() { return m_Values; }
    void GetBias(double bias[3]) const;
    void SetBias(const double bias[3]);
    void GetMatrix(double matrix[9]) const;
    void SetMatrix(const double matrix[9]);

    // A (c - B) for one sample, not normalised.
    void Apply(double x, double y, double z, double out[3]) const;
    // normalise(A (c - B)) for n samples into the out arrays (which may be
    // the inputs). A zero vector after A (c - B) gives NaN.
    void Correct(const double* x, const double* y, const double* z, int n, double* outX, double* outY,
                 double* outZ) const;
    // Correct into three new columns of n values each (their old content
    // goes), each value written once: the columns are reserved, not filled
    // first, and the rows go through a small buffer.
    void CorrectColumns(const double* x, const double* y, const double* z, int n, std::vector<double>* outX,
                        std::vector<double>* outY, std::vector<double>* outZ) const;

private:
    double m_Values[12] = {};
};

// The compass matrix file: four lines of three numbers separated by ", ",
// the three rows of A and then B, each number as QString::number(v, 'g', 6).
namespace CompassMatrixFile {

QByteArray Format(const CompassMatrix& matrix);
// Reads the text of a matrix file. False, with *error set and the matrix
// unchanged, for a line of fewer than three parts ("3 elements are required
// per row."), fewer than four lines ("Two are matrices required spaning 4
// lines.") or a part of the first four lines that is not a number.
bool Parse(const QByteArray& text, CompassMatrix& matrix, QString* error);
// Through SafeFileWriter: a failed write leaves an existing file as it was
// and *error holds the reason ("No space left on device").
bool Write(const QString& fileName, const CompassMatrix& matrix, QString* error);
// Parse of the file's text, UTF-8 or UTF-16/32 (with a byte order mark or
// without). A path that is no file, or a file that is no text, is refused
// by name (PickedFile).
bool Read(const QString& fileName, CompassMatrix& matrix, QString* error);
// Compass samples as text, one row per line: x, a tab, y, a tab, z, each as
// the data holds it (NumberText). Through QSaveFile.
bool WriteValues(const QString& fileName, const double* x, const double* y, const double* z, int n, QString* error);

} // namespace CompassMatrixFile

#endif // COMPASSMATRIX_H
