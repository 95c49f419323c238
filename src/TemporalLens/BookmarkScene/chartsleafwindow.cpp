#include "chartsleafwindow.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "Common/Widgets/savefilename.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkfile.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkstackrow.h"
#include "TemporalLens/Widgets/studysvgexport.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>

#include <algorithm>

namespace {

// The width the window opens with, and what its view leaves below two rows
// of plots (the stacks' range markers and a scroll bar).
const int kOpenWidth = 900;
const int kViewRoom = 40;
// Room the view keeps left of and above the root.
const qreal kViewMargin = 20.0;
// A stack narrower than this shows no readable plot.
const int kReadableStackWidth = 10;

} // namespace

ChartsleafWindow::ChartsleafWindow(LabelCollection* labels, QWidget* parent)
    : QMainWindow(parent)
    , m_Labels(labels)
{
    setWindowTitle(tr("Chartleaf"));
    CreateLayout();
    CreateActions();
    resize(kOpenWidth, minimumSizeHint().height());
}

ChartsleafWindow::~ChartsleafWindow()
{
    // The scene's items borrow the study labels: the scene goes first.
    delete m_Scene;
    m_Scene = nullptr;
}

void ChartsleafWindow::CreateLayout()
{
    auto* central = new QWidget(this);
    m_Layout = new QHBoxLayout(central);
    setCentralWidget(central);

    m_StudyLabels = std::make_unique<StudyLabelCollection>();
    const int count = m_Labels ? m_Labels->GetBehaviorLabelCount() : 0;
    for (int i = 0; i < count; ++i) {
        const BehaviorLabel* label = m_Labels->GetBehaviorLabel(i);
        m_LabelInstances.push_back(std::make_unique<StudyLabelInstance>(label->GetColor(), label->GetName()));
        m_StudyLabels->AddLabel(m_LabelInstances.back().get());
    }
    m_Scene = new BookmarkScene(m_StudyLabels.get());

    auto* inner = new QMainWindow(nullptr);
    m_View = new QGraphicsView(m_Scene, inner);
    m_View->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_View->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The scene grows as stacks are added, mostly to the right and
    // downwards, and a little to the left with a stack's handles: the view
    // holds a fixed top left corner with a margin, so the plots already
    // there stay where they are; its right and bottom edges follow the
    // scene (also when "Fit To Contents" shrinks it).
    m_View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_Scene, &QGraphicsScene::sceneRectChanged, m_View, [this](const QRectF& rect) {
        const QPointF corner(std::min(rect.left(), -kViewMargin), std::min(rect.top(), -kViewMargin));
        m_View->setSceneRect(QRectF(corner, rect.bottomRight()));
    });
    // Room for the root and a row of stacks below it at the scene's first
    // plot height and layer spacing.
    m_View->setMinimumHeight(2 * m_Scene->GetPlotHeight() + m_Scene->GetLayerSpacing() + kViewRoom
                             + 2 * m_View->frameWidth());
    inner->setCentralWidget(m_View);
    m_Layout->addWidget(inner);
}

void ChartsleafWindow::CreateActions()
{
    auto* load = new QAction(tr("Load"), this);
    auto* save = new QAction(tr("Save"), this);
    auto* exportSvg = new QAction(tr("Export SVG"), this);
    auto* fit = new QAction(tr("Fit To Contents"), this);
    connect(load, &QAction::triggered, this, &ChartsleafWindow::loadFile);
    connect(save, &QAction::triggered, this, &ChartsleafWindow::saveFile);
    connect(exportSvg, &QAction::triggered, this, &ChartsleafWindow::saveSVG);
    connect(fit, &QAction::triggered, this, &ChartsleafWindow::fitToContents);

    QMenu* file = menuBar()->addMenu(tr("File"));
    file->addActions({load, save, exportSvg, fit});

    QToolBar* tools = addToolBar(tr("File"));
    tools->addActions({load, save, exportSvg});
    tools->addSeparator();
    tools->addWidget(new QLabel(tr("Attribute:"), tools));
    m_AttributeCombo = new QComboBox(tools);
    tools->addWidget(m_AttributeCombo);
    connect(m_AttributeCombo, qOverload<int>(&QComboBox::activated), this, &ChartsleafWindow::setDataAttribute);
    tools->addSeparator();
    tools->addWidget(new QLabel(tr("Layer Spacing:"), tools));
    m_LayerSpacingBox = new TypedSpinBox(tools);
    m_LayerSpacingBox->setMaximum(5000);
    m_LayerSpacingBox->setValue(m_Scene->GetLayerSpacing());
    tools->addWidget(m_LayerSpacingBox);
    connect(m_LayerSpacingBox, qOverload<int>(&QSpinBox::valueChanged), this, &ChartsleafWindow::setLayerSpacing);
    tools->addSeparator();
    tools->addWidget(new QLabel(tr("Plot Height:"), tools));
    m_PlotHeightBox = new TypedSpinBox(tools);
    m_PlotHeightBox->setMaximum(5000);
    m_PlotHeightBox->setValue(m_Scene->GetPlotHeight());
    tools->addWidget(m_PlotHeightBox);
    connect(m_PlotHeightBox, qOverload<int>(&QSpinBox::valueChanged), this, &ChartsleafWindow::setPlotHeight);
}

void ChartsleafWindow::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Scene->SetDataSet(data);
    m_AttributeCombo->clear();
    const int count = data ? data->GetAttributeCount() : 0;
    for (int a = 0; a < count; ++a)
        m_AttributeCombo->addItem(data->GetAttributeName(a));
    m_Scene->SetDataAttribute(std::max(0, m_AttributeCombo->currentIndex()));
    m_SavedOutline = BookmarkFileWriter::Outline(m_Scene);
}

void ChartsleafWindow::FollowColumns(ColumnWatch* watch)
{
    if (!watch)
        return;
    // The sections of this window's labels move with their rows before the
    // plots draw them again.
    connect(watch, &ColumnWatch::DataChanged, this, [this](const DataSet* data, const DataChanges& changes) {
        if (data && data == m_DataSet)
            m_StudyLabels->FollowRows(changes);
    });
    m_Scene->FollowColumns(watch, this);
    connect(m_Scene, &BookmarkScene::AttributesMoved, this, &ChartsleafWindow::ListAttributes, Qt::UniqueConnection);
}

void ChartsleafWindow::ListAttributes()
{
    const QSignalBlocker quiet(m_AttributeCombo);
    m_AttributeCombo->clear();
    const int count = m_DataSet ? m_DataSet->GetAttributeCount() : 0;
    for (int a = 0; a < count; ++a)
        m_AttributeCombo->addItem(m_DataSet->GetAttributeName(a));
    m_AttributeCombo->setCurrentIndex(m_Scene->GetDataAttribute());
}

void ChartsleafWindow::fitToContents()
{
    m_Scene->setSceneRect(m_Scene->itemsBoundingRect());
}

void ChartsleafWindow::setDataAttribute(int attr)
{
    if (m_Scene->GetRoot())
        m_Scene->SetDataAttribute(attr);
}

void ChartsleafWindow::setLayerSpacing(int spacing)
{
    if (m_Scene->GetRoot())
        m_Scene->SetLayerSpacing(spacing, true);
}

void ChartsleafWindow::setPlotHeight(int height)
{
    if (m_Scene->GetRoot())
        m_Scene->SetPlotHeight(height, true);
}

void ChartsleafWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_Scene->GetRoot())
        m_Scene->SetSceneWidth(width() - 50);
}

void ChartsleafWindow::saveFile()
{
    Save();
}

bool ChartsleafWindow::Save()
{
    // "Load" lists only names with the filter's suffix.
    const QString name = SaveFileName::WithSuffix(
        this, tr("Save Chartleaf"),
        ModalSeam::GetSaveFileName(this, tr("Save Chartleaf"), QString(), QStringLiteral("Chartleaf (*.clf)")),
        QStringLiteral("clf"));
    if (name.isEmpty())
        return false;
    BookmarkFileWriter writer(m_Scene);
    if (!writer.write(name)) {
        if (!ReplaceImportedFile::ToldKept(this, tr("Save Chartleaf")))
            ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + writer.errorString());
        return false;
    }
    m_SavedOutline = BookmarkFileWriter::Outline(m_Scene);
    return true;
}

bool ChartsleafWindow::HasUnsavedStacks() const
{
    return BookmarkFileWriter::Outline(m_Scene) != m_SavedOutline;
}

bool ChartsleafWindow::ConfirmClose()
{
    if (!HasUnsavedStacks())
        return true;
    const QMessageBox::StandardButton answer = ModalSeam::Question(
        this, tr("Chartleaf"),
        tr("The stacks of this Chartleaf have not been saved and will be lost when the window closes. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return Save();
    if (answer == QMessageBox::Discard) {
        // Asked once: the close that follows must not ask again.
        m_SavedOutline = BookmarkFileWriter::Outline(m_Scene);
        return true;
    }
    return false;
}

void ChartsleafWindow::closeEvent(QCloseEvent* event)
{
    // The main window asks before it closes its tool windows for new data.
    if (property("kelvoraCloseConfirmed").toBool() || ConfirmClose())
        event->accept();
    else
        event->ignore();
}

void ChartsleafWindow::loadFile()
{
    const QString name =
        ModalSeam::GetOpenFileName(this, tr("Load Chartleaf"), QString(), QStringLiteral("Chartleaf (*.clf)"));
    if (name.isEmpty())
        return;
    BookmarkFileReader reader(m_Scene);
    // A load adds the file's stacks next to those already in the scene. Only
    // into an empty scene does it leave what one file holds; beside other
    // stacks (made here, saved or loaded from another file, or the same file
    // loaded again) the scene holds a tree no file holds, and that is
    // unsaved work.
    const bool empty = BookmarkFileWriter::Outline(m_Scene).isEmpty();
    if (!reader.read(name)) {
        // A refused file built nothing: the error alone is the answer.
        ErrorReporter::ShowAlways(this, tr("Error reading file"), tr("Error reading file: ") + reader.errorString());
        return;
    }
    if (empty)
        m_SavedOutline = BookmarkFileWriter::Outline(m_Scene);
    ReportNarrowStacks();
}

void ChartsleafWindow::ReportNarrowStacks()
{
    // Many short stacks under a long root are laid out in proportion to
    // their rows: at this width some get a share too small to show a plot
    // (a share of 5 pixels or less is not applied at all, and the stack
    // keeps a width it had). The user hears how many, rather than meeting
    // them piled at one edge.
    BookmarkMainGraphItem* root = m_Scene->GetRoot();
    if (!root)
        return;
    int stacks = 0;
    int narrow = 0;
    auto count = [&](const std::vector<BookmarkLayout::Placement>& row) {
        for (const BookmarkLayout::Placement& place : row) {
            ++stacks;
            if (place.width < kReadableStackWidth)
                ++narrow;
        }
    };
    count(BookmarkStackRow::Plan(*root->GetConnections(), float(root->boundingRect().width()), true));
    for (QGraphicsItem* item : m_Scene->items())
        if (item->type() == BookmarkChildItem::Type) {
            const auto* stack = static_cast<BookmarkChildItem*>(item);
            count(BookmarkStackRow::Plan(*stack->GetChildConnections(), float(stack->GetRect().width()), true));
        }
    if (narrow > 0)
        ModalSeam::Information(this, tr("Load Chartleaf"),
                               tr("%1 of the %2 stacks are narrower than %3 pixels at this width, too narrow to "
                                  "show their plots.")
                                   .arg(narrow)
                                   .arg(stacks)
                                   .arg(kReadableStackWidth));
}

void ChartsleafWindow::saveSVG()
{
    QString fileName;
    QSize size = m_View->viewport()->size();
    if (!StudySvgExport::Ask(this, QStringLiteral("path"), &fileName, &size))
        return;
    // The plots are written as lines, not as their cached pictures; the
    // drawing is stretched to the size asked for.
    m_Scene->SetRootFlag(false);
    const QRectF source = m_Scene->itemsBoundingRect();
    StudySvgExport::Write(
        this, fileName, size, QRect(0, 0, size.width(), size.height()),
        [this, size, source](QPainter& painter) {
            m_Scene->render(&painter, QRectF(0, 0, size.width(), size.height()), source, Qt::IgnoreAspectRatio);
        },
        QStringLiteral("Chartleaf Export"), QStringLiteral("An SVG drawing created by the Kelvora using Chartleaf"));
    m_Scene->SetRootFlag(true);
}
