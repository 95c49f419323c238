#include "motifgraphicsitem.h"

#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QGraphicsProxyWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

MotifGraphicsItem::MotifGraphicsItem(MotifScene* /*scene*/, DataSet* data)
    : m_DataSet(data)
    , m_Plot(new OldMultipleLinePlot())
{
    setFlags(ItemIsMovable | ItemIsFocusable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    m_Plot->SetSize(205.0f, 350.0f);
    if (m_DataSet && m_DataSet->GetAttributeCount() > 0)
        m_Plot->GetVerticalAxis()->SetLabel(m_DataSet->GetAttributeName(0));
    CreateButtons();
    setSelected(true);
}

MotifGraphicsItem::~MotifGraphicsItem() = default;

QPushButton* MotifGraphicsItem::GetButton(const QString& text) const
{
    for (QPushButton* button : m_Buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

void MotifGraphicsItem::CreateButtons()
{
    struct Entry
    {
        const char* text;
        void (MotifGraphicsItem::*slot)();
    };
    const Entry entries[] = {{"Delete", &MotifGraphicsItem::removeCurrentMotif},
                             {"More", &MotifGraphicsItem::searchCurrentMotif},
                             {"Split Motif", &MotifGraphicsItem::splitCurrentMotif},
                             {"Split Time", &MotifGraphicsItem::splitCurrentMotifTime}};
    for (const Entry& entry : entries) {
        auto* button = new QPushButton(tr(entry.text));
        connect(button, &QPushButton::clicked, this, entry.slot);
        auto* proxy = new QGraphicsProxyWidget(this);
        proxy->setWidget(button);
        button->resize(button->sizeHint());
        m_Buttons.append(button);
        m_Proxies.append(proxy);
    }
    PlaceButtons();
}

void MotifGraphicsItem::PlaceButtons()
{
    const QRectF strip(m_PlotRect.bottomLeft(), m_Rect.bottomRight());
    double x = strip.right();
    for (int i = 0; i < m_Proxies.size(); ++i) {
        const double width = m_Buttons.at(i)->width();
        x = (i == 0) ? double(int(strip.right() - width - 10)) : x - width - 10;
        m_Proxies.at(i)->setPos(x, strip.top() + 3);
    }
}

OldAmplitudeLine* MotifGraphicsItem::AddRangeLine(const MotifInstance::Range& range)
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    OldAmplitudeLine* line =
        m_Plot->AddLine(m_DataSet, 0, std::max(range.first, 0), std::min(range.second, rows - 1), Qt::black, 0.0f);
    m_Lines.insert(range, line);
    return line;
}

void MotifGraphicsItem::RebuildLines()
{
    m_Lines.clear();
    m_Plot->Clear();
    if (!m_Motif)
        return;
    for (const MotifInstance::Range& range : m_Motif->GetInstances())
        AddRangeLine(range);
}

void MotifGraphicsItem::SetMotif(MotifInstance* motif)
{
    m_Motif = motif;
    RebuildLines();
}

void MotifGraphicsItem::Render()
{
    m_Picture.reset(new QPixmap(int(boundingRect().width()), int(boundingRect().height())));
    if (!m_Picture->isNull()) {
        QPainter painter(m_Picture.get());
        DrawTile(painter);
    }
    ++m_RenderCount;
    update(boundingRect());
}

void MotifGraphicsItem::DrawTile(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, m_Picture->width() - 1, m_Picture->height() - 1), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRect(m_Rect);
    const int count = m_Motif ? m_Motif->GetInstanceCount() : 0;
    const int length = m_Motif ? m_Motif->GetLength() : 0;
    painter.drawText(QPointF(10, 10), tr("Showing %1 Motifs of Average Length %2").arg(count).arg(length));
    painter.drawRect(m_PlotRect);
    painter.translate(0, m_PlotRect.top());
    m_Plot->Paint(painter);
    painter.translate(0, -m_PlotRect.top());
}

void MotifGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_Picture)
        Render();
    painter->drawPixmap(0, 0, *m_Picture);
    painter->setOpacity(0.3);
    painter->setPen(Qt::black);
    painter->drawRect(m_DragRect);
    painter->fillRect(m_DragRect, Qt::yellow);
    painter->setOpacity(1.0);
}

void MotifGraphicsItem::removeCurrentMotif()
{
    emit removeMotif(this);
}

void MotifGraphicsItem::searchCurrentMotif()
{
    emit searchMotif(this);
}

void MotifGraphicsItem::splitCurrentMotif()
{
    emit splitMotif(this);
}

void MotifGraphicsItem::splitCurrentMotifTime()
{
    m_SplitMode = 2;
}
