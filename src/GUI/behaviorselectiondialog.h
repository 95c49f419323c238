#ifndef BEHAVIORSELECTIONDIALOG_H
#define BEHAVIORSELECTIONDIALOG_H

#include <QDialog>

class BehaviorLabel;
class LabelCollection;
class QComboBox;

// Chooses one behaviour label of the collection (the caller sets the
// title). Callers open it only while the collection holds a label.
class BehaviorSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BehaviorSelectionDialog(QWidget* parent = nullptr);
    // Runs the chooser (through ModalSeam) with the given title over the
    // collection; the chosen label, or null when cancelled or none is chosen.
    static BehaviorLabel* Choose(QWidget* parent, const QString& title, LabelCollection* labels);

    // Appends every label name in collection order.
    void SetLabelCollection(LabelCollection* labels);
    // The label at the combo's current index; null when there is none.
    BehaviorLabel* GetSelectedBehaviorLabel() const;
    QComboBox* GetCombo() const { return m_Combo; }

private:
    LabelCollection* m_Labels = nullptr;
    QComboBox* m_Combo;
};

#endif // BEHAVIORSELECTIONDIALOG_H
