#ifndef COLUMNPAIRDIALOG_H
#define COLUMNPAIRDIALOG_H

#include "DataHandler/columnproposal.h"

#include <QDialog>

class DataSet;
class QComboBox;

// "Dead Reckoning Parameters" with a heading line and two combos that each
// list the attribute names in column order, then "Done" and "Cancel". The
// path windows ask their two columns through it.
class ColumnPairDialog : public QDialog
{
    Q_OBJECT
public:
    // The combos propose the columns that `kind` names (ColumnProposal).
    ColumnPairDialog(DataSet* dataSet, const QString& heading, const QString& firstLabel,
                     const QString& secondLabel, ColumnProposal::Kind kind, QWidget* parent = nullptr);

    // The chosen column indexes (-1 for an empty combo).
    int GetFirstAttribute() const;
    int GetSecondAttribute() const;
    QComboBox* GetFirstCombo() const { return m_First; }
    QComboBox* GetSecondCombo() const { return m_Second; }

private:
    QComboBox* m_First = nullptr;
    QComboBox* m_Second = nullptr;
};

#endif // COLUMNPAIRDIALOG_H
