/*
 * Lines up two data sets on a moment the user marks in both, then merges the second set into the
 * main one. initializePage fills the column boxes and hands each set to its plot;
 * graphAttributeChanged draws the chosen columns and resizeLinePlot fits the plots to their scroll
 * areas and the zoom. A dragged stretch counts once SetSelection has copied it into the range
 * fields, because validatePage reads those fields and not the plots. The arrays of boxes and
 * fields hold the first set's entries before the second's.
 */
#include "alignvldatawizardpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/typednumber.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/loggerdatamerge.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiselectionplotareawidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>

AlignVLDataWizardPage::AlignVLDataWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                             NavigationWidget* navigation, DataSet** dataSetField,
                                             DataSet** loggerDataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_LoggerDataSetField(loggerDataSetField)
{
    setTitle(tr("VL Import Alignment"));
    CreateLayout();
    // CreateLayout has to come first: it makes the scroll areas watched here and the plots that
    // resizeLinePlot sizes.
    m_FirstScroll->installEventFilter(this);
    m_SecondScroll->installEventFilter(this);
    resizeLinePlot();
}

void AlignVLDataWizardPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* paramsBox = new QGroupBox(tr("Graph Parameters"), this);
    auto* grid = new QGridLayout(paramsBox);
    grid->addWidget(new QLabel(tr("First Data"), paramsBox), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("Second Data"), paramsBox), 0, 2, 1, 2, Qt::AlignCenter);
    const QStringList labels = {tr("First Param:"), tr("Second Param:"), tr("Third Param:")};
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            grid->addWidget(new QLabel(labels[i], paramsBox), i + 1, 2 * side, Qt::AlignRight);
            auto* box = new QComboBox(paramsBox);
            grid->addWidget(box, i + 1, 2 * side + 1);
            // Boxes 0 to 2 belong to the first set and 3 to 5 to the second: the second set's
            // middle box is 3 * 1 + 1 = 4. They are still empty here, so no index change reaches
            // the slot before the plots exist.
            m_ParamBoxes[3 * side + i] = box;
            connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &AlignVLDataWizardPage::graphAttributeChanged);
        }
    }
    layout->addWidget(paramsBox);

    auto* alignBox = new QGroupBox(tr("Data Alignment"), this);
    auto* alignLayout = new QVBoxLayout(alignBox);
    m_Zoom = new ZoomWidget(alignBox);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(1);
    m_Zoom->SetMaximum(200);
    m_Zoom->SetSingleStep(1);
    // Connected after the range is set, since resizeLinePlot uses the plots and scroll areas,
    // which are still null at this point.
    connect(m_Zoom, &ZoomWidget::ValueChanged, this, &AlignVLDataWizardPage::resizeLinePlot);
    alignLayout->addWidget(m_Zoom);
    auto makePlot = [alignBox, alignLayout](const QString& title, QScrollArea** scroll) {
        alignLayout->addWidget(new QLabel(title, alignBox));
        *scroll = new QScrollArea(alignBox);
        (*scroll)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        (*scroll)->setMinimumHeight(150);
        // Made without a parent because setWidget makes the scroll area its owner.
        auto* plot = new MultiSelectionPlotAreaWidget();
        plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        plot->setMinimumHeight(100);
        (*scroll)->setWidget(plot);
        alignLayout->addWidget(*scroll);
        return plot;
    };
    m_FirstPlot = makePlot(tr("First Data Set:"), &m_FirstScroll);
    m_SecondPlot = makePlot(tr("Second Data Set:"), &m_SecondScroll);
    for (int side = 0; side < 2; ++side) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(side == 0 ? tr("First Data:") : tr("Second Data:"), alignBox));
        row->addWidget(new QLabel(tr("From:"), alignBox));
        // Each side takes two neighbouring fields, From at 2 * side and To at 2 * side + 1. Both
        // are read-only, so the user fills them with the Set button and not by typing.
        m_RangeEdits[2 * side] = new QLineEdit(alignBox);
        m_RangeEdits[2 * side]->setReadOnly(true);
        row->addWidget(m_RangeEdits[2 * side]);
        row->addWidget(new QLabel(tr("To:"), alignBox));
        m_RangeEdits[2 * side + 1] = new QLineEdit(alignBox);
        m_RangeEdits[2 * side + 1]->setReadOnly(true);
        row->addWidget(m_RangeEdits[2 * side + 1]);
        auto* set = new QPushButton(tr("Set"), alignBox);
        row->addWidget(set);
        if (side == 0)
            connect(set, &QPushButton::clicked, this, &AlignVLDataWizardPage::setFirstDataSelection);
        else
            connect(set, &QPushButton::clicked, this, &AlignVLDataWizardPage::setSecondDataSelection);
        alignLayout->addLayout(row);
    }
    layout->addWidget(alignBox);
}

// Starts the page afresh on each entry: boxes, ranges and kept selections are reset, so the user
// has to mark the stretches again. A missing set leaves its three boxes empty and its plot without
// panels.
void AlignVLDataWizardPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* sets[2] = {GetDataSet(), m_LoggerDataSetField ? *m_LoggerDataSetField : nullptr};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            QComboBox* box = m_ParamBoxes[3 * side + i];
            // Without the blocker each refill would run graphAttributeChanged while the plots
            // still hold the sets of the last entry. One call after the loops draws everything
            // once.
            const QSignalBlocker blocker(box);
            box->clear();
            if (sets[side]) {
                box->addItems(*sets[side]->GetAttributeNames());
                box->setCurrentIndex(i < box->count() ? i : -1);
            }
        }
        // Each logger's own accelerometer by name (the main set's "Acc_X",
        // not a merged "Acc_X_2"); the first three columns where no names fit.
        const QStringList names = sets[side] ? *sets[side]->GetAttributeNames() : QStringList();
        // Where the match is empty the loop below does nothing and the columns 0, 1 and 2 chosen
        // above stay.
        const QVector<int> axes = ColumnProposal::Match(ColumnProposal::Acceleration, names);
        for (int i = 0; i < axes.size(); ++i) {
            const QSignalBlocker blocker(m_ParamBoxes[3 * side + i]);
            m_ParamBoxes[3 * side + i]->setCurrentIndex(axes[i]);
        }
    }
    // The plots need their sets before graphAttributeChanged, as ShowParams asks the plot, not the
    // page, for its data.
    m_FirstPlot->SetDataSet(sets[0]);
    m_SecondPlot->SetDataSet(sets[1]);
    for (QLineEdit* edit : m_RangeEdits)
        edit->clear();
    m_FirstPlot->ClearSelections();
    m_SecondPlot->ClearSelections();
    graphAttributeChanged();
    resizeLinePlot();
}

// Rebuilds one plot from three consecutive boxes, beginning at the pointer passed in. The old
// panels go first, so a plot without a set ends up empty.
void AlignVLDataWizardPage::ShowParams(MultiSelectionPlotAreaWidget* plot, QComboBox* const* boxes)
{
    DataSet* data = plot->GetDataSet();
    plot->ClearPlot();
    if (!data)
        return;
    for (int i = 0; i < 3; ++i) {
        const int attribute = boxes[i]->currentIndex();
        // A set with fewer columns leaves a box without an entry: no panel.
        if (attribute >= 0 && attribute < data->GetAttributeCount())
            plot->AddPlot(attribute);
    }
}

void AlignVLDataWizardPage::graphAttributeChanged()
{
    ShowParams(m_FirstPlot, m_ParamBoxes);
    ShowParams(m_SecondPlot, m_ParamBoxes + 3);
    resizeLinePlot();
}

// Zoom stretches the width alone; the height follows the scroll area. With an area 605 wide and
// 170 high, zoom 3 gives 3 * (605 - 5) = 1800 by 170 - 20 = 150.
void AlignVLDataWizardPage::resizeLinePlot()
{
    const float zoom = float(m_Zoom->GetValue());
    const QScrollArea* scrolls[2] = {m_FirstScroll, m_SecondScroll};
    MultiSelectionPlotAreaWidget* plots[2] = {m_FirstPlot, m_SecondPlot};
    for (int i = 0; i < 2; ++i) {
        const float w = float(scrolls[i]->width());
        const float h = float(scrolls[i]->height());
        plots[i]->SetSize(int(zoom * (w - 5.0f)), int(h - 20.0f));
        plots[i]->RepaintCache();
    }
}

void AlignVLDataWizardPage::resizeEvent(QResizeEvent* event)
{
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

// Only reacts to the resize and passes the event on, so the scroll areas still handle it
// themselves.
bool AlignVLDataWizardPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == m_FirstScroll || watched == m_SecondScroll))
        resizeLinePlot();
    return BreltWizardPage::eventFilter(watched, event);
}

// Turns the stretch being dragged into the plot's one kept selection and writes its ends into the
// two fields. With nothing dragged it returns early, and the range set before stays.
void AlignVLDataWizardPage::SetSelection(MultiSelectionPlotAreaWidget* plot, QLineEdit* from, QLineEdit* to)
{
    int a = 0;
    int b = 0;
    if (!plot->GetCurrentSelection(a, b))
        return;
    plot->ClearSelections();
    from->setText(QString::number(a));
    to->setText(QString::number(b));
    plot->AddSelection(a, b);
    plot->ClearCurrentSelection();
}

void AlignVLDataWizardPage::setFirstDataSelection()
{
    SetSelection(m_FirstPlot, m_RangeEdits[0], m_RangeEdits[1]);
}

void AlignVLDataWizardPage::setSecondDataSelection()
{
    SetSelection(m_SecondPlot, m_RangeEdits[2], m_RangeEdits[3]);
}

// Checks all four fields before any data is touched; a refusal leaves both sets as they were.
bool AlignVLDataWizardPage::validatePage()
{
    if (!BreltWizardPage::validatePage())
        return false;
    int rows[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString text = m_RangeEdits[i]->text();
        if (text.trimmed().isEmpty()) {
            ErrorReporter::Show(this, tr("Error"),
                                tr("Error - Start and End alignments must be set before continuing."));
            return false;
        }
        // A row number read whole, never the digits before a stray sign.
        double row = 0.0;
        QString refusal;
        // The upper bound is the largest int, so the cast below cannot overflow.
        if (!TypedNumber::ReadField(tr("alignment row"), text, TypedNumber::Whole, &row, &refusal, 0.0,
                                    double(std::numeric_limits<int>::max()))) {
            ErrorReporter::Show(this, tr("Error"), refusal);
            return false;
        }
        rows[i] = int(row);
    }
    const int shift = LoggerDataMerge::ShiftFromSelections(rows[0], rows[1], rows[2], rows[3]);
    // The cast gives null under any other kind of wizard, and the merge is then called without a
    // cut collection.
    auto* owner = qobject_cast<BreltWizard*>(wizard());
    // The plots let go of the main set while its rows change.
    DataSet* main = GetDataSet();
    m_FirstPlot->SetDataSet(nullptr);
    QString error;
    const bool merged = LoggerDataMerge::Merge(main, m_LoggerDataSetField ? *m_LoggerDataSetField : nullptr, shift,
                                               owner ? owner->GetCutCollection() : nullptr, &error);
    // Given back before the result is looked at, so that a failed merge, which holds the user on
    // this page, still shows the main set. The panels are then rebuilt from the boxes.
    m_FirstPlot->SetDataSet(main);
    graphAttributeChanged();
    if (!merged) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
