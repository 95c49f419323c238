#ifndef RESIZEWIZARDPAGE_H
#define RESIZEWIZARDPAGE_H

#include "CutHandler/cutsegment.h"

#include <QList>
#include <QPair>
#include <QWizardPage>

class CutCollection;
class DataSet;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class SegmentResizeWidget;

// The last page of the rule-association wizard: one segment editor per
// proposal, and Finish inserts the (edited) proposals as RESULT segments.
// With many proposals the editors are made for one screenful at a time
// ("Previous" / "Next"); the edits of a screenful are kept when it is left.
class ResizeWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    static constexpr int kEditorsPerScreen = 25;

    ResizeWizardPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                     QWidget* parent = nullptr);

    void SetResults(const QList<QPair<int, int>>& results);
    bool validatePage() override;

    const QList<SegmentResizeWidget*>& GetEditors() const { return m_Editors; }
    int GetFirstShown() const { return m_First; }
    // The proposals as the editors stand now.
    QList<QPair<int, int>> GetRanges();
    QPushButton* GetNextButton() const { return m_Next; }
    QPushButton* GetPreviousButton() const { return m_Previous; }

public slots:
    void changeAttIndex(int attribute);
    void showNextScreen();
    void showPreviousScreen();

private:
    void KeepEdits();
    void ShowScreen(int first);

    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    QList<QPair<int, int>> m_Ranges;
    QList<SegmentResizeWidget*> m_Editors;
    int m_First = 0;
    int m_Attribute = 0;
    QFormLayout* m_EditorLayout = nullptr;
    QComboBox* m_AttributeBox = nullptr;
    QLabel* m_ScreenLabel = nullptr;
    QPushButton* m_Previous = nullptr;
    QPushButton* m_Next = nullptr;
};

#endif // RESIZEWIZARDPAGE_H
