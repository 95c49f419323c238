#include "ellipseheadingpage.h"

#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "Visualizers/TimeIntensityGraph/lineplotwidget.h"
#include "Visualizers/Utilities/zoomwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

EllipseHeadingPage::EllipseHeadingPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                       NavigationWidget* navigation, DataSet** dataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Heading"));
    CreateLayout();
}

void EllipseHeadingPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Heading Verification"), this);
    auto* form = new QFormLayout(box);
    m_HeadingBox = new QComboBox(box);
    m_HeadingBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_HeadingBox->setMaximumWidth(200);
    form->addRow(tr("Heading:"), m_HeadingBox);
    m_DeclinationBox = new QSpinBox(box);
    m_DeclinationBox->setRange(-180, 180);
    m_DeclinationBox->setMaximumWidth(100);
    form->addRow(tr("Heading Declination:"), m_DeclinationBox);
    auto* compute = new QPushButton(tr("Compute"), box);
    compute->setMaximumWidth(140);
    form->addRow(compute);
    m_ZoomWidget = new ZoomWidget(box);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    form->addRow(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(box);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(380);
    m_Plot = new LinePlotWidget(-1);
    m_Plot->setMinimumHeight(200);
    m_ScrollArea->setWidget(m_Plot);
    form->addRow(m_ScrollArea);
    layout->addWidget(box);
    connect(m_HeadingBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EllipseHeadingPage::headingAttributeChanged);
    connect(compute, &QPushButton::clicked, this, &EllipseHeadingPage::adjustHeadingDeclination);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &EllipseHeadingPage::resizeLinePlot);
    resizeLinePlot();
}

void EllipseHeadingPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    m_Plot->SetData(nullptr, 0, QString());
    m_Plot->SetDataSet(nullptr);
    {
        QSignalBlocker block(m_HeadingBox);
        m_HeadingBox->clear();
        if (data)
            m_HeadingBox->addItems(*data->GetAttributeNames());
        DRSelectAttribute(m_HeadingBox, DR_HEAD_YAW_ANGLE);
    }
    headingAttributeChanged();
}

void EllipseHeadingPage::headingAttributeChanged()
{
    DataSet* data = GetDataSet();
    const int column = m_HeadingBox->currentIndex();
    m_Plot->SetData(nullptr, 0, QString());
    if (data && column >= 0 && column < data->GetAttributeCount()) {
        m_Plot->SetDataSet(data);
        m_Plot->SetAttributeID(column);
    } else {
        m_Plot->SetDataSet(nullptr);
    }
    m_Plot->update();
    resizeLinePlot();
}

void EllipseHeadingPage::adjustHeadingDeclination()
{
    DataSet* data = GetDataSet();
    const int column = ColumnReference(data, m_HeadingBox->currentIndex(), m_HeadingBox->currentText()).Resolve(data);
    if (column < 0)
        return;
    const int n = data->GetItemCount();
    const double* heading = data->GetColumnData(column);
    std::vector<double> preview(static_cast<size_t>(n));
    const double declination = m_DeclinationBox->value();
    for (int i = 0; i < n; ++i) {
        double v = std::fmod(heading[i] + declination, 360.0);
        if (v > 180.0)
            v -= 360.0;
        else if (v <= -180.0)
            v += 360.0;
        preview[size_t(i)] = v;
    }
    m_Preview.swap(preview);
    m_Plot->SetDataSet(nullptr);
    m_Plot->SetData(m_Preview.data(), n, m_HeadingBox->currentText());
    m_Plot->update();
    resizeLinePlot();
}

void EllipseHeadingPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    m_Plot->resize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
}

bool EllipseHeadingPage::validatePage()
{
    return true;
}

void EllipseHeadingPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}
