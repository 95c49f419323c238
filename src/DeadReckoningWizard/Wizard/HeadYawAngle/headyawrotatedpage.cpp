/*
 * Shows a chosen heading column, lets the user try another sensor offset in separate dialogs, and
 * rotates the heading by a declination. The combo box's current index decides which column is
 * drawn and which one is rotated. FillHeadingBox rebuilds that list with signals blocked, so its
 * callers follow it with headingAttributeChanged to bring the plot up to date. Rotating writes a
 * column to the data set, and the list is then refilled with that column selected.
 */
#include "headyawrotatedpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/headingoffsetdialog.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

HeadYawRotatedPage::HeadYawRotatedPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                       NavigationWidget* navigation, DataSet** dataSetField,
                                       HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Final Heading Verification"));
    CreateLayout();
}

// The dialogs are created without a parent, so nothing else deletes them with the page. A dialog
// that was closed has deleted itself and left its QPointer null, and deleting null does nothing.
HeadYawRotatedPage::~HeadYawRotatedPage()
{
    // The offset dialogs borrow the data set and the collection.
    for (const QPointer<QDialog>& dialog : m_Dialogs)
        delete dialog.data();
}

void HeadYawRotatedPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Heading Verification"), this);
    auto* form = new QFormLayout(box);
    m_HeadingBox = new QComboBox(box);
    m_HeadingBox->setMaximumWidth(200);
    form->addRow(tr("Heading:"), m_HeadingBox);
    m_DeclinationBox = new TypedSpinBox(box);
    m_DeclinationBox->setRange(-180, 180);
    m_DeclinationBox->setValue(0);
    m_DeclinationBox->setMaximumWidth(100);
    form->addRow(tr("Heading Declination:"), m_DeclinationBox);
    // A declination typed with the wrong sign turns the track by twice it.
    m_DeclinationBox->setToolTip(tr("Degrees, east positive (a declination of 8 degrees west is -8)."));
    form->addRow(new QLabel(tr("Degrees, east positive, west negative."), box));
    auto* adjust = new QPushButton(tr("Adjust Sensor Alignment"), box);
    adjust->setMaximumWidth(140);
    form->addRow(adjust);
    auto* compute = new QPushButton(tr("Compute"), box);
    compute->setMaximumWidth(140);
    form->addRow(compute);
    m_Plot = new LinePlotWidget(-1);
    m_Plot->setMinimumHeight(200);
    MakeZoomedPlot(box, m_Plot, 380);
    form->addRow(m_ZoomWidget);
    form->addRow(m_ScrollArea);
    layout->addWidget(box);
    // qOverload picks the int version of the signal, which has a second overload in Qt 5. The slot
    // takes no argument and reads the index from the box itself.
    connect(m_HeadingBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HeadYawRotatedPage::headingAttributeChanged);
    connect(adjust, &QPushButton::clicked, this, &HeadYawRotatedPage::adjustCallibration);
    connect(compute, &QPushButton::clicked, this, &HeadYawRotatedPage::adjustHeadingDeclination);
    resizeLinePlot();
}

// Chooses the entry in three steps: the given index if it is in range, else the head yaw column by
// name, else the first entry, or -1 when the list is empty. Passing -1 therefore asks for the
// lookup by name.
void HeadYawRotatedPage::FillHeadingBox(int select)
{
    DataSet* data = GetDataSet();
    // Clearing and refilling would otherwise fire currentIndexChanged for passing states and
    // redraw the plot with a column nobody chose.
    QSignalBlocker block(m_HeadingBox);
    m_HeadingBox->clear();
    if (data)
        m_HeadingBox->addItems(*data->GetAttributeNames());
    if (select >= 0 && select < m_HeadingBox->count())
        m_HeadingBox->setCurrentIndex(select);
    else if (!DRSelectAttribute(m_HeadingBox, DRRunRecord::ColumnName(data, DR_HEAD_YAW_ANGLE)))
        m_HeadingBox->setCurrentIndex(m_HeadingBox->count() > 0 ? 0 : -1);
}

void HeadYawRotatedPage::initializePage()
{
    BreltWizardPage::initializePage();
    FillHeadingBox(-1);
    headingAttributeChanged();
}

void HeadYawRotatedPage::cleanupPage()
{
    // Leaving backwards marks the last queued step, then gives the visited
    // step back to the queue.
    if (m_Navigation && m_StepQueue && !m_StepQueue->isEmpty())
        m_Navigation->SetCurrentPage(m_StepQueue->last());
    m_NextPageId = BreltWizard::kExportPageId;
    if (m_VisitedPageStack && !m_VisitedPageStack->isEmpty()) {
        // With 11 last on the visited stack and 14 in the queue, 11 moves across, the queue
        // becomes 11, 14 and the next id is 11. Prepending keeps the remaining steps in order.
        // With an empty stack the export page stays the next one.
        m_NextPageId = m_VisitedPageStack->takeLast();
        if (m_StepQueue)
            m_StepQueue->prepend(m_NextPageId);
    }
}

void HeadYawRotatedPage::headingAttributeChanged()
{
    DataSet* data = GetDataSet();
    const int column = m_HeadingBox->currentIndex();
    // Detaching first means that an empty list or an index outside the data set leaves an empty
    // plot, not the previous curve.
    m_Plot->SetDataSet(nullptr);
    if (data && column >= 0 && column < data->GetAttributeCount()) {
        m_Plot->SetDataSet(data);
        m_Plot->SetAttributeID(column);
    }
    m_Plot->update();
    resizeLinePlot();
}

void HeadYawRotatedPage::adjustCallibration()
{
    DataSet* data = GetDataSet();
    HeadYawCollection* collection = m_HeadYawField ? *m_HeadYawField : nullptr;
    // The dialog works with the pitch lent by the pitch and roll page, so the button does nothing
    // until that page was completed.
    if (!data || !collection || !collection->GetPitch())
        return;
    auto* dialog = new HeadingOffsetDialog(collection, data);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &HeadingOffsetDialog::newCallibration, this, &HeadYawRotatedPage::headingAttributeChanged);
    // Several dialogs can be open at once. Closed ones stay in the list as null pointers, which
    // GetOpenDialogs filters out.
    m_Dialogs.append(dialog);
    dialog->show();
}

QList<QDialog*> HeadYawRotatedPage::GetOpenDialogs() const
{
    QList<QDialog*> open;
    for (const QPointer<QDialog>& dialog : m_Dialogs) {
        if (dialog)
            open.append(dialog.data());
    }
    return open;
}

void HeadYawRotatedPage::adjustHeadingDeclination()
{
    // Comes first so that a refused entry in a typed box stops the rotation before any column is
    // read or written.
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    DataSet* data = GetDataSet();
    const int column = ColumnReference(data, m_HeadingBox->currentIndex(), m_HeadingBox->currentText()).Resolve(data);
    if (column < 0) {
        ErrorReporter::Show(this, tr("Error"), ColumnReference::ChooseText(tr("the heading column to rotate")));
        return;
    }
    const int n = data->GetItemCount();
    const double declination = double(m_DeclinationBox->value());
    const double* in = data->GetColumnData(column);
    // The result is built in its own vector because the input points into the data set, and the
    // column being read may be the one that is replaced.
    std::vector<double> values(static_cast<size_t>(n));
    HeadYawMath::ApplyDeclination(in, n, declination, values.data());
    // The plot lets go of the data set while its columns change. Both ways out call
    // headingAttributeChanged, which attaches it again.
    m_Plot->SetDataSet(nullptr);
    QString error;
    if (!DRColumnWriter::Replace(data, DRAttributeName(DR_HEAD_YAW_ANGLE), std::move(values), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        headingAttributeChanged();
        return;
    }
    // The written column, wherever it stands (in place of an earlier one, or
    // appended).
    FillHeadingBox(DRRunRecord::ColumnIndex(data, DR_HEAD_YAW_ANGLE));
    // The written column is now the selected one, so pressing "Compute" again rotates it further:
    // 10 degrees applied twice turns the original heading by 20. To start over, the source column
    // has to be chosen again.
    headingAttributeChanged();
}
