#ifndef MOTIFINSTANCEPUSHBUTTON_H
#define MOTIFINSTANCEPUSHBUTTON_H

#include <QPushButton>

class MotifInstance;

// A button of a motif row: it carries the row's motif and plot and says
// triggered(itself) when clicked, so one window slot serves every row.
class MotifInstancePushButton : public QPushButton
{
    Q_OBJECT
public:
    MotifInstancePushButton(const QString& text, MotifInstance* motif, QObject* plot);

    MotifInstance* GetMotif() const { return m_Motif; }
    QObject* GetPlot() const { return m_Plot; }

signals:
    void triggered(QObject* button);

public slots:
    void buttonClicked();

private:
    MotifInstance* m_Motif;
    QObject* m_Plot;
};

#endif // MOTIFINSTANCEPUSHBUTTON_H
