// The reader as the import page runs it: under a "Loading file" dialog that
// stays up until the read is over or its Cancel button stops it. Kept apart from delimitedfilereader.cpp so
// the reader itself needs no widgets.
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "DataHandler/dataset.h"

DelimitedFileReaderDialog::DelimitedFileReaderDialog(QWidget* parent, const QString& fileName)
    : DelimitedFileReader(fileName)
{
    ProgressDialogReporter::Options options;
    options.title = QStringLiteral("Loading file");
    options.cancelText = QStringLiteral("Cancel");
    m_OwnProgress = std::make_unique<ProgressDialogReporter>(parent, options);
    m_Progress = m_OwnProgress.get();
}
