/*
 * Prepares a results folder under the working directory and counts save requests, made directly or
 * by a repeating 30000 ms timer, while data set, segments and labels are all set.
 */
#include "surveyresultwriter.h"

#include <QDebug>
#include <QTimer>

SurveyResultWriter::SurveyResultWriter()
    : m_Timer(new QTimer(this))
{
    // Default member initializers have already run, so m_FolderName is usable here.
    m_ResultsFolder = QDir(QDir::currentPath() + m_FolderName);
    if (!m_ResultsFolder.exists() && !QDir().mkdir(m_ResultsFolder.absolutePath()))
        qDebug() << "Could not create the results folder" << m_ResultsFolder.absolutePath();
    connect(m_Timer, &QTimer::timeout, this, qOverload<>(&SurveyResultWriter::WriteLabels));
}

void SurveyResultWriter::StartTimer()
{
    m_Timer->start(30000);
}

void SurveyResultWriter::StopTimer()
{
    m_Timer->stop();
}

void SurveyResultWriter::WriteLabels(QString alias)
{
    Q_UNUSED(alias)
    if (m_DataSet && m_CutCollection && m_LabelCollection)
        ++m_Counter;
}

void SurveyResultWriter::WriteLabels()
{
    WriteLabels(QString());
}
