#ifndef SURVEYRESULTWRITER_H
#define SURVEYRESULTWRITER_H

#include <QDir>
#include <QObject>
#include <QString>

class CutCollection;
class DataSet;
class LabelCollection;
class QTimer;

// Kept informed of the current data, segments and labels by the main
// window; prepares the results folder and counts the save requests that
// come from the results panel and from its own 30-second timer. It writes
// no file yet.
class SurveyResultWriter : public QObject
{
    Q_OBJECT
public:
    SurveyResultWriter();

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    void SetLabelCollection(LabelCollection* labels) { m_LabelCollection = labels; }
    void StartTimer();
    void StopTimer();

    int GetCounter() const { return m_Counter; }
    QDir GetResultsFolder() const { return m_ResultsFolder; }
    QTimer* GetTimer() const { return m_Timer; }

public slots:
    void WriteLabels(QString alias);
    void WriteLabels();

private:
    QTimer* m_Timer;
    LabelCollection* m_LabelCollection = nullptr;
    CutCollection* m_CutCollection = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_Counter = 0;
    QDir m_ResultsFolder;
    QString m_FolderName = QStringLiteral("/results/");
};

#endif // SURVEYRESULTWRITER_H
