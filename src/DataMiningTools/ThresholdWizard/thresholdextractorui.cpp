// The widget-facing calls of ThresholdExtractor and RuleExtractor: tests
// taken from the parameter rows, progress shown in a QProgressDialog.
#include "DataMiningTools/ruleextractor.h"
#include "DataMiningTools/thresholdextractor.h"
#include "DataMiningTools/ThresholdWizard/thresholdparameterwidget.h"

#include "Common/progressreporter.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace {

// Reports into a dialog the caller owns, adding the work to its range.
class SearchDialogReporter : public ProgressReporter
{
public:
    explicit SearchDialogReporter(QProgressDialog* dialog)
        : m_Dialog(dialog)
        , m_Base(dialog ? dialog->maximum() : 0)
    {
    }
    void Start(const QString& label, qint64 maximum) override
    {
        if (!m_Dialog)
            return;
        m_Dialog->setMaximum(m_Base + int(std::min<qint64>(maximum, 1 << 30)));
        m_Dialog->setLabelText(label);
        QCoreApplication::processEvents();
    }
    void Update(qint64 value) override
    {
        if (!m_Dialog)
            return;
        m_Dialog->setValue(std::min(m_Dialog->maximum(), m_Base + int(std::min<qint64>(value, 1 << 30))));
        QCoreApplication::processEvents();
    }
    void Finish() override {}

private:
    QProgressDialog* m_Dialog;
    int m_Base;
};

} // namespace

void ThresholdExtractor::SetParameters(const QList<ThresholdParameterWidget*>& parameters)
{
    m_Tests.clear();
    for (const ThresholdParameterWidget* parameter : parameters) {
        if (parameter)
            m_Tests.push_back(parameter->GetTest());
    }
}

bool ThresholdExtractor::Extract(QProgressDialog* progress, CutCollection* cuts, int searchState)
{
    SearchDialogReporter reporter(progress);
    return Extract(progress ? &reporter : static_cast<ProgressReporter*>(nullptr), cuts, searchState);
}

void RuleExtractor::Extract(QProgressDialog* progress, CutCollection* cuts, int searchState)
{
    SearchDialogReporter reporter(progress);
    Extract(progress ? &reporter : static_cast<ProgressReporter*>(nullptr), cuts, searchState);
}
