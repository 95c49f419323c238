#ifndef STUDYTESTSUPPORT_H
#define STUDYTESTSUPPORT_H

#include "Common/modalseam.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"

#include <QSpinBox>

// The launcher's three study labels, for windows made without it.
struct StudyLabels
{
    StudyLabelInstance one{Qt::black, "label1"};
    StudyLabelInstance two{Qt::green, "label2"};
    StudyLabelInstance three{Qt::red, "label3"};
    StudyLabelCollection collection;
    StudyLabels()
    {
        collection.AddLabel(&one);
        collection.AddLabel(&two);
        collection.AddLabel(&three);
    }
};

// Answers the next "Size" dialog with width by height.
inline void PushSize(int width, int height)
{
    ModalSeam::PushDialogHandler([width, height](QDialog* dialog) {
        auto* size = qobject_cast<SizeDialog*>(dialog);
        if (!size)
            return int(QDialog::Rejected);
        size->m_WidthSpinBox->setValue(width);
        size->m_HeightSpinBox->setValue(height);
        return int(QDialog::Accepted);
    });
}

#endif // STUDYTESTSUPPORT_H
