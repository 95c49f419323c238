#ifndef HEADINGADVANCEDDIALOG_H
#define HEADINGADVANCEDDIALOG_H

#include <QDialog>

class DataSet;
class HeadYawCollection;
class QLabel;
class QLineEdit;
class QPushButton;

// "Heading Advanced Options": shows and edits the per-axis compass minimum
// and maximum of the head yaw calibration. It opens with the extremes of the
// collection's compass columns over the flat range (x, y) and the side range
// (z, y) of the calibration; "Automate Extraction" finds flat and side
// stretches from the pitch and roll of columns chosen in a pitch/roll dialog
// and shows their extremes (one pass over the rows, under a progress
// dialog); "Save" stores the six fields, each read whole (TypedNumber, a
// point or a comma before the decimals), in the calibration and closes, or
// refuses a field that does not read with the reason and stores nothing. An
// axis that no row measured shows 0, and the dialog says so below the fields.
class HeadingAdvancedDialog : public QDialog
{
    Q_OBJECT
public:
    HeadingAdvancedDialog(DataSet* data, HeadYawCollection* collection, QWidget* parent = nullptr);

    // 0 Min X, 1 Min Y, 2 Min Z, 3 Max X, 4 Max Y, 5 Max Z.
    QLineEdit* GetField(int index) const { return m_Fields[index]; }
    QPushButton* GetAutomateButton() const { return m_Automate; }
    QLabel* GetNoteLabel() const { return m_Note; }

public slots:
    void saveSettings();
    void automateMinMax();

private:
    void ShowExtremes(const double minimum[3], const double maximum[3], const bool found[3]);

    DataSet* m_DataSet;
    HeadYawCollection* m_Collection;
    QLineEdit* m_Fields[6] = {};
    QPushButton* m_Automate = nullptr;
    QLabel* m_Note = nullptr;
};

#endif // HEADINGADVANCEDDIALOG_H
