#ifndef SELECTPATTERNSPAGE_H
#define SELECTPATTERNSPAGE_H

#include <QVector>
#include <QWizardPage>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Picks the patterns to search for: a collection on the left shows its
// patterns on the right; "Apply Pattern" adds the current pattern to the
// selected list (the same one may be added twice), "Remove Pattern" takes
// the current entry off it. Next appends the selected keys to the wizard's
// shared id list.
class SelectPatternsPage : public QWizardPage
{
    Q_OBJECT
public:
    SelectPatternsPage(QVector<int>* patternIds, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

    QListWidget* GetCollectionsList() const { return m_Collections; }
    QListWidget* GetPatternsList() const { return m_Patterns; }
    QListWidget* GetSelectedList() const { return m_Selected; }
    QPushButton* GetApplyButton() const { return m_Apply; }
    QPushButton* GetRemoveButton() const { return m_Remove; }

public slots:
    void populatePatternsList(QListWidgetItem* item);
    void addTemplate();
    void removeTemplate();

private:
    QVector<int>* m_PatternIds;
    QListWidget* m_Collections;
    QListWidget* m_Patterns;
    QListWidget* m_Selected;
    QPushButton* m_Apply;
    QPushButton* m_Remove;
};

#endif // SELECTPATTERNSPAGE_H
