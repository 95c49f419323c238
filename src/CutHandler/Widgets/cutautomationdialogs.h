#ifndef CUTAUTOMATIONDIALOGS_H
#define CUTAUTOMATIONDIALOGS_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutautomation.h"

#include <QDialog>

class DataSet;
class QComboBox;
class QFormLayout;
class QSlider;

// The parameter dialogs of the automatic cut methods. Each is a form with a
// heading, its rows and "Compute" (accept) / "Cancel" (reject). Every size,
// window and step starts at 1 at least, so no request can loop without
// advancing.

class PeriodicCutDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultCutSize = 400;
    explicit PeriodicCutDialog(QWidget* parent = nullptr);
    int GetCutSize() const;
    TypedSpinBox* GetSizeBox() const { return m_Size; }
    QSlider* GetSlider() const { return m_Slider; }

private:
    TypedSpinBox* m_Size = nullptr;
    QSlider* m_Slider = nullptr;
};

class MinimaMaximaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MinimaMaximaDialog(DataSet* data, QWidget* parent = nullptr);
    int GetAttribute() const;
    double GetPersistence() const;
    QComboBox* GetAttributeBox() const { return m_Attribute; }
    ExactSpinBox* GetPersistenceBox() const { return m_Persistence; }
    // The threshold proposed for an attribute: half its range, to two
    // decimals (at least 0.01; 0 for a constant or missing attribute).
    static double DefaultPersistence(DataSet* data, int attribute);

private:
    QComboBox* m_Attribute = nullptr;
    ExactSpinBox* m_Persistence = nullptr;
    bool m_PersistenceEdited = false;
};

class PipCutDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultPartitions = 10;
    explicit PipCutDialog(DataSet* data, QWidget* parent = nullptr);
    int GetAttribute() const;
    int GetDistanceMeasure() const;
    int GetStoppingParameter() const;
    double GetMinimumDistance() const;
    int GetPartitions() const;
    QComboBox* GetAttributeBox() const { return m_Attribute; }
    QComboBox* GetMeasureBox() const { return m_Measure; }
    QComboBox* GetStopBox() const { return m_Stop; }
    ExactSpinBox* GetDistanceBox() const { return m_Distance; }
    TypedSpinBox* GetPartitionsBox() const { return m_Partitions; }

private:
    QComboBox* m_Attribute = nullptr;
    QComboBox* m_Measure = nullptr;
    QComboBox* m_Stop = nullptr;
    ExactSpinBox* m_Distance = nullptr;
    TypedSpinBox* m_Partitions = nullptr;
};

class LocalVarianceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LocalVarianceDialog(DataSet* data, QWidget* parent = nullptr);
    void GetAttributes(int attributes[3]) const;
    int GetSmoothingWindow() const;
    int GetSmoothingStep() const;
    int GetVarianceWindow() const;
    double GetThreshold() const;
    QComboBox* GetAttributeBox(int axis) const { return m_Axes[axis]; }
    TypedSpinBox* GetSmoothingBox() const { return m_Smoothing; }
    TypedSpinBox* GetStepBox() const { return m_Step; }
    TypedSpinBox* GetVarianceBox() const { return m_Variance; }
    ExactSpinBox* GetThresholdBox() const { return m_Threshold; }

private:
    QComboBox* m_Axes[3] = {nullptr, nullptr, nullptr};
    TypedSpinBox* m_Smoothing = nullptr;
    TypedSpinBox* m_Step = nullptr;
    TypedSpinBox* m_Variance = nullptr;
    ExactSpinBox* m_Threshold = nullptr;
};

// The automatic cuts as the "Automatic Cuts" menu runs them: each method
// first asks for its parameters in its dialog above (the parent is the
// dialogs' parent), then runs the engine's form with them. A subclass in the
// UI library, so that engine code, which sees only CutAutomation, can
// neither compile nor link a call that opens a dialog.
class CutAutomationDialogs : public CutAutomation
{
public:
    using CutAutomation::GenerateMinimaMaximaCuts;
    using CutAutomation::GeneratePeriodicCuts;
    using CutAutomation::GeneratePIPCuts;
    using CutAutomation::GenerateSharpTransitionCuts;

    // The method of the id under a progress dialog. False for an unknown id,
    // and without a data set or cut collection (with an error text).
    bool GenerateCuts(int id, QWidget* parent = nullptr);
    bool GeneratePIPCuts(QWidget* parent = nullptr);
    bool GeneratePeriodicCuts(QWidget* parent = nullptr);
    bool GenerateSharpTransitionCuts(QWidget* parent = nullptr);
    bool GenerateMinimaMaximaCuts(QWidget* parent = nullptr);
    // Whether the last request ended at its parameter dialog's Cancel (also
    // WasCancelled()), before anything ran: a run the user stopped while
    // it measured is WasCancelled() alone.
    bool WasCancelledAtDialog() const { return m_CancelledAtDialog; }

private:
    bool GenerateCutsWithDialog(int id, QWidget* parent);
    // The parameter dialog was cancelled: a success without cuts.
    bool CancelAtDialog();

    bool m_CancelledAtDialog = false;
};

#endif // CUTAUTOMATIONDIALOGS_H
