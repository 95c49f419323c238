#ifndef SPHEREATTRIBUTEDIALOG_H
#define SPHEREATTRIBUTEDIALOG_H

#include <QDialog>

class DataSet;
class QComboBox;
class QPushButton;

// "Sphere Attributes": chooses the x, y and z attributes of a crystal ball.
class SphereAttributeDialog : public QDialog
{
    Q_OBJECT
public:
    SphereAttributeDialog(DataSet* data, QWidget* parent = nullptr);
    // A new array of the three chosen indices; the caller owns it.
    int* GetAttributes() const;
    QComboBox* GetCombo(int axis) const { return axis >= 0 && axis < 3 ? m_Combos[axis] : nullptr; }

private:
    DataSet* m_DataSet;
    QComboBox* m_Combos[3];
    QPushButton* m_Done;
    QPushButton* m_Cancel;
};

#endif // SPHEREATTRIBUTEDIALOG_H
