#ifndef DATAFILEWRITER_H
#define DATAFILEWRITER_H

#include <QString>

class DataSet;

// Writes a whole data set as comma-separated text: a line of the attribute
// names, then one line per row of its values, each as the shortest text that
// reads back as the same double (NumberText); a NaN (a value the row does
// not have) is an empty field. The row's time text is not written.
//
// The file is replaced only once it is written whole (a failed export leaves
// the old file as it was), and the numbers are formatted without building a
// QString per value, so that a week of samples exports at disk speed.
class DataFileWriter
{
public:
    explicit DataFileWriter(const QString& fileName);

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    // False with an error text when there is no data set or the file cannot
    // be written (then the system's reason, e.g. "No space left on device",
    // and an existing file is left as it was). Column names are written as
    // spreadsheet-safe cells.
    bool Write();
    QString GetErrorText() const { return m_ErrorText; }

private:
    QString m_ErrorText;
    QString m_FileName;
    DataSet* m_DataSet = nullptr;
};

#endif // DATAFILEWRITER_H
