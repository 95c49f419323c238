#ifndef AXESSETTINGSDIALOG_H
#define AXESSETTINGSDIALOG_H

#include "Common/Widgets/exactspinbox.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>

class DataSet;
class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

// Fixes the value range of every attribute's vertical axis and asks for a
// line at value 0 ("Baseline") per attribute. "Save" writes both into the
// data set; "Mirror Values" and "Reset Values" change only the boxes. A
// column without values (every sample missing) has no range to fix: its row
// says so (NoValuesText) in place of the boxes, and Save gives it none.
// Typed values are read whole (ExactSpinBox): "Save" refuses a box whose text
// is no number in its range with the reason and keeps the dialog open.
class AxesSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    AxesSettingsDialog(DataSet* data, QWidget* parent = nullptr);

    // Null for a column without values.
    ExactSpinBox* GetMinimumBox(int attribute) const { return m_Pairs.value(attribute).first; }
    ExactSpinBox* GetMaximumBox(int attribute) const { return m_Pairs.value(attribute).second; }
    QCheckBox* GetBaselineBox(int attribute) const { return m_Baselines.value(attribute); }

    // Mirroring one range: a range above 0 starts at 0, any other becomes
    // symmetric about 0.
    static QPair<double, double> MirrorRange(double minimum, double maximum);

    // The first attribute whose minimum box is above its maximum box, or at
    // it where the user changed the values (a flat column opens with equal
    // ones); -1 when every range is sound. "Save" refuses such a range with
    // ReversedRangeText and keeps the dialog open.
    int FirstReversedRange() const;
    static QString ReversedRangeText(const QString& attribute);
    static QString NoValuesText();
    // The refusal of the first box whose text is no number in its range
    // (ExactSpinBox::Refusal, the field "Min of <name>" or "Max of <name>"),
    // that box in *box; empty when every box reads.
    QString FirstRefusal(ExactSpinBox** box = nullptr) const;

public slots:
    void adjustAxesValues();
    void mirrorValues();
    void ResetValues();

private:
    // Every box as wide as the widest text needs, so the rows line up.
    void AlignBoxWidths();

    DataSet* m_DataSet = nullptr;
    QPushButton* m_Mirror = nullptr;
    QPushButton* m_Reset = nullptr;
    QHash<QDoubleSpinBox*, int> m_MinimumBoxes;
    QHash<QDoubleSpinBox*, int> m_MaximumBoxes;
    QList<QCheckBox*> m_Baselines;
    // By attribute; null boxes for a column without values.
    QList<QPair<ExactSpinBox*, ExactSpinBox*>> m_Pairs;
    // The values the boxes opened with, by attribute.
    QList<QPair<double, double>> m_Opened;
};

#endif // AXESSETTINGSDIALOG_H
