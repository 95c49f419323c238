#ifndef KMLEXPORTDIALOG_H
#define KMLEXPORTDIALOG_H

#include "Common/Widgets/typedspinbox.h"

#include <QDialog>

class DataSet;
class QComboBox;
class QLineEdit;
class QPushButton;

// "KML Export Dialog": the file, the latitude and longitude columns and the
// step between exported rows of a KML export of the data set's rows.
// Computes nothing; the caller reads the getters after Accepted
// ("Compute"). The file field is filled only through "..." (a cancelled
// file dialog empties it). The step is at least 1.
class KMLExportDialog : public QDialog
{
    Q_OBJECT
public:
    KMLExportDialog(DataSet* dataSet, QWidget* parent = nullptr);

    QString GetFilePath() const;
    // Column indices; -1 for an empty combo.
    int GetLatitudeAttribute() const;
    int GetLongitudeAttribute() const;
    int GetSamplingRate() const;

    QLineEdit* GetFileEdit() const { return m_File; }
    QPushButton* GetBrowseButton() const { return m_Browse; }
    QComboBox* GetLatitudeCombo() const { return m_Latitude; }
    QComboBox* GetLongitudeCombo() const { return m_Longitude; }
    TypedSpinBox* GetSamplingRateBox() const { return m_SamplingRate; }

public slots:
    void exportFile();

private:
    DataSet* m_DataSet;
    QLineEdit* m_File = nullptr;
    QPushButton* m_Browse = nullptr;
    QComboBox* m_Latitude = nullptr;
    QComboBox* m_Longitude = nullptr;
    TypedSpinBox* m_SamplingRate = nullptr;
};

#endif // KMLEXPORTDIALOG_H
