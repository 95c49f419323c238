#ifndef TEMPORALRIVERVISUALISER_H
#define TEMPORALRIVERVISUALISER_H

#include "Visualizers/Utilities/Widgets/cachedpicturewidget.h"

#include <QImage>

class DataChanges;
class DataSet;

// A density picture of one attribute: each pixel column a time bin, each
// pixel row a value band (the lowest values at the top), a pixel lit in the
// rainbow colour of its scaled count where any row falls. The picture is
// made once per computation, line by line, and painted whole.
class TemporalRiverVisualiser : public CachedPictureWidget
{
    Q_OBJECT
public:
    explicit TemporalRiverVisualiser(QWidget* parent = nullptr);
    ~TemporalRiverVisualiser() override;

    int GetDataAttribute() const { return m_Attribute; }
    int GetXBinSize() const { return m_XBinSize; }
    int GetXSize() const { return m_XSize; }
    int GetYSize() const { return m_YSize; }
    double* const* GetGrid() const { return m_Grid; }
    const QImage& GetPicture() const { return m_Picture; }
    void computeBin();
    // The data set changed (values, rows, ranges): the picture anew.
    void FollowData(const DataChanges& changes);

public slots:
    void SetDataAttribute(int attr);
    void SetDataSet(DataSet* dataSet);
    void SetLeftPlotPadding(int padding);
    // Stored and recomputed; the picture keeps one column per pixel and one
    // band per pixel row.
    void SetXBinSize(int binSize);
    void SetYBinSize(int binSize);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // computeBin and a repaint.
    void BuildPicture() override;

private:
    void ReleaseGrid();

    DataSet* m_DataSet = nullptr;
    int m_Attribute = 0;
    int m_LeftPadding = 0;
    int m_XBinSize = 1;
    int m_YBinSize = 1;
    double** m_Grid = nullptr;
    int m_XSize = 0;
    int m_YSize = 0;
    QImage m_Picture;
};

#endif // TEMPORALRIVERVISUALISER_H
