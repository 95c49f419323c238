#ifndef RESULTSEARCHOPTIONDIALOG_H
#define RESULTSEARCHOPTIONDIALOG_H

#include <QDialog>

class QPushButton;

// Asks whether a search covers the plain segments (UNLABELED) or refines
// the current results (RESULT).
class ResultSearchOptionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResultSearchOptionDialog(QWidget* parent = nullptr);

    int GetSearchState() const { return m_SearchState; }
    QPushButton* GetUnlabeledButton() const { return m_Unlabeled; }
    QPushButton* GetRefineButton() const { return m_Refine; }

public slots:
    void searchUnlabeledData();
    void searchRefineResults();

private:
    int m_SearchState = 1;
    QPushButton* m_Unlabeled;
    QPushButton* m_Refine;
};

#endif // RESULTSEARCHOPTIONDIALOG_H
