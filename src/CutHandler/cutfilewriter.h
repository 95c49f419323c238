#ifndef CUTFILEWRITER_H
#define CUTFILEWRITER_H

#include <QString>

class CutCollection;
class DataSet;

// Writes the segment collection itself: the rows of every segment in a file
// of its own, or the list of segments with their states. Files are written
// whole or not at all.
class CutFileWriter
{
public:
    explicit CutFileWriter(const QString& path);

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    QString GetError() const { return m_Error; }

    // path/cut<i>.txt per segment, tab-separated rows under a header.
    bool WriteCutData(CutCollection* cuts);
    // "start\tend\tstate" per segment, in one file at path.
    bool WriteCutList(CutCollection* cuts);

private:
    bool CheckInput(const CutCollection* cuts);

    QString m_Path;
    QString m_Error;
    DataSet* m_DataSet = nullptr;
};

#endif // CUTFILEWRITER_H
