#ifndef SIZEDIALOG_H
#define SIZEDIALOG_H

#include "Common/Widgets/typedspinbox.h"

#include <QDialog>

// The "Size" dialog asked before every drawing is exported: a width and a
// height, each 0 to 6000. The caller reads both spin boxes once exec()
// accepted.
class SizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SizeDialog(QWidget* parent = nullptr);
    // Starts both spin boxes at a size (the view's own), so that "Ok"
    // at once exports what the user sees; kept within 0 to 6000.
    void ProposeSize(const QSize& size);

    TypedSpinBox* m_WidthSpinBox = nullptr;
    TypedSpinBox* m_HeightSpinBox = nullptr;

private:
    void CreateLayout();
};

#endif // SIZEDIALOG_H
