/*
 * Offers two buttons, each of which stores a segment state and closes the dialog as accepted. The
 * caller runs the dialog and reads GetSearchState afterwards; the state is a choice only if the
 * dialog was accepted, as closing it otherwise leaves the earlier value.
 */
#include "resultsearchoptiondialog.h"

#include "CutHandler/cutsegment.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

ResultSearchOptionDialog::ResultSearchOptionDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Label Search Option"));
    auto* form = new QFormLayout(this);
    auto* question = new QLabel(tr("Would you like to search unlabeled data or refine the existing results shown "
                                   "in the results view?"));
    question->setWordWrap(true);
    form->addRow(question);
    // Buttons in the ActionRole neither accept nor reject by themselves, so the connected slots
    // must close the dialog.
    auto* buttons = new QDialogButtonBox();
    m_Unlabeled = buttons->addButton(tr("Search Unlabeled Data"), QDialogButtonBox::ActionRole);
    m_Refine = buttons->addButton(tr("Refine Results"), QDialogButtonBox::ActionRole);
    connect(m_Unlabeled, &QPushButton::clicked, this, &ResultSearchOptionDialog::searchUnlabeledData);
    connect(m_Refine, &QPushButton::clicked, this, &ResultSearchOptionDialog::searchRefineResults);
    form->addRow(buttons);
}

void ResultSearchOptionDialog::searchUnlabeledData()
{
    m_SearchState = CutSegment::UNLABELED;
    accept();
}

void ResultSearchOptionDialog::searchRefineResults()
{
    m_SearchState = CutSegment::RESULT;
    accept();
}
