/*
 * Fills one data column with a single speed typed by the user. CreateLayout builds the one-field
 * form at construction; when the wizard asks to move on, validatePage turns the field's value into
 * a full column and hands it to DRColumnWriter.
 */
#include "constantspeedpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <vector>

ConstantSpeed::ConstantSpeed(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                             DataSet** dataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Constant Speed"));
    CreateLayout();
}

void ConstantSpeed::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Speed Params"), this);
    auto* form = new QFormLayout(box);
    // The spin box's own range (0.00 to 99.99), decimals and step.
    m_SpeedBox = new ExactSpinBox(box);
    m_SpeedBox->SetFixedDecimals(2);
    form->addRow(tr("Speed:"), m_SpeedBox);
    layout->addWidget(box);
}

bool ConstantSpeed::validatePage()
{
    // A field the box refuses stops here, before any column is built; returning false keeps the
    // wizard on this page.
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    DataSet* data = GetDataSet();
    const int rows = data ? data->GetItemCount() : 0;
    // One copy per row: 3 rows at 1.25 give {1.25, 1.25, 1.25}. Without a data set the vector is
    // empty and Replace decides.
    std::vector<double> values(size_t(rows), m_SpeedBox->value());
    QString error;
    if (!DRColumnWriter::Replace(data, DRAttributeName(DR_CONSTANT_SPEED), std::move(values), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
