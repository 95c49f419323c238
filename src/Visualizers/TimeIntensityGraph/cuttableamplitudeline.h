#ifndef CUTTABLEAMPLITUDELINE_H
#define CUTTABLEAMPLITUDELINE_H

#include "amplitudeline.h"

class CutCollection;

// The line of the labelling strip: always laid out over all rows of the
// data set, whatever row range the tile being painted asks for, so that
// consecutive tiles join up.
class CuttableAmplitudeLine : public AmplitudeLine
{
public:
    explicit CuttableAmplitudeLine(int attributeID);

    void PaintDataSet(QPainter& painter) override;
    // Draws the collapsed layout: labelled segments squeezed to a short
    // coloured block, every other segment row by row.
    void PaintCollapsed(QPainter& painter);

    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    void SetShowLabeledData(bool show) { m_ShowLabeledData = show; }
    bool GetShowLabeledData() const { return m_ShowLabeledData; }

    // Display samples a labelled segment of the given length takes in the
    // collapsed layout.
    static int CollapsedLength(int length);

private:
    CutCollection* m_CutCollection = nullptr;
    bool m_ShowLabeledData = false;
};

#endif // CUTTABLEAMPLITUDELINE_H
