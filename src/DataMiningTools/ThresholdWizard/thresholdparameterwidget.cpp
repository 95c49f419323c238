/*
 * Builds one row of controls and reads it back as a ThresholdTest. The positions in the two combo
 * boxes are themselves the stored values, so the order in which items are added is part of the
 * meaning. The controls are read afresh on each call, so an edit takes effect at the next test.
 */
#include "thresholdparameterwidget.h"

#include "Common/Widgets/exactspinbox.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

ThresholdParameterWidget::ThresholdParameterWidget(DataSet* data, QWidget* parent)
    : QWidget(parent)
    , m_DataSet(data)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Parameter"), this));
    m_Attribute = new QComboBox(this);
    if (data) {
        for (int i = 0; i < data->GetAttributeCount(); ++i)
            m_Attribute->addItem(data->GetAttributeName(i));
    }
    layout->addWidget(m_Attribute);
    m_Operator = new QComboBox(this);
    // The position becomes ThresholdTest::op (0 for <, 3 for >=), so the order here has to match
    // what Holds expects.
    m_Operator->addItems({QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")});
    layout->addWidget(m_Operator);
    m_Value = new ExactSpinBox(this);
    m_Value->SetFixedDecimals(2);
    m_Value->setRange(-100000.0, 100000.0);
    layout->addWidget(m_Value);
}

ThresholdTest ThresholdParameterWidget::GetTest() const
{
    ThresholdTest test;
    test.attribute = m_Attribute->currentIndex();
    test.op = m_Operator->currentIndex();
    test.value = m_Value->value();
    return test;
}

bool ThresholdParameterWidget::Test(DataItem* item) const
{
    const ThresholdTest test = GetTest();
    // An empty attribute box has index -1, as with a null data set; such a test holds for no item.
    if (!item || test.attribute < 0)
        return false;
    return test.Holds(item->GetValue(test.attribute));
}
