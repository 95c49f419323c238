#ifndef LABELWIDGETHELPER_H
#define LABELWIDGETHELPER_H

class StudyLabelCollection;

// What every view that labels a range with a study label keeps: the range
// about to be labelled (filled from the selection when the "Label Section"
// menu opens; -1 = none) and the study labels the menu offers.
class LabelWidgetHelper
{
public:
    explicit LabelWidgetHelper(StudyLabelCollection* labels)
        : m_HelperLabels(labels)
    {
    }

    int GetSectionFrom() const { return m_SectionFrom; }
    int GetSectionTo() const { return m_SectionTo; }

protected:
    int m_SectionFrom = -1;
    int m_SectionTo = -1;
    StudyLabelCollection* m_HelperLabels;
};

#endif // LABELWIDGETHELPER_H
