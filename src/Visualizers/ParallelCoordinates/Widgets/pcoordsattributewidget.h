#ifndef PCOORDSATTRIBUTEWIDGET_H
#define PCOORDSATTRIBUTEWIDGET_H

#include <QWidget>

class AxisCollection;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

// The attribute list of the "Parallel Coordinates" window: one row per axis
// in display order (check mark = enabled, an icon in the axis colour,
// "name - kind"), "Left"/"Right" buttons and a kind menu per row.
class PCoordsAttributeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PCoordsAttributeWidget(QWidget* parent = nullptr);
    void Clear();
    void SetAxisCollection(AxisCollection* axes);
    void Refresh();
    QListWidget* GetList() const { return m_List; }
    QPushButton* GetLeftButton() const { return m_Left; }
    QPushButton* GetRightButton() const { return m_Right; }
    // The kind menu of the row under a list position (null without a row);
    // tests answer it through ExecMenu.
    void ShowKindMenu(const QPoint& listPosition) { showContextMenu(listPosition); }

signals:
    void ChangeAxisType(int type, int position);
    void MoveAttLeft(int position);
    void MoveAttRight(int position);
    void EnableAtt(int position, bool enable);

protected:
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPosition);

private slots:
    void showContextMenu(QPoint pos);
    void checkBoxClicked(QListWidgetItem* item);
    void leftButton();
    void rightButton();

private:
    AxisCollection* m_Axes = nullptr;
    QPushButton* m_Left;
    QPushButton* m_Right;
    QListWidget* m_List;
};

#endif // PCOORDSATTRIBUTEWIDGET_H
