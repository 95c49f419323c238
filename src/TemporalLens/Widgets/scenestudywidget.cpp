/*
 * Gives the scene windows their title and the shared wording of their statistics lines; the static
 * helpers only format the numbers they are handed.
 */
#include "scenestudywidget.h"

#include "DataHandler/dataset.h"

SceneStudyWidget::SceneStudyWidget(DataSet* data, StudyLabelCollection* labels, const QString& title, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
{
    setWindowTitle(title);
}

QString SceneStudyWidget::PartStatistics(const QString& kind, int number, int items, int width)
{
    return kind + QString::number(number) + tr(" - No data items: ") + QString::number(items) + tr(" width: ")
           + QString::number(width) + tr(" items per pixel:") + Real(double(ItemsPerPixel(items, double(width))));
}

// For example, number 2 with 50 items over 300 pixels gives "Axis 2- Data Items: 50 Width: 300".
QString SceneStudyWidget::SectionStatistics(int number, int items, int width)
{
    return tr("Axis ") + QString::number(number) + tr("- Data Items: ") + QString::number(items) + tr(" Width: ")
           + QString::number(width);
}
