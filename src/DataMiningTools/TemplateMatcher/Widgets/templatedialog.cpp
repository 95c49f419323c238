/*
 * Turns one stretch of rows into a stored pattern. The constructor lays out the inputs beside one
 * plot per attribute; addTemplate, run by the Save button, checks the inputs in turn, settles the
 * resampling ratios, builds the pattern in memory and inserts it. Only after a successful insert
 * does the pattern move into m_Pattern and the dialog accept, so GetPattern has nothing to hand
 * over before that. A refusal, a cancelled resampling form or a failed insert leaves the dialog
 * open with its inputs as they were.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"
#include "DataMiningTools/TemplateMatcher/Widgets/signalresamplingform.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <memory>

// Both pointers may be null here. Without a data set the attribute count is 0, so there are
// neither boxes nor plots; without a usable segment the plots are made but given no row range.
TemplateDialog::TemplateDialog(DataSet* data, CutSegment* selection, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
    , m_Segment(selection)
{
    setWindowTitle(tr("Template Dialog"));
    auto* layout = new QHBoxLayout(this);

    auto* form = new QWidget(this);
    // Fixed in width, so that widening the dialog gives the room to the previews, which are added
    // with stretch 1.
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* formLayout = new QFormLayout(form);
    AddFormHeading(formLayout, QStringLiteral("<h2>Add Template</h2>"), form);

    m_NameEdit = new QLineEdit(form);
    m_NameEdit->setObjectName(QStringLiteral("nameEdit"));
    formLayout->addRow(tr("Name "), m_NameEdit);
    m_DescriptionEdit = new QLineEdit(form);
    m_DescriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    formLayout->addRow(tr("Description "), m_DescriptionEdit);

    m_CollectionCombo = new QComboBox(form);
    m_CollectionCombo->setObjectName(QStringLiteral("collectionCombo"));
    // The unique_ptr frees the list but not the objects in it, hence qDeleteAll once names and IDs
    // are in the combo. A null list means the read failed; an empty one is a successful read that
    // found nothing.
    std::unique_ptr<QList<CollectionsDataObject*>> collections(CollectionsDataObject::GetAllCollections());
    if (collections) {
        for (CollectionsDataObject* c : *collections)
            m_CollectionCombo->addItem(c->GetName(), c->GetID());
        qDeleteAll(*collections);
    } else {
        // The collections are read just this once, so addTemplate refuses each save while this
        // text is set, for as long as the dialog lives.
        m_CollectionsFailure = PatternDatabaseError::ReadFailure();
        m_CollectionCombo->setEnabled(false);
        ShowPatternReadFailure(this);
    }
    formLayout->addRow(tr("Collection "), m_CollectionCombo);

    m_ResampleBox = new QCheckBox(form);
    m_ResampleBox->setObjectName(QStringLiteral("resampleBox"));
    m_ResampleBox->setChecked(true);
    formLayout->addRow(tr("Resample "), m_ResampleBox);
    m_SmoothBox = new QCheckBox(form);
    m_SmoothBox->setObjectName(QStringLiteral("smoothBox"));
    formLayout->addRow(tr("Smooth "), m_SmoothBox);
    m_WindowSpin = new TypedSpinBox(form);
    m_WindowSpin->setObjectName(QStringLiteral("windowSpin"));
    m_WindowSpin->setRange(0, 99);
    m_WindowSpin->setValue(8);
    // toggled fires only on a change, so the state that matches the unchecked smooth box has to be
    // set by hand.
    m_WindowSpin->setEnabled(false);
    formLayout->addRow(tr("Window Size "), m_WindowSpin);
    connect(m_SmoothBox, &QCheckBox::toggled, m_WindowSpin, &QSpinBox::setEnabled);

    auto* attributes = new QGroupBox(form);
    auto* attributesLayout = new QVBoxLayout(attributes);
    auto* attributesScroll = new QScrollArea(attributes);
    attributesScroll->setWidgetResizable(true);
    auto* boxes = new QWidget(attributesScroll);
    auto* boxesLayout = new QVBoxLayout(boxes);
    const int attributeCount = m_DataSet ? m_DataSet->GetAttributeCount() : 0;
    for (int a = 0; a < attributeCount; ++a) {
        auto* box = new QCheckBox(m_DataSet->GetAttributeName(a), boxes);
        boxesLayout->addWidget(box);
        // A box's place in this list is its attribute index, and addTemplate relies on that.
        // Leaving an attribute out or sorting the boxes would store the wrong columns.
        m_AttributeBoxes.append(box);
    }
    boxesLayout->addStretch();
    attributesScroll->setWidget(boxes);
    attributesLayout->addWidget(attributesScroll);
    formLayout->addRow(tr("Attributes"), attributes);

    auto* buttons = new QDialogButtonBox(form);
    QPushButton* save = buttons->addButton(tr("Save"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveButton"));
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Save runs addTemplate and not accept, so that a refused or failed save does not close the
    // dialog.
    connect(save, &QPushButton::clicked, this, &TemplateDialog::addTemplate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    formLayout->addRow(buttons);
    layout->addWidget(form);

    // Previews of every attribute over the segment's rows, checked or not.
    auto* previewScroll = new QScrollArea(this);
    previewScroll->setWidgetResizable(true);
    auto* previews = new QWidget(previewScroll);
    auto* previewLayout = new QVBoxLayout(previews);
    // The end is exclusive and may equal the item count: with 100 rows, 90..100 is valid, while
    // 100..100 is empty and gets no range.
    const bool rowsValid = m_DataSet && m_Segment && m_Segment->GetStart() >= 0
        && m_Segment->GetEnd() <= m_DataSet->GetItemCount() && m_Segment->GetStart() < m_Segment->GetEnd();
    for (int a = 0; a < attributeCount; ++a) {
        auto* plot = new LinePlotWidget(a, previews);
        plot->setObjectName(QStringLiteral("preview%1").arg(a));
        plot->setMinimumSize(250, 300);
        plot->SetDataSet(m_DataSet);
        if (rowsValid)
            plot->SetDataRange(m_Segment->GetStart(), m_Segment->GetEnd());
        previewLayout->addWidget(plot);
    }
    previewScroll->setWidget(previews);
    // Wide enough for a preview beside the scroll bar, so only the column scrolls.
    previewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewScroll->setMinimumWidth(300);
    layout->addWidget(previewScroll, 1);
    resize(800, 640);
}

// Defined here and not in the header, because deleting the unique_ptr's PatternsDataObject needs
// the complete type, which the header only forward-declares.
TemplateDialog::~TemplateDialog() = default;

PatternsDataObject* TemplateDialog::GetPattern()
{
    return m_Pattern.release();
}

// Needs a segment whose rows lie in the data set, since neither pointer is tested here;
// addTemplate checks both the segment and its range before the call.
QString TemplateDialog::MissingSamplesOf(const QList<int>& attributes) const
{
    const int from = m_Segment->GetStart();
    QStringList found;
    for (int a : attributes) {
        // Positions count from the start of the segment, so from is added back below: a segment
        // starting at 10 with its first gap at position 4 is reported as row 10 + 4 + 1 = 15.
        const MissingSamples missing(m_DataSet, a, from, m_Segment->GetEnd());
        if (!missing.Any())
            continue;
        // Rows as the labelling strip numbers them, from 1.
        const qint64 first = from + missing.Positions().front() + 1;
        found.append(missing.Count() == 1 ? tr("\"%1\" 1, on row %2").arg(m_DataSet->GetAttributeName(a)).arg(first)
                                          : tr("\"%1\" %2, the first on row %3")
                                                .arg(m_DataSet->GetAttributeName(a))
                                                .arg(missing.Count())
                                                .arg(first));
    }
    if (found.isEmpty())
        return QString();
    return tr("Error: The selection holds missing samples, and a template is made of values that are there: %1. "
              "Select a stretch without them, or leave those attributes out.")
        .arg(found.join(QStringLiteral("; ")));
}

// Nothing built here is stored before InsertPattern, so the returns ahead of it have nothing to
// undo.
void TemplateDialog::addTemplate()
{
    // Runs before the window size is read further down, so a refusal ends the save with no value
    // taken from the boxes.
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    // Trimmed first, so a name made of blanks counts as empty and the stored name has no outer
    // spaces.
    const QString name = m_NameEdit->text().trimmed();
    if (name.isEmpty()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error: No name entered."));
        return;
    }
    // Without this test the empty combo would send the pattern to collection ID 0 below.
    if (!m_CollectionsFailure.isEmpty()) {
        ErrorReporter::ShowAlways(this, QStringLiteral("Pattern database"), m_CollectionsFailure);
        return;
    }
    QList<int> chosen;
    for (int a = 0; a < m_AttributeBoxes.size(); ++a) {
        if (m_AttributeBoxes.at(a)->isChecked())
            chosen.append(a);
    }
    // Also covers a missing data set: it yields no boxes, so nothing can be chosen, and the code
    // from here on may use m_DataSet without a test.
    if (chosen.isEmpty()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error: No data attributes selected."));
        return;
    }
    // Rows handed in by an opener are read only when they lie in the data set.
    if (!m_Segment || m_Segment->GetStart() < 0 || m_Segment->GetEnd() > m_DataSet->GetItemCount()
        || m_Segment->GetEnd() - m_Segment->GetStart() < 1) {
        ErrorReporter::Show(this, tr("Error - Invalid Selection"),
                            tr("Invalid selection made. Please make a valid selection on the time-series graph."));
        return;
    }

    // A template is made of values that are there: a stretch that holds a
    // missing sample in a chosen attribute is refused before anything is
    // asked or stored, never stored as a pattern that finds nothing.
    const QString missing = MissingSamplesOf(chosen);
    if (!missing.isEmpty()) {
        ErrorReporter::Show(this, tr("Error - Missing Samples"), missing);
        return;
    }

    QList<QPair<int, int>> frequencies;
    if (m_ResampleBox->isChecked()) {
        SignalResamplingForm resampling(this);
        // Cancelling the resampling form ends only this save; the template dialog stays open.
        if (ModalSeam::Exec(&resampling) != QDialog::Accepted)
            return;
        frequencies = resampling.GetFrequencies();
    } else {
        // The single ratio 1:1 gives one collection with factor 1, so the loop below needs no
        // separate path for templates that are not resampled.
        frequencies.append(qMakePair(1, 1));
    }

    auto pattern = std::make_unique<PatternsDataObject>();
    // A failed read was ruled out above, so an empty combo means that there were no collections to
    // list; the ID is then 0.
    pattern->SetCollectionID(m_CollectionCombo->count() > 0 ? m_CollectionCombo->currentData().toInt() : 0);
    pattern->SetName(name);
    pattern->SetDescription(m_DescriptionEdit->text().trimmed());

    const int window = m_WindowSpin->value();
    // A window of 0 or 1 counts as no smoothing even when the box is checked.
    const bool smooth = m_SmoothBox->isChecked() && window > 1;
    for (const QPair<int, int>& pair : frequencies) {
        auto* collection = new SignalTemplateCollectionDataObject();
        // Divided as float and then widened, so 1:3 becomes about 0.33333334 and not the double
        // 0.33333333333. A factor divided in double may therefore not compare equal to it.
        // Dividing the ints directly would give 0.
        collection->SetFrequencyFactor(static_cast<double>(static_cast<float>(pair.first) / static_cast<float>(pair.second)));
        pattern->AddSignalCollection(collection);
        // Every factor starts again from the data set, so all collections
        // are resampled from the same values.
        for (int a : chosen) {
            SignalTemplateDataObject extracted;
            extracted.SetSignal(m_DataSet, a, m_Segment->GetStart(), m_Segment->GetEnd());
            extracted.SetAttributeName(m_DataSet->GetAttributeName(a));
            if (smooth)
                extracted.SmoothSignal(window);
            // The statistics come after the smoothing, so that they describe the values the
            // resampled copy is made from; computed earlier they would describe the raw rows.
            extracted.ComputeMean();
            extracted.ComputeStandardDeviation();
            collection->AddSignal(extracted.GetResampledCopy(pair.first, pair.second));
        }
    }

    // Cleared first, so that the text shown on failure belongs to this insert and not to an
    // earlier database call.
    PatternDatabaseError::Clear();
    if (pattern->InsertPattern(true) == -1) {
        // Nothing of the pattern is stored (one transaction); the dialog
        // stays open so the user can try again or cancel.
        ErrorReporter::Show(this, tr("Error storing pattern"),
                            tr("Error: The pattern could not be stored in the database: %1")
                                .arg(PatternDatabaseError::Last()));
        // The local pattern is freed on this return; another Save builds a new one from the inputs
        // as they then stand.
        return;
    }
    ModalSeam::Information(this, tr("Pattern Added"), tr("Pattern succesfully uploaded to database"), QMessageBox::Ok);

    // Must come before accept, which ends the dialog and lets the caller ask for the pattern.
    m_Pattern = std::move(pattern);
    accept();
}
