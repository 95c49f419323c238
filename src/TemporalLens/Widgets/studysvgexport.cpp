/*
 * Turns a paint callback into an SVG file in two separate steps. Ask collects the file name and
 * the size and touches no file; Write paints into memory first and then hands the finished bytes
 * to SafeFileWriter. Cancelling is a silent false from Ask, while a false from Write has already
 * been reported to the user.
 */
#include "studysvgexport.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/savefilename.h"
#include "Common/safefilewriter.h"
#include "TemporalLens/Widgets/sizedialog.h"

#include <QBuffer>
#include <QPainter>
#include <QSpinBox>
#include <QSvgGenerator>

namespace StudySvgExport {

// The extern declarations in the header give these two constants external linkage; a
// namespace-level const is otherwise local to its source file.
const char* const kTitle = "SVG Generator Example Drawing";
const char* const kDescription = "An SVG drawing created by the SVG Generator Example provided with Qt.";

namespace {

void ReportFailure(QWidget* parent, const QString& reason)
{
    ErrorReporter::Show(parent, QObject::tr("Error writing file"), QObject::tr("Error writing file: ") + reason);
}

} // namespace

bool Ask(QWidget* parent, const QString& startDirectory, QString* fileName, QSize* size)
{
    // A drawing named without ".svg" would be written, but found by no
    // viewer, nor by the user looking for a drawing.
    const QString name = SaveFileName::WithSuffix(
        parent, QObject::tr("Save SVG"),
        ModalSeam::GetSaveFileName(parent, QObject::tr("Save SVG"), startDirectory, QObject::tr("SVG files (*.svg)")),
        QStringLiteral("svg"));
    if (name.isEmpty())
        return false;
    SizeDialog dialog(parent);
    // A default-made QSize is invalid, and the dialog then keeps its own starting values.
    if (size->isValid())
        dialog.ProposeSize(*size);
    // The caller's name and size are assigned only after this point, so a cancelled dialog leaves
    // both as they were.
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    *fileName = name;
    *size = QSize(dialog.m_WidthSpinBox->value(), dialog.m_HeightSpinBox->value());
    return true;
}

bool Write(QWidget* parent, const QString& fileName, const QSize& size, const QRect& viewBox,
           const std::function<void(QPainter&)>& paint)
{
    return Write(parent, fileName, size, viewBox, paint, QString::fromUtf8(kTitle), QString::fromUtf8(kDescription));
}

bool Write(QWidget* parent, const QString& fileName, const QSize& size, const QRect& viewBox,
           const std::function<void(QPainter&)>& paint, const QString& title, const QString& description)
{
    // The generator writes as it paints and reports nothing: the document
    // is made in memory and written as one piece, so a full disk is seen.
    QByteArray document;
    {
        // The inner block ends the painter, generator and buffer before document is read. Declared
        // first, the buffer is destroyed last and so outlives the generator writing to it.
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        // Size is what the document declares, the view box is the coordinates paint uses: a box of
        // 1200 x 800 in a size of 600 x 400 shows the drawing at half scale.
        generator.setViewBox(viewBox);
        generator.setTitle(title);
        generator.setDescription(description);
        QPainter painter;
        // A failure here returns before the target file has been touched.
        if (!painter.begin(&generator)) {
            ReportFailure(parent, QObject::tr("the drawing could not be started"));
            return false;
        }
        paint(painter);
        painter.end();
    }
    QString reason;
    if (!SafeFileWriter::WriteFile(
            fileName, document, &reason,
            ReplaceGate::OtherKind(QObject::tr("the SVG export"), QObject::tr("an SVG picture")))) {
        ReportFailure(parent, reason);
        return false;
    }
    return true;
}

} // namespace StudySvgExport
