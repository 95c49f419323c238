#ifndef STUDYTESTSUPPORT_H
#define STUDYTESTSUPPORT_H

#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Widgets/baseuserwidget.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "testsupport.h"

#include <QPushButton>
#include <QSpinBox>
#include <memory>
#include <vector>

// The launcher's three study labels, for windows made without it.
struct StudyLabels
{
    StudyLabelInstance one{Qt::black, "label1"};
    StudyLabelInstance two{Qt::green, "label2"};
    StudyLabelInstance three{Qt::red, "label3"};
    StudyLabelCollection collection;
    StudyLabels()
    {
        collection.AddLabel(&one);
        collection.AddLabel(&two);
        collection.AddLabel(&three);
    }
};

// Two columns, "Acc_X" (i % 17) and "Acc_Y" (i % 5), of rows rows.
inline std::unique_ptr<DataSet> StudyData(int rows)
{
    std::vector<double> a(static_cast<size_t>(rows)), b(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        a[size_t(i)] = double(i % 17);
        b[size_t(i)] = double(i % 5);
    }
    return TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y"}, {a, b});
}

// Answers the next "Size" dialog with width by height.
inline void PushSize(int width, int height)
{
    ModalSeam::PushDialogHandler([width, height](QDialog* dialog) {
        auto* size = qobject_cast<SizeDialog*>(dialog);
        if (!size)
            return int(QDialog::Rejected);
        size->m_WidthSpinBox->setValue(width);
        size->m_HeightSpinBox->setValue(height);
        return int(QDialog::Accepted);
    });
}

// The text of the "Visualisation Info" box that "View Stats" shows; empty
// when no such box was shown.
inline QString VisualisationInfoText(BaseUserWidget* window)
{
    ModalSeam::ClearAsked();
    window->GetStatsButton()->click();
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    if (asked.size() != 1 || asked.first().title != "Visualisation Info")
        return QString();
    return asked.first().text;
}

// A real as the statistics print it: 6 significant digits.
inline QString StatsReal(double value)
{
    return QString::number(value, 'g', 6);
}

#endif // STUDYTESTSUPPORT_H
