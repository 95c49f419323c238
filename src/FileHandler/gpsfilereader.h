#ifndef GPSFILEREADER_H
#define GPSFILEREADER_H

#include <QFile>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

// Reads a comma-separated file of GPS fixes with double-quote quoting (quoted
// fields may hold commas and line breaks, "" stands for one quote) into
// latitude/longitude points: x = field 1, y = field 2 of every step-th row
// after the start row. Field texts are lower-cased.
class GPSFileReader : public QFile
{
public:
    explicit GPSFileReader(const QString& fileName);
    ~GPSFileReader() override;

    // Parses the file and builds the points. False with an error text when
    // the file is missing or unreadable, a quoted field is still open at the
    // end of the file, or the start or step cannot visit rows.
    bool Read(int startIndex, int step);
    // The list built by the last successful Read (null before and after a
    // failure). The caller takes over the list and its points.
    QList<QPointF*>* GetPoints();
    QString GetErrorText() const { return m_ErrorText; }

private:
    bool Parse();
    void CloseField(QString* field, bool endsRow);
    void DropPoints();

    std::unique_ptr<QList<QStringList>> m_Rows;
    QStringList m_CurrentRow;
    QString m_FileName;
    QString m_ErrorText;
    QList<QPointF*>* m_Points = nullptr;
    bool m_OwnsPoints = false;
};

#endif // GPSFILEREADER_H
