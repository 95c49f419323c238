#ifndef COMPASSMATRIXDIALOG_H
#define COMPASSMATRIXDIALOG_H

#include <QDialog>

class CompassMatrix;
class QLineEdit;

// "Import Compass Matrix": the twelve numbers of a compass correction, the
// bias B and the matrix A, to check or type. Each field is read whole
// (TypedNumber, a point or a comma before the decimals): "Accept" refuses an
// empty field or text that is no number with the reason and keeps the
// dialog open.
class CompassMatrixDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CompassMatrixDialog(QWidget* parent = nullptr);

    // The twelve values of a CompassMatrix, in record order.
    void SetCompassMatrix(const double* values);
    // A new record from the fields (NaN where a field does not read); the
    // caller owns it.
    CompassMatrix* GetCompassMatrix() const;
    // Field i in record order (0 to 2 the bias, 3 to 11 the matrix rows).
    QLineEdit* GetField(int i) const { return m_Fields[i]; }

    // The twelve fields of a correction in record order, read whole into
    // values (NaN where one does not read); false with the first field's
    // refusal. Shared with the page that takes a typed correction.
    static bool ReadFields(QLineEdit* const fields[12], double values[12], QString* refusal);

public slots:
    void accept() override;

private:
    QLineEdit* m_Fields[12] = {};
};

#endif // COMPASSMATRIXDIALOG_H
