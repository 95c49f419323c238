#ifndef THRESHOLDWIZARD_H
#define THRESHOLDWIZARD_H

#include "CutHandler/cutsegment.h"

#include <QWizard>
#include <QWizardPage>

class CutCollection;
class DataSet;
class ThresholdFilterPage;
class ThresholdFinishPage;

class ThresholdWelcomePage : public QWizardPage
{
    Q_OBJECT
public:
    explicit ThresholdWelcomePage(QWidget* parent = nullptr);
};

// Finds the stretches in which every value test holds and inserts them as
// RESULT segments on Finish (state UNLABELED searches plain segments,
// RESULT refines the earlier results). Pages: welcome, filter (Next once an
// extraction ran), finish (says what Finish inserts, and inserts it).
class ThresholdWizard : public QWizard
{
    Q_OBJECT
public:
    ThresholdWizard(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                    QWidget* parent = nullptr);
    ThresholdFilterPage* GetFilterPage() const { return m_FilterPage; }
    ThresholdFinishPage* GetFinishPage() const { return m_FinishPage; }

private:
    ThresholdFilterPage* m_FilterPage = nullptr;
    ThresholdFinishPage* m_FinishPage = nullptr;
};

#endif // THRESHOLDWIZARD_H
