#include "replaceimportedfile.h"

#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"

#include <QFileInfo>

namespace ReplaceImportedFile {

QString SourceAmong(const DataSet* data, const QStringList& targets)
{
    if (!data || data->GetSourceFile().isEmpty())
        return QString();
    const QFileInfo source(data->GetSourceFile());
    if (!source.exists())
        return QString();
    const QString canonical = source.canonicalFilePath();
    for (const QString& target : targets) {
        const QFileInfo info(target);
        if (info.exists() && info.canonicalFilePath() == canonical)
            return target;
    }
    return QString();
}

QString QuestionText(const QString& fileName, const QString& writer, const QStringList& notWritten)
{
    return QStringLiteral("%1 is the file this data came from. It holds what %2 will not write: %3. Replace it all "
                          "the same?")
        .arg(fileName, writer, notWritten.join(QStringLiteral("; ")));
}

bool Confirm(QWidget* parent, const DataSet* data, const QStringList& targets, const QString& writer,
             const QStringList& lost)
{
    const QString source = SourceAmong(data, targets);
    if (source.isEmpty())
        return true;
    const QStringList notWritten = lost + data->GetSourceNotWritten();
    if (notWritten.isEmpty())
        return true;
    return ModalSeam::Question(parent, QStringLiteral("Replace the imported file?"),
                               QuestionText(QFileInfo(source).fileName(), writer, notWritten),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QString DataText(const DataSet* data)
{
    const int rows = data ? data->GetItemCount() : 0;
    const int columns = data ? data->GetAttributeCount() : 0;
    return QStringLiteral("its data (%1 %2 of %3 %4)")
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
        .arg(columns)
        .arg(columns == 1 ? QStringLiteral("column") : QStringLiteral("columns"));
}

void Replaced(DataSet* data, const QStringList& targets, bool whole)
{
    if (SourceAmong(data, targets).isEmpty())
        return;
    if (whole)
        data->SetSourceFile(data->GetSourceFile(), QStringList());
    else
        data->SetSourceFile(QString(), QStringList());
}

} // namespace ReplaceImportedFile
