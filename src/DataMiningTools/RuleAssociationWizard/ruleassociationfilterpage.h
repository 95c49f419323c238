/*
 * Lets the user build a rule from behaviour labels and search for the row ranges that match it.
 * The rule rows and the length are inputs to the extraction, whose stored ranges are what Next
 * passes on.
 */
#ifndef RULEASSOCIATIONFILTERPAGE_H
#define RULEASSOCIATIONFILTERPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutsegment.h"
#include "DataMiningTools/Widgets/searchmatchespanel.h"

#include <QList>
#include <QPair>
#include <QWizardPage>
#include <memory>

class CutCollection;
class DataSet;
class LabelCollection;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSlider;
class ResizeWizardPage;

// The rule (one behaviour label per row, in chain order), the search length
// and "Extract Results"; Next hands the proposals to the resizing page.
class RuleAssociationFilterPage : public QWizardPage
{
    Q_OBJECT
public:
    RuleAssociationFilterPage(ResizeWizardPage* resizePage, LabelCollection* labels, DataSet* data, CutCollection* cuts,
                              CutSegment::SEGMENT_STATE searchState, QWidget* parent = nullptr);
    ~RuleAssociationFilterPage() override;

    bool validatePage() override;

    const QList<QComboBox*>& GetRuleBoxes() const { return m_RuleBoxes; }
    // Null until an extraction has run, an empty list when it found nothing. The next extraction
    // replaces the list, so don't hold on to the pointer.
    const QList<QPair<int, int>>* GetResults() const { return m_Results.get(); }
    TypedSpinBox* GetLengthBox() const { return m_LengthBox; }
    QLabel* GetResultLabel() const { return m_ResultLabel; }
    QPushButton* GetExtractButton() const { return m_Extract; }
    QPushButton* GetAddButton() const { return m_Add; }

public slots:
    void extractMatches();
    void addRuleRow();

private:
    // Why a rule found nothing, in words the user can act on.
    QString NoMatchReason(const QStringList& rule) const;
    // Not deleted by this class. It may be null, in which case Next hands the results to nobody.
    ResizeWizardPage* m_ResizePage;
    LabelCollection* m_Labels;
    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    // One box per row, in the order the rule is read; rows are added but not removed.
    QList<QComboBox*> m_RuleBoxes;
    std::unique_ptr<QList<QPair<int, int>>> m_Results;
    QFormLayout* m_RuleLayout = nullptr;
    QPushButton* m_Add = nullptr;
    // Slider and box are connected both ways and show the same length.
    QSlider* m_LengthSlider = nullptr;
    TypedSpinBox* m_LengthBox = nullptr;
    QPushButton* m_Extract = nullptr;
    QLabel* m_ResultLabel = nullptr;
    SearchMatchesPanel m_Matches;
};

#endif // RULEASSOCIATIONFILTERPAGE_H
