#ifndef PITCHROLLDIALOG_H
#define PITCHROLLDIALOG_H

#include "Common/Widgets/exactspinbox.h"
#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// The acceleration (and, for the dead-reckoning pages, compass) columns of a
// pitch and roll computation, with a smoothing rate. Columns named like the
// dead-reckoning wizard's corrected axes are chosen in advance.
class PitchRollDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    PitchRollDialog(DataSet* data, bool withCompass, QWidget* parent);

    int GetXAccIndex() const;
    int GetYAccIndex() const;
    int GetZAccIndex() const;
    // Meaningful only with the compass rows; -1 without them.
    int GetXCompIndex() const;
    int GetYCompIndex() const;
    int GetZCompIndex() const;
    double GetSmoothingRate() const;

private:
    QComboBox* m_XAccCombo;
    QComboBox* m_YAccCombo;
    QComboBox* m_ZAccCombo;
    QComboBox* m_XCompCombo = nullptr;
    QComboBox* m_YCompCombo = nullptr;
    QComboBox* m_ZCompCombo = nullptr;
    ExactSpinBox* m_SmoothingSpin;
};

#endif // PITCHROLLDIALOG_H
