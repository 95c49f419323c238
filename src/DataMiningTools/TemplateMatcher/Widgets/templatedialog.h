#ifndef TEMPLATEDIALOG_H
#define TEMPLATEDIALOG_H

#include "Common/Widgets/typedspinbox.h"

#include <QDialog>
#include <QList>
#include <memory>

class CutSegment;
class DataSet;
class PatternsDataObject;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Turns the rows of one segment into a stored pattern: one template
// collection per chosen frequency factor and, under each, one template per
// checked attribute. The data set and the segment are borrowed.
class TemplateDialog : public QDialog
{
    Q_OBJECT
public:
    TemplateDialog(DataSet* data, CutSegment* selection, QWidget* parent);
    ~TemplateDialog() override;

    // The pattern Save stored, with its template collections and templates
    // and their keys; null until a store succeeded. The call hands the
    // pattern over to the caller (a second call gives null); a pattern
    // nobody asked for is freed with the dialog.
    PatternsDataObject* GetPattern();

    QList<QCheckBox*> GetAttributeBoxes() const { return m_AttributeBoxes; }

public slots:
    void addTemplate();

private:
    // Why the chosen attributes cannot be templates of the segment's rows
    // (each one that holds missing samples, how many and the first row), or
    // "" when every value is there.
    QString MissingSamplesOf(const QList<int>& attributes) const;

    DataSet* m_DataSet;
    CutSegment* m_Segment;
    std::unique_ptr<PatternsDataObject> m_Pattern;

    QLineEdit* m_NameEdit = nullptr;
    QLineEdit* m_DescriptionEdit = nullptr;
    QComboBox* m_CollectionCombo = nullptr;
    // Why the collections could not be read, or "": the pattern then has
    // no collection to go to.
    QString m_CollectionsFailure;
    QCheckBox* m_ResampleBox = nullptr;
    QCheckBox* m_SmoothBox = nullptr;
    TypedSpinBox* m_WindowSpin = nullptr;
    QList<QCheckBox*> m_AttributeBoxes;
};

#endif // TEMPLATEDIALOG_H
