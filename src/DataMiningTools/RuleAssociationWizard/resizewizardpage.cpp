/*
 * Shows proposed row ranges in editors the user can adjust, then inserts them into the cut
 * collection as result segments. m_Ranges holds all the proposals, while m_Editors holds the
 * widgets for one screen of them, starting at m_First. SetResults fills the list, ShowScreen
 * rebuilds the widgets and KeepEdits copies their values back. KeepEdits must therefore run before
 * the widgets are discarded or m_Ranges is read as the user's answer.
 */
#include "resizewizardpage.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/searchresultinserter.h"
#include "GUI/segmentresizewidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotareawidget.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

ResizeWizardPage::ResizeWizardPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                                   QWidget* parent)
    : QWizardPage(parent)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Resize Results"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* form = new QFormLayout();
    m_AttributeBox = new QComboBox(group);
    m_AttributeBox->setMaximumWidth(200);
    if (data) {
        for (int i = 0; i < data->GetAttributeCount(); ++i)
            m_AttributeBox->addItem(data->GetAttributeName(i));
    }
    // Connected after the box is filled, so the first addItem, which selects index 0, does not run
    // the slot. m_Attribute already starts at 0 to match.
    connect(m_AttributeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &ResizeWizardPage::changeAttIndex);
    form->addRow(tr("Attribute"), m_AttributeBox);
    groupLayout->addLayout(form);

    auto* screenRow = new QHBoxLayout();
    m_Previous = new QPushButton(tr("Previous"), group);
    m_Next = new QPushButton(tr("Next"), group);
    m_ScreenLabel = new QLabel(group);
    connect(m_Previous, &QPushButton::clicked, this, &ResizeWizardPage::showPreviousScreen);
    connect(m_Next, &QPushButton::clicked, this, &ResizeWizardPage::showNextScreen);
    screenRow->addWidget(m_ScreenLabel);
    screenRow->addStretch();
    screenRow->addWidget(m_Previous);
    screenRow->addWidget(m_Next);
    groupLayout->addLayout(screenRow);

    auto* scroll = new QScrollArea(group);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_EditorLayout = new QFormLayout(inner);
    scroll->setWidget(inner);
    groupLayout->addWidget(scroll);
    layout->addWidget(group);
    // Needs the layout, buttons and label made above. With no ranges yet it hides both buttons and
    // says there is nothing to resize.
    ShowScreen(0);
}

// Drops any edits to the earlier proposals: KeepEdits is not called, since it would write the old
// editors' values over the new ranges.
void ResizeWizardPage::SetResults(const QList<QPair<int, int>>& results)
{
    m_Ranges = results;
    m_Editors.clear(); // the editors of the old proposals go with ShowScreen
    ShowScreen(0);
}

// Editor i belongs to proposal m_First + i, so m_First and m_Ranges must still be those the
// editors were built from. With m_First at 25, editor 3 writes m_Ranges[28].
void ResizeWizardPage::KeepEdits()
{
    for (int i = 0; i < m_Editors.size(); ++i) {
        int from = 0;
        int to = 0;
        m_Editors[i]->GetCutRange(from, to);
        m_Ranges[m_First + i] = qMakePair(from, to);
    }
}

void ResizeWizardPage::ShowScreen(int first)
{
    // A layout item does not own its widget, so both are deleted. Edits still in these widgets are
    // lost unless KeepEdits ran first.
    while (QLayoutItem* item = m_EditorLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_Editors.clear();
    // Clamped to an existing proposal, or to 0 when there are none: with 60 ranges, -25 becomes 0
    // and 75 becomes 59.
    m_First = std::max(0, std::min(first, std::max(0, m_Ranges.size() - 1)));
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    // One past the final range shown. With 60 ranges and m_First at 50 it is min(60, 75) = 60, so
    // ten editors are made and the label reads 51 to 60 of 60.
    const int last = std::min(m_Ranges.size(), m_First + kEditorsPerScreen);
    for (int i = m_First; i < last; ++i) {
        const QPair<int, int> proposal = m_Ranges.at(i);
        auto* editor = new SegmentResizeWidget();
        editor->SetDataSet(m_DataSet);
        editor->SetCutCollection(m_CutCollection);
        if (m_DataSet && m_DataSet->GetAttributeCount() > 0)
            editor->GetPlot()->ClearAndAddPlot(std::min(m_Attribute, m_DataSet->GetAttributeCount() - 1));
        // Up to 200 rows of context on either side, cut to the data: a proposal of 150 to 400 in
        // 500 rows is plotted from 0 to 500.
        editor->SetPlotRange(std::max(0, proposal.first - 200), std::min(proposal.second + 200, rows));
        editor->SetCutRange(proposal.first, proposal.second);
        editor->setMinimumHeight(200);
        m_EditorLayout->addRow(editor);
        m_Editors.append(editor);
    }
    const bool paged = m_Ranges.size() > kEditorsPerScreen;
    m_Previous->setVisible(paged);
    m_Next->setVisible(paged);
    m_Previous->setEnabled(m_First > 0);
    m_Next->setEnabled(last < m_Ranges.size());
    m_ScreenLabel->setText(m_Ranges.isEmpty()
                               ? tr("No results to resize")
                               : tr("Results %1 to %2 of %3").arg(m_First + 1).arg(last).arg(m_Ranges.size()));
}

void ResizeWizardPage::showNextScreen()
{
    // A refused input is reported and the screen stays, so nothing is stored or torn down.
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    KeepEdits();
    ShowScreen(m_First + kEditorsPerScreen);
}

void ResizeWizardPage::showPreviousScreen()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    KeepEdits();
    ShowScreen(m_First - kEditorsPerScreen);
}

// Not a plain getter: it first writes the open editors back into m_Ranges. Screens left earlier
// were stored on leaving.
QList<QPair<int, int>> ResizeWizardPage::GetRanges()
{
    KeepEdits();
    return m_Ranges;
}

void ResizeWizardPage::changeAttIndex(int attribute)
{
    // A box with no selection reports -1, which becomes 0. The index is kept for the editors that
    // later screens build.
    m_Attribute = std::max(0, attribute);
    for (SegmentResizeWidget* editor : qAsConst(m_Editors))
        editor->GetPlot()->ClearAndAddPlot(m_Attribute);
}

// False keeps the wizard on this page. Without a cut collection the page passes and inserts
// nothing. A range that cannot be inserted is logged, and the rest still go in.
bool ResizeWizardPage::validatePage()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    const QList<QPair<int, int>> ranges = GetRanges();
    if (!m_CutCollection)
        return true;
    const int n = ranges.size();
    ProgressDialogReporter progress(this, {tr("Inserting Cuts"), QString()});
    progress.Start(tr("Initalizing Cut Insertion"), n);
    // Refining with no proposals keeps the earlier results.
    if (m_SearchState == CutSegment::RESULT && n > 0)
        m_CutCollection->RemoveSegments(CutSegment::RESULT);
    // Limits how often the progress dialog is redrawn: 250 ranges give a stride of 2 and 125
    // updates. Below 100 the division gives 0, which max raises to 1 so that the remainder below
    // is defined.
    const int stride = std::max(1, n / 100);
    for (int k = 1; k <= n; ++k) {
        if (k % stride == 0 || k == n) {
            progress.Start(tr("Inserting Cut ") + QString::number(k) + tr(" of ") + QString::number(n), n);
            progress.Update(k);
        }
        const QPair<int, int>& range = ranges.at(k - 1);
        if (!SearchResultInserter::InsertResult(m_CutCollection, std::min(range.first, range.second),
                                                std::max(range.first, range.second)))
            qDebug() << "Cant insert segment" << range.first << range.second;
    }
    progress.Finish();
    return true;
}
