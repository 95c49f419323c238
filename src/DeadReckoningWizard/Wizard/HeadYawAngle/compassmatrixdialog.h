#ifndef COMPASSMATRIXDIALOG_H
#define COMPASSMATRIXDIALOG_H

#include <QDialog>

class CompassMatrix;
class QLineEdit;

// "Import Compass Matrix": the twelve numbers of a compass correction, the
// bias B and the matrix A, to check or type. Fields are read with
// QString::toDouble; an empty field or text that is no number reads as 0.
class CompassMatrixDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CompassMatrixDialog(QWidget* parent = nullptr);

    // The twelve values of a CompassMatrix, in record order.
    void SetCompassMatrix(const double* values);
    // A new record from the fields; the caller owns it.
    CompassMatrix* GetCompassMatrix() const;
    // Field i in record order (0 to 2 the bias, 3 to 11 the matrix rows).
    QLineEdit* GetField(int i) const { return m_Fields[i]; }

private:
    QLineEdit* m_Fields[12] = {};
};

#endif // COMPASSMATRIXDIALOG_H
