#ifndef GROUNDTRUITHREADER_H
#define GROUNDTRUITHREADER_H

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DataSet;
class GroundTruithBehaviorCollection;

// Reads a ground-truth file (also a project file) into behaviour intervals:
// comma-separated lines of name, start time and end time, with double-quote
// quoting, every field lower-cased. Times are matched against the time texts
// of the data set's rows; the first row whose text equals the trimmed field
// is taken.
class GroundTruithReader : public QFile
{
    Q_OBJECT
public:
    explicit GroundTruithReader(const QString& path);
    ~GroundTruithReader() override;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    bool ReadFile();
    // The collection of the last successful read; the caller takes it over.
    GroundTruithBehaviorCollection* GetBehaviorCollection();
    QString GetError() const { return m_Error; }

    // The records of a text as the reader splits them (exposed for tests).
    static QList<QStringList> ParseRecords(const QString& text);

private:
    QString m_Path;
    QString m_Error = QStringLiteral("N/A");
    DataSet* m_DataSet = nullptr;
    std::unique_ptr<GroundTruithBehaviorCollection> m_Collection;
    QList<QStringList> m_Records;
};

#endif // GROUNDTRUITHREADER_H
