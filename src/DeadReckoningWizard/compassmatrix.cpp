/*
 * Corrects three-axis samples with a bias and a matrix, and moves such corrections and the samples
 * to and from text files. Correct picks a kernel by processor, one row or four at a time, and
 * CorrectColumns feeds it in small blocks to fill new vectors. Format and Parse share one line
 * order, which differs from the order in memory; Write and Read wrap them with the file handling.
 * WriteValues streams samples as text. Failures come back as false with a text in error, if the
 * caller passed one.
 */
#include "compassmatrix.h"

#include "Common/hugepages.h"
#include "Common/numbertext.h"
#include "Common/pickedfile.h"
#include "Common/safefilewriter.h"
#include "Common/vectorkernels.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QTextCodec>

#include <algorithm>
#include <cmath>

#ifdef KELVORA_X86_KERNELS
#include <immintrin.h>
#endif

void CompassMatrix::GetBias(double bias[3]) const
{
    for (int i = 0; i < 3; ++i)
        bias[i] = m_Values[i];
}

void CompassMatrix::SetBias(const double bias[3])
{
    for (int i = 0; i < 3; ++i)
        m_Values[i] = bias[i];
}

// The matrix starts after the three bias values, so matrix[0] to matrix[8] are positions 3 to 11.
void CompassMatrix::GetMatrix(double matrix[9]) const
{
    for (int i = 0; i < 9; ++i)
        matrix[i] = m_Values[3 + i];
}

void CompassMatrix::SetMatrix(const double matrix[9])
{
    for (int i = 0; i < 9; ++i)
        m_Values[3 + i] = matrix[i];
}

void CompassMatrix::Apply(double x, double y, double z, double out[3]) const
{
    const double d[3] = {x - m_Values[0], y - m_Values[1], z - m_Values[2]};
    for (int j = 0; j < 3; ++j) {
        // Row j starts at position 3 + 3 * j: for j = 1 that is 6, so positions 6 to 8 are used.
        const double* row = m_Values + 3 + 3 * j;
        out[j] = row[0] * d[0] + row[1] * d[1] + row[2] * d[2];
    }
}

namespace {

// The rows of Correct: every value is computed by the same operations in the
// same order as Apply, so any number of rows at a time gives the same bits.
// Each row is read before it is written and no other row is, so an output
// may be an input column itself.
void CorrectRows(const double* values, const double* x, const double* y, const double* z, int from, int n,
                 double* outX, double* outY, double* outZ)
{
    const double b0 = values[0], b1 = values[1], b2 = values[2];
    const double a00 = values[3], a01 = values[4], a02 = values[5];
    const double a10 = values[6], a11 = values[7], a12 = values[8];
    const double a20 = values[9], a21 = values[10], a22 = values[11];
    for (int i = from; i < n; ++i) {
        // Worked case with bias (1, 0, 0) and the identity matrix: sample (4, 4, 0) becomes (3, 4,
        // 0), its length is 5, and the output is (0.6, 0.8, 0).
        const double d0 = x[i] - b0, d1 = y[i] - b1, d2 = z[i] - b2;
        const double u0 = a00 * d0 + a01 * d1 + a02 * d2;
        const double u1 = a10 * d0 + a11 * d1 + a12 * d2;
        const double u2 = a20 * d0 + a21 * d1 + a22 * d2;
        const double length = std::sqrt(u0 * u0 + u1 * u1 + u2 * u2);
        outX[i] = u0 / length;
        outY[i] = u1 / length;
        outZ[i] = u2 / length;
    }
}

#ifdef KELVORA_X86_KERNELS
// Four rows per operation where the processor has AVX2: the divisions and
// the square root dominate, and a row at a time leaves them waiting on each
// other. No fused multiply-add, so the bits are those of CorrectRows.
__attribute__((target("avx2"))) void CorrectRowsAvx2(const double* values, const double* x, const double* y,
                                                     const double* z, int n, double* outX, double* outY, double* outZ)
{
    const __m256d b0 = _mm256_set1_pd(values[0]), b1 = _mm256_set1_pd(values[1]), b2 = _mm256_set1_pd(values[2]);
    __m256d a[9];
    for (int k = 0; k < 9; ++k)
        a[k] = _mm256_set1_pd(values[3 + k]);
    int i = 0;
    // Takes whole groups of four and leaves the rest to CorrectRows, starting at i. With n = 10
    // the groups start at 0 and 4, and rows 8 and 9 remain.
    for (; i + 4 <= n; i += 4) {
        // All three inputs of the group are loaded before the first store below, which lets an
        // output be an input column itself. An output shifted against an input by less than a
        // group would not work.
        const __m256d d0 = _mm256_sub_pd(_mm256_loadu_pd(x + i), b0);
        const __m256d d1 = _mm256_sub_pd(_mm256_loadu_pd(y + i), b1);
        const __m256d d2 = _mm256_sub_pd(_mm256_loadu_pd(z + i), b2);
        __m256d u[3];
        for (int j = 0; j < 3; ++j) {
            // The products are added as (first + second) + third, the order in which CorrectRows
            // evaluates its sums. Grouping them otherwise could change the last bits, and results
            // would then depend on the processor.
            u[j] = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a[3 * j], d0), _mm256_mul_pd(a[3 * j + 1], d1)),
                                 _mm256_mul_pd(a[3 * j + 2], d2));
        }
        const __m256d length = _mm256_sqrt_pd(_mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(u[0], u[0]), _mm256_mul_pd(u[1], u[1])), _mm256_mul_pd(u[2], u[2])));
        _mm256_storeu_pd(outX + i, _mm256_div_pd(u[0], length));
        _mm256_storeu_pd(outY + i, _mm256_div_pd(u[1], length));
        _mm256_storeu_pd(outZ + i, _mm256_div_pd(u[2], length));
    }
    CorrectRows(values, x, y, z, i, n, outX, outY, outZ);
}

bool HasAvx2()
{
    // The processor is asked once, on the first call, and the answer is kept.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void CompassMatrix::Correct(const double* x, const double* y, const double* z, int n, double* outX, double* outY,
                            double* outZ) const
{
#ifdef KELVORA_X86_KERNELS
    if (HasAvx2()) {
        CorrectRowsAvx2(m_Values, x, y, z, n, outX, outY, outZ);
        return;
    }
#endif
    CorrectRows(m_Values, x, y, z, 0, n, outX, outY, outZ);
}

void CompassMatrix::CorrectColumns(const double* x, const double* y, const double* z, int n, std::vector<double>* outX,
                                   std::vector<double>* outY, std::vector<double>* outZ) const
{
    std::vector<double>* out[3] = {outX, outY, outZ};
    for (std::vector<double>* column : out) {
        // Swapping with an empty vector releases the old memory, which clear would keep. The
        // inputs are read only later, so x, y and z must not point into these vectors.
        std::vector<double>().swap(*column);
        column->reserve(size_t(n > 0 ? n : 0));
        // Comes after reserve, when the memory exists, and before any value is written to it.
        AdviseHugePages(column->data(), column->capacity() * sizeof(double));
    }
    // The buffer takes 3 * 1024 * 8 bytes, 24 KB, on the stack. For n = 2500 the blocks have 1024,
    // 1024 and 452 rows; the appends stay within the reserved capacity, so the columns do not
    // move.
    const int kRows = 1024;
    double buffer[3][kRows];
    for (int first = 0; first < n; first += kRows) {
        const int rows = std::min(kRows, n - first);
        Correct(x + first, y + first, z + first, rows, buffer[0], buffer[1], buffer[2]);
        for (int c = 0; c < 3; ++c)
            out[c]->insert(out[c]->end(), buffer[c], buffer[c] + rows);
    }
}

namespace CompassMatrixFile {

QByteArray Format(const CompassMatrix& matrix)
{
    const double* v = matrix.GetValues();
    QByteArray text;
    // The three rows of A, then B.
    const int starts[4] = {3, 6, 9, 0};
    for (int start : starts) {
        // Six significant digits are kept, so a matrix read back can differ slightly from the one
        // written: 0.123456789 comes back as 0.123457.
        text += QString::number(v[start], 'g', 6).toUtf8() + ", " + QString::number(v[start + 1], 'g', 6).toUtf8()
                + ", " + QString::number(v[start + 2], 'g', 6).toUtf8() + "\n";
    }
    return text;
}

bool Parse(const QByteArray& text, CompassMatrix& matrix, QString* error)
{
    auto refuse = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QList<QByteArray> lines = text.split('\n');
    // The line break after the last line is not one more line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Values gather here first, so a refusal at a later line leaves the caller's matrix as it was.
    double values[12];
    const int starts[4] = {3, 6, 9, 0};
    // The lines present are checked before their number is, so a two-line file with a bad number
    // is refused for that number. Lines after the fourth and parts after the third are ignored.
    for (int line = 0; line < 4 && line < lines.size(); ++line) {
        QByteArray content = lines[line];
        if (content.endsWith('\r'))
            content.chop(1);
        const QList<QByteArray> parts = content.split(',');
        if (parts.size() < 3)
            return refuse(QObject::tr("3 elements are required per row."));
        for (int k = 0; k < 3; ++k) {
            bool ok = false;
            const double value = QString::fromUtf8(parts[k]).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value))
                return refuse(QObject::tr("Error - Line %1 of the matrix file holds \"%2\", which is not a "
                                          "number.")
                                  .arg(line + 1)
                                  .arg(QString::fromUtf8(parts[k]).trimmed().left(40)));
            values[starts[line] + k] = value;
        }
    }
    if (lines.size() < 4)
        return refuse(QObject::tr("Two are matrices required spaning 4 lines."));
    for (int i = 0; i < 12; ++i)
        matrix.GetValues()[i] = values[i];
    return true;
}

bool Write(const QString& fileName, const CompassMatrix& matrix, QString* error)
{
    return SafeFileWriter::WriteFile(
        fileName, Format(matrix), error,
        ReplaceGate::OtherKind(QStringLiteral("Export Matrix"), QStringLiteral("a compass matrix file")));
}

bool Read(const QString& fileName, CompassMatrix& matrix, QString* error)
{
    QFile file(fileName);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly, &check)) {
        if (error)
            *error = check.refusal;
        return false;
    }
    // A picture or an archive would be told as a line short of numbers.
    if (PickedFile::HoldsNoText(file)) {
        if (error)
            *error = PickedFile::NotTextText();
        return false;
    }
    // A matrix file is four short lines; anything far larger is not one.
    QByteArray text = file.read(1 << 20);
    // Saved as UTF-16 or UTF-32 (an editor's "Unicode"), with a byte order
    // mark or without, it holds the same numbers.
    const QTextCodec* codec = QTextCodec::codecForUtfText(text, nullptr);
    // A byte order mark decides first; without one the bytes themselves are examined. If neither
    // names a codec, the text goes to Parse as it is, which reads it as UTF-8.
    if (!codec) {
        if (const char* wide = PickedFile::WideTextCodec(text.constData(), text.size()))
            codec = QTextCodec::codecForName(wide);
    }
    // Decoding also drops a byte order mark, which would otherwise stick to the first number and
    // make it unreadable.
    if (codec)
        text = codec->toUnicode(text).toUtf8();
    return Parse(text, matrix, error);
}

bool WriteValues(const QString& fileName, const double* x, const double* y, const double* z, int n, QString* error)
{
    SafeFileWriter file(fileName);
    file.SetContent(ReplaceGate::OtherKind(QStringLiteral("Export Compass"),
                                           QStringLiteral("three tab-separated columns of compass values")));
    if (!file.Open()) {
        if (error)
            *error = file.GetReason();
        return false;
    }
    QByteArray block;
    block.reserve(1 << 16);
    char text[NumberText::kMaxLength];
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        const double values[3] = {x[i], y[i], z[i]};
        for (int k = 0; k < 3; ++k) {
            // Write returns the end of the characters it put into text, so the difference is their
            // count.
            block.append(text, static_cast<int>(NumberText::Write(values[k], text) - text));
            block.append(k < 2 ? '\t' : '\n');
        }
        // Rows collect until fewer than 96 of the reserved 65536 bytes are left. The last row
        // forces out whatever remains, or the end of the data would be lost.
        if (block.size() > (1 << 16) - 96 || i == n - 1) {
            ok = file.Write(block);
            block.clear();
        }
    }
    // The result rests on Commit; ok only ends the loop after a failed write. With n = 0 the loop
    // does not run and a file without rows is committed.
    if (!file.Commit()) {
        if (error)
            *error = file.GetReason();
        return false;
    }
    return true;
}

} // namespace CompassMatrixFile
