#ifndef VIEWPATTERNFORM_H
#define VIEWPATTERNFORM_H

#include <QDialog>

class PatternsDataObject;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// Shows one stored pattern: its template collections by frequency factor and
// the templates of the collection last activated by attribute name; plots a
// template and deletes template collections and templates. Name and
// description are shown only: "Save" writes nothing.
class ViewPatternForm : public QDialog
{
    Q_OBJECT
public:
    explicit ViewPatternForm(QWidget* parent);

    // Shows p (borrowed; may be null, which shows nothing).
    void SetPattern(PatternsDataObject* p);

    QListWidget* GetTemplateList() const { return m_TemplateList; }
    QListWidget* GetSignalList() const { return m_SignalList; }

public slots:
    void populateTemplateList();
    void populateSignalList(QListWidgetItem* item);
    void deleteTemplate();
    void resampleTempate();
    void viewSignal();
    void deleteSignal();
    void save();
    void cancel();

private:
    PatternsDataObject* m_Pattern = nullptr;
    QLineEdit* m_NameEdit = nullptr;
    QLineEdit* m_DescriptionEdit = nullptr;
    QListWidget* m_TemplateList = nullptr;
    QListWidget* m_SignalList = nullptr;
};

#endif // VIEWPATTERNFORM_H
