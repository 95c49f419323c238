#ifndef TEMPORALLENSUSERWINDOW_H
#define TEMPORALLENSUSERWINDOW_H

#include "TemporalLens/studylabelcollection.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class ColumnWatch;
class DataSet;
class QPushButton;
class StudyLabelInstance;

// "Temporal Lens Study": a column of fifteen buttons, each opening one more
// study or scene window on the launcher's data set and its three study
// labels ("label1" black, "label2" green, "label3" red), which every window
// shares.
//
// The launcher owns what it opens: the study windows have no parent (they
// are top-level windows of their own) and are deleted with the launcher, the
// scene windows are its children. So no window outlives the data set or the
// labels it borrows once the main window deletes the launcher.
class TemporalLensUserWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TemporalLensUserWindow(DataSet* data, QWidget* parent = nullptr);
    ~TemporalLensUserWindow() override;

    DataSet* GetDataSet() const { return m_DataSet; }
    StudyLabelCollection* GetLabels() { return &m_Labels; }
    QList<QPushButton*> GetButtons() const { return m_Buttons; }
    // The windows opened so far that still exist, in the order opened.
    QList<QWidget*> GetOpenedWindows() const;
    // The windows opened from now on follow their columns through `watch`,
    // and the labels' sections move with their rows when rows come or go
    // (before any window draws them again).
    void FollowColumns(ColumnWatch* watch);

public slots:
    void openLineGraphWidget();
    void openPixelPlotWidget();
    void openPixelPlot2DWidget();
    void openRiverPlotWidget();
    void openSignalLensWidget();
    void openSmoothSignalLensWidget();
    void openPixelLensWidget();
    void openRiverLensWidget();
    void openStackZoomWidget();
    void openFocusContextWidget();
    void openZoomWidget();
    void openStackLensWidget();
    void openChronoLensWidget();
    void openZoomSceneWidget();
    void openBookmarkWidget();

private:
    using Slot = void (TemporalLensUserWindow::*)();
    void OpenWindow(Slot slot);

    DataSet* m_DataSet;
    StudyLabelCollection m_Labels;
    std::vector<std::unique_ptr<StudyLabelInstance>> m_LabelInstances;
    QList<QPushButton*> m_Buttons;
    QList<QPointer<QWidget>> m_Windows;
    QPointer<ColumnWatch> m_Watch;
};

#endif // TEMPORALLENSUSERWINDOW_H
