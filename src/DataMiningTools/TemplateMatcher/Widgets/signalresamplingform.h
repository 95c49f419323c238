#ifndef SIGNALRESAMPLINGFORM_H
#define SIGNALRESAMPLINGFORM_H

#include <QDialog>
#include <QList>
#include <QPair>

class QLineEdit;
class QListWidget;

// Collects the up/down factor pairs a new pattern is stored at, one template
// collection per pair. The list starts with 1/1; rows cannot be removed.
class SignalResamplingForm : public QDialog
{
    Q_OBJECT
public:
    // Factors are whole numbers in this range: larger ones would blow a
    // template up beyond any use (and beyond memory), zero divides.
    static constexpr int kMinFactor = 1;
    static constexpr int kMaxFactor = 32;

    explicit SignalResamplingForm(QWidget* parent);

    // (up, down) of every row, in row order.
    QList<QPair<int, int>> GetFrequencies() const;

    QLineEdit* GetUpEdit() const { return m_UpEdit; }
    QLineEdit* GetDownEdit() const { return m_DownEdit; }
    QListWidget* GetList() const { return m_List; }

public slots:
    void addFrequency();

private:
    QLineEdit* m_UpEdit = nullptr;
    QLineEdit* m_DownEdit = nullptr;
    QListWidget* m_List = nullptr;
};

#endif // SIGNALRESAMPLINGFORM_H
