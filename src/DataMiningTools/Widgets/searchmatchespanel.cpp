/*
 * Builds the controls that show search matches and refreshes them after an extraction.
 * AddSearchMatchesPanel returns plain pointers to widgets created under the owner, and the caller
 * passes that struct back to ShowSearchMatches. Choosing a column changes the plot but not the
 * map, which is filled from the matches.
 */
#include "DataMiningTools/Widgets/searchmatchespanel.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/ThresholdWizard/booleanmapviz.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>

SearchMatchesPanel AddSearchMatchesPanel(QFormLayout* form, QWidget* owner, DataSet* data)
{
    SearchMatchesPanel panel;
    panel.attributeBox = new QComboBox(owner);
    panel.attributeBox->setMaximumWidth(200);
    if (data) {
        // Items are added in column order because the box's index is handed to ClearAndAddPlot as
        // the column number.
        for (int i = 0; i < data->GetAttributeCount(); ++i)
            panel.attributeBox->addItem(data->GetAttributeName(i));
    }
    form->addRow(QCoreApplication::translate("SearchMatchesPanel", "Data Attribute: "), panel.attributeBox);
    panel.plot = new PlotAreaWidget(owner);
    panel.plot->SetDataSet(data);
    // The box starts on its first item without emitting activated, so column 0 is plotted by hand
    // to agree with it.
    if (data && data->GetAttributeCount() > 0)
        panel.plot->ClearAndAddPlot(0);
    panel.plot->setMinimumHeight(150);
    panel.plot->SetRightPadding(0);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex; code that
    // changes the box must update the plot itself.
    QObject::connect(panel.attributeBox, qOverload<int>(&QComboBox::activated), panel.plot,
                     &PlotAreaWidget::ClearAndAddPlot);
    form->addRow(panel.plot);
    panel.map = new BooleanMapViz(owner);
    form->addRow(panel.map);
    return panel;
}

void ShowSearchMatches(ProgressDialogReporter& progress, const SearchMatchesPanel& panel, QLabel* resultLabel,
                       const QList<QPair<int, int>>& matches, DataSet* data)
{
    progress.Start(QCoreApplication::translate("SearchMatchesPanel", "Updating GUI"), 2);
    // Moves to step 1 of 2 before the map is filled, so the bar has advanced while that work runs.
    progress.Update(1);
    panel.map->SetMatches(matches, data);
    resultLabel->setText(QCoreApplication::translate("SearchMatchesPanel", "Number matches: ")
                         + QString::number(matches.size()));
    progress.Finish();
}
