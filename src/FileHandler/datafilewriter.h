#ifndef DATAFILEWRITER_H
#define DATAFILEWRITER_H

#include "Common/replacegate.h"

#include <QString>

class DataSet;
class SafeFileWriter;
class ProgressReporter;

// Writes a whole data set as comma-separated text: a line of the attribute
// names, then one line per row of its values, each as the shortest text that
// reads back as the same double (NumberText); a NaN (a value the row does
// not have) is an empty field, or "NA" in a file of one column, whose line
// would else be empty (NumberText::WriteField). Every line has a field per
// column. The row's time text is not written.
//
// The file is replaced only once it is written whole (a failed or cancelled
// export leaves the old file as it was). The rows are turned into text in
// blocks on several threads (OpenMP) while the blocks done are written in
// row order, so the bytes are the same for any thread count and block size.
// A week of 40 Hz samples takes seconds: progress is reported in rows
// written after each round of blocks, and Cancelled() asked then. With a
// reporter the calling thread only turns it: the text is made and written
// beside it (BackgroundWork), so a dialog answers throughout and its Cancel
// also stops the work between two blocks, or while the last bytes go to
// disk, up to the commit. Memory: two
// rounds of blocks of about 1 MB of text, two per thread.
class DataFileWriter
{
public:
    explicit DataFileWriter(const QString& fileName);

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    // False with an error text when there is no data set or the file cannot
    // be written (then the system's reason, e.g. "No space left on device",
    // or why the path is no file to replace, and an existing file is left
    // as it was). Column names are written as spreadsheet-safe cells. A run
    // the progress reporter cancels returns false with WasCancelled() and no
    // error text, the old file kept.
    //
    // A file name ending ".xml" (in any case) is written as an XML data file,
    // the one FileReader reads: the names, the types it knows, and an
    // "item" per row with the row's time text first, so that the set opens
    // again with its times. That format has no quoting, so a name or a time
    // text holding a comma (or a character XML cannot hold) is refused with
    // the reason, before anything is written.
    bool Write(ProgressReporter* progress = nullptr);
    // Why the set cannot be written as an XML data file, or empty.
    static QString XmlRefusal(const DataSet& data);
    QString GetErrorText() const { return m_ErrorText; }
    // Cancelled: the reporter's Cancel, or the user kept the file the data
    // came from at the question before it would be replaced (no error text
    // either way, the old file kept).
    bool WasCancelled() const { return m_Cancelled; }
    // The set cannot be written in the form the name asks for (XmlRefusal):
    // a refusal, nothing written, not a failure to write.
    bool WasRefused() const { return m_Refused; }

    // Threads that make the text (0, the default: as many as OpenMP runs)
    // and rows per block (0, the default: about 1 MB of text); neither
    // changes a byte of the file.
    void SetThreadCount(int threads) { m_Threads = threads; }
    void SetBlockRows(int rows) { m_BlockRows = rows; }

private:
    bool WriteXml(ProgressReporter* progress);
    // Opens `file` for a write of the data in `form`, through the question
    // before the data's own file is replaced.
    bool Open(SafeFileWriter& file, ReplaceGate::Content::Form form);

    QString m_ErrorText;
    QString m_FileName;
    DataSet* m_DataSet = nullptr;
    bool m_Cancelled = false;
    bool m_Refused = false;
    int m_Threads = 0;
    int m_BlockRows = 0;
};

#endif // DATAFILEWRITER_H
