/*
 * Keeps two views of the same segments, a table and an overlay, in step behind one attribute combo
 * and a stack that shows one of them. Segments and attribute changes go to both views whichever is
 * visible, so the radios only swap the page and rebuild nothing. The combo's position doubles as
 * the attribute index handed to the views, so its items must stay in the data set's column order.
 * Bulk fills belong between BeginBatch and EndBatch.
 */
#include "segmentviewspanel.h"

#include "CutHandler/cutsegment.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "GUI/tableresultwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

SegmentViewsPanel::SegmentViewsPanel(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
    , m_AttributeCombo(new QComboBox())
    , m_Stack(new QStackedWidget())
    , m_TableButton(new QRadioButton(tr("Sparkline Table")))
    , m_OverlayButton(new QRadioButton(tr("Graph Overlay")))
    , m_Table(new TableResultWidget())
    , m_Overlay(new MultipleLinePlotWidget())
{
    auto* groupLayout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    auto* radios = new QHBoxLayout();
    m_TableButton->setChecked(true);
    m_TableButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_OverlayButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    radios->addWidget(m_TableButton);
    radios->addWidget(m_OverlayButton);
    radios->addStretch();
    form->addRow(tr("Layout"), radios);
    m_AttributeCombo->setMaximumWidth(200);
    form->addRow(tr("Attribute"), m_AttributeCombo);
    groupLayout->addLayout(form);
    m_Stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Stack->addWidget(m_Table);
    m_Stack->addWidget(m_Overlay);
    groupLayout->addWidget(m_Stack);

    // clicked comes from the user only, not from setChecked, so code that checks a radio must call
    // updateResultPlot itself.
    connect(m_TableButton, &QRadioButton::clicked, this, &SegmentViewsPanel::updateResultPlot);
    connect(m_OverlayButton, &QRadioButton::clicked, this, &SegmentViewsPanel::updateResultPlot);
    connect(m_AttributeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SegmentViewsPanel::changeAttribute);
}

void SegmentViewsPanel::ListAttributes(const DataSet* data)
{
    // Signals stay on here: emptying a filled combo reports -1 and the first item added reports 0,
    // and both reach changeAttribute.
    m_AttributeCombo->clear();
    if (data)
        for (int i = 0; i < data->GetAttributeCount(); ++i)
            m_AttributeCombo->addItem(data->GetAttributeName(i));
}

void SegmentViewsPanel::AddAttribute(const QString& name)
{
    m_AttributeCombo->addItem(name);
}

int SegmentViewsPanel::CurrentAttribute() const
{
    return m_AttributeCombo->currentIndex();
}

int SegmentViewsPanel::FollowColumns(const DataSet* data, const QVector<int>& now)
{
    const int before = m_AttributeCombo->currentIndex();
    // With now = {0, -1, 1}, column 2 is followed to 1, while column 1 gives -1 and falls back to
    // the first column. An empty combo (before = -1) gives -1 as well.
    const int after = now.value(before, -1);
    {
        // Without the blocker the refill would send the views through -1 and 0 before the right
        // column.
        const QSignalBlocker quiet(m_AttributeCombo);
        ListAttributes(data);
        m_AttributeCombo->setCurrentIndex(after >= 0 ? after : 0);
    }
    // The second test catches a removed column 0: the combo stands at 0 before and after, yet
    // another column is there now.
    if (m_AttributeCombo->currentIndex() != before || (before >= 0 && after < 0))
        changeAttribute(m_AttributeCombo->currentIndex());
    return before >= 0 && after < 0 ? before : -1;
}

void SegmentViewsPanel::FollowData(const DataChanges& changes)
{
    const int attribute = CurrentAttribute();
    if (attribute < 0 || !changes.Touches({attribute}))
        return;
    m_Table->FollowSegments();
    // Every overlay line stands for its segment (its key).
    for (void* key : m_Overlay->GetKeys()) {
        // The cast holds because AddSegment passes the segment as the line's key; the segment must
        // still be alive here.
        const auto* segment = static_cast<const CutSegment*>(key);
        if (AmplitudeLine* line = m_Overlay->GetLine(key))
            line->SetRange(segment->GetStart(), segment->GetEnd());
    }
    // Ranges of now on the shared axis, and a new picture.
    m_Overlay->ChangeAttributeID(attribute);
}

void SegmentViewsPanel::AddSegment(DataSet* data, CutSegment* segment, const QColor& colour)
{
    const int attribute = CurrentAttribute();
    m_Overlay->AddLine(data, segment, attribute, segment->GetStart(), segment->GetEnd(), colour);
    m_Table->AddSegment(data, segment, attribute, segment->GetStart(), segment->GetEnd(), colour);
}

void SegmentViewsPanel::BeginBatch()
{
    m_Table->SetBatch(true);
}

void SegmentViewsPanel::EndBatch()
{
    // The batch has to end first, since tableResized does nothing while it runs.
    m_Table->SetBatch(false);
    m_Table->tableResized();
    m_Overlay->RepaintCache();
}

void SegmentViewsPanel::changeAttribute(int id)
{
    m_Table->SetAttribute(id);
    m_Overlay->ChangeAttributeID(id);
}

void SegmentViewsPanel::updateResultPlot()
{
    if (m_TableButton->isChecked())
        m_Stack->setCurrentWidget(m_Table);
    else if (m_OverlayButton->isChecked())
        m_Stack->setCurrentWidget(m_Overlay);
}
