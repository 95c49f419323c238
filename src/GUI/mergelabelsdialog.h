#ifndef MERGELABELSDIALOG_H
#define MERGELABELSDIALOG_H

#include "Common/Widgets/typedspinbox.h"

#include <QDialog>

class CutCollection;
class CuttableLinePlotWidget;
class LabelCollection;
class LabeledDataTabWidget;

// Widens neighbouring labelled segments across gaps shorter than a distance
// (closed at their midpoint). "Compute" applies and leaves the dialog open,
// so several distances can be tried; each starts again from the cut
// boundaries.
class MergeLabelsDialog : public QDialog
{
    Q_OBJECT
public:
    MergeLabelsDialog(CuttableLinePlotWidget* plot, LabeledDataTabWidget* tabs, LabelCollection* labels,
                      CutCollection* cuts, QWidget* parent = nullptr);

    TypedSpinBox* GetDistanceBox() const { return m_Distance; }

signals:
    // After each "Compute": the segments now cover other rows.
    void LabelsMerged();
    // What the merge did, for the status bar, just before the dialog closes.
    void Reported(const QString& text);

public slots:
    void mergeLabels();

private:
    TypedSpinBox* m_Distance = nullptr;
    CutCollection* m_CutCollection = nullptr;
    CuttableLinePlotWidget* m_Plot = nullptr;
    LabeledDataTabWidget* m_Tabs = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
};

#endif // MERGELABELSDIALOG_H
