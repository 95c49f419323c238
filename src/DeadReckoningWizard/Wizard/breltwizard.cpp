#include "breltwizard.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/workinprogress.h"
#include "DataHandler/dataset.h"
#include "DataHandler/headanglecollection.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"
#include "DeadReckoningWizard/Wizard/welcomewizardpage.h"
#include "DeadReckoningWizard/deadreckoningparams.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A page body that scrolls up and down only: it asks for the width its
// content needs (and room for the scroll bar), whatever the content grows
// to once the page fills its lists, and for no more than a screen's share
// of height.
class PageBodyScroll : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override
    {
        return QSize(ContentWidth(widget() ? widget()->minimumSizeHint().width() : 0),
                     QScrollArea::minimumSizeHint().height());
    }
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return QSize(ContentWidth(content.width()), std::min(content.height(), kPageBodyHeight));
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(object, event);
    }

public:
    // What a page may ask for on a screen 800 pixels high, below the
    // wizard's title and above its buttons.
    static constexpr int kPageBodyHeight = 520;

private:
    int ContentWidth(int content) const { return content + verticalScrollBar()->sizeHint().width(); }
};

} // namespace

BreltWizard::BreltWizard(DataSet* data, LabelCollection* labels, QWidget* parent)
    : QWizard(parent)
    , m_LabelCollection(labels)
    , m_DataSet(data)
{
    setWindowTitle(tr("DR Wizard"));
    // No Back button: a step's columns are written when it is left forwards.
    setButtonLayout({QWizard::Stretch, QWizard::NextButton, QWizard::CancelButton, QWizard::FinishButton});
    CreatePages();
    if (m_DataSet)
        m_SeenRevision = m_DataSet->GetRevision();
    connect(this, &QWizard::currentIdChanged, this, &BreltWizard::checkColumns);
    connect(this, &QDialog::finished, this, &BreltWizard::checkColumns);
}

BreltWizard::~BreltWizard()
{
    // Ended without Cancel: what the run wrote stays. No run starts when
    // removing the current page below enters the start page again.
    EndRun(false);
    m_Ending = true;
    // The pages borrow the shared state: they go first.
    blockSignals(true);
    const QList<int> ids = pageIds();
    for (int id : ids) {
        QWizardPage* p = page(id);
        removePage(id);
        delete p;
    }
    delete m_LoggerDataSet;
    delete m_GpsDataSet;
    delete m_Params;
    delete m_HeadAngleCollection;
    delete m_HeadYawCollection;
    delete m_VisitedPageStack;
    delete m_StepQueue;
}

void BreltWizard::StartOnWelcomePage()
{
    // A plain page: it takes nothing off the step queue, and its successor
    // is the next registered id, the analysis steps page (id 1 is not
    // registered).
    if (!page(kWelcomePageId))
        setPage(kWelcomePageId, new WelcomeWizardPage(this));
    setStartId(kWelcomePageId);
}

void BreltWizard::CreatePages()
{
    m_Params = new DeadReckoningParams();
    m_VisitedPageStack = new QVector<int>();
    m_StepQueue = new QList<int>();
    m_Navigation = new NavigationWidget(this);
    setSideWidget(m_Navigation);
    CreateDRWizardPages(*this);
    // A page's body scrolls inside the page: the wizard then fits a small
    // screen (800 pixels high) with its buttons, whatever a page holds.
    const QList<int> ids = pageIds();
    for (int id : ids)
        ScrollPageBody(page(id));
}

void BreltWizard::ScrollPageBody(QWizardPage* page)
{
    QLayout* body = page ? page->layout() : nullptr;
    if (!body)
        return;
    FitButtons(page);
    // A page that fits keeps its layout as it is.
    if (page->minimumSizeHint().height() <= PageBodyScroll::kPageBodyHeight)
        return;
    auto* inner = new QWidget;
    // Takes the layout off the page, with the widgets it manages.
    inner->setLayout(body);
    auto* scroll = new PageBodyScroll(page);
    scroll->setObjectName(QStringLiteral("pageBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void BreltWizard::FitButtons(QWizardPage* page)
{
    // A button narrower than its text would cut it.
    const QList<QPushButton*> buttons = page->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        const int needed = button->sizeHint().width();
        if (button->maximumWidth() < needed)
            button->setMaximumWidth(needed);
    }
}

void BreltWizard::SetCutCollection(CutCollection* cuts)
{
    m_CutCollection = cuts;
    if (m_Record)
        m_Record->SetCutCollection(cuts);
}

void BreltWizard::initializePage(int id)
{
    // The start page is entered forwards only when a run starts.
    if (id == startId())
        BeginRun();
    if (m_Record)
        m_Record->Activate();
    QWizard::initializePage(id);
}

bool BreltWizard::validateCurrentPage()
{
    // A page writes its columns on Next: into this wizard's run, whichever
    // other wizard on the data set was used last.
    if (m_Record)
        m_Record->Activate();
    return QWizard::validateCurrentPage();
}

void BreltWizard::changeEvent(QEvent* event)
{
    // The dialogs a page opens write while their wizard is the one in use.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_Record)
        m_Record->Activate();
    QWizard::changeEvent(event);
}

void BreltWizard::done(int result)
{
    // Taking the run back removes and rewrites columns, which the data set
    // keeps while work reads it (a brush, a cut, a save): the wizard stays
    // open, says which work runs, and Cancel works once it has returned.
    const QString reading = m_Record && result == QDialog::Rejected ? m_Record->KeptBy() : QString();
    if (!reading.isEmpty()) {
        ErrorReporter::Show(this, WorkInProgress::BusyTitle(),
                            WorkInProgress::BusyText(tr("Cancel (DR Wizard)"), reading));
        return;
    }
    // Before the dialog reports its end, so that the main window follows
    // the columns as they are left.
    const QStringList kept = EndRun(result == QDialog::Rejected);
    QWizard::done(result);
    // Once the pages are hidden: none of them draws rows that went.
    if (!kept.isEmpty())
        ModalSeam::Warning(this, tr("DR Wizard"),
                           tr("Cancel took back what this run of the wizard wrote, except:") + QLatin1Char('\n')
                               + kept.join(QLatin1Char('\n')));
}

void BreltWizard::BeginRun()
{
    EndRun(false);
    if (!m_DataSet || m_Ending)
        return;
    m_Record = std::make_unique<DRRunRecord>(m_DataSet, m_CutCollection);
    m_Record->SetAsker([this](const DRRunRecord::Question& question) {
        const QMessageBox::StandardButton answer =
            ModalSeam::Question(this, tr("Replace Columns"),
                                ReplaceColumnsText(question.taken, question.apart, question.emptied,
                                                   question.fittedTo),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return answer == QMessageBox::Yes ? DRRunRecord::Answer::Replace : DRRunRecord::Answer::Apart;
    });
}

QStringList BreltWizard::EndRun(bool takeBack)
{
    std::unique_ptr<DRRunRecord> record = std::move(m_Record);
    QStringList notes;
    if (record && takeBack)
        record->TakeBack(&notes);
    return notes;
}

QString BreltWizard::ReplaceColumnsText(const QStringList& taken, const QStringList& apart,
                                        const QStringList& emptied, DRFittedColumns::Kind fittedTo)
{
    auto quoted = [](const QStringList& names) {
        QStringList list;
        for (const QString& name : names)
            list.append(QStringLiteral("\"%1\"").arg(name));
        return list.join(QStringLiteral(", "));
    };
    const bool one = taken.size() == 1;
    QString text = one ? tr("The data set already has a column %1 that this run of the wizard did not write (your "
                            "own, or an earlier run's). Write over it?")
                             .arg(quoted(taken))
                       : tr("The data set already has columns %1 that this run of the wizard did not write (your "
                            "own, or an earlier run's). Write over them?")
                             .arg(quoted(taken));
    // Whatever else Yes does is said here: a column the question does not
    // name keeps its values.
    if (!emptied.isEmpty()) {
        const QString what = fittedTo == DRFittedColumns::Fixes   ? tr("the GPS fixes being replaced")
                             : fittedTo == DRFittedColumns::Track ? tr("the track being replaced")
                                                                  : tr("the columns being replaced");
        text += QLatin1Char(' ')
                + (emptied.size() == 1 ? tr("Yes also empties the column %1 (no value in any row): it was fitted to "
                                            "%2 and would no longer match.")
                                       : tr("Yes also empties the columns %1 (no value in any row): they were fitted "
                                            "to %2 and would no longer match."))
                      .arg(quoted(emptied), what);
    }
    text += QLatin1Char(' ')
            + (one ? tr("(No: it stays as it is, and this run writes and reads its own column %1 instead.)")
                   : tr("(No: they stay as they are, and this run writes and reads its own columns %1 instead.)"))
                  .arg(quoted(apart));
    return text;
}

void BreltWizard::checkColumns()
{
    if (!m_DataSet || m_DataSet->GetRevision() == m_SeenRevision)
        return;
    m_SeenRevision = m_DataSet->GetRevision();
    emit DataColumnsChanged();
}

QString BreltWizard::GetPageTitle(int pageId)
{
    static const char* const titles[] = {
        QT_TR_NOOP("Welcome"),
        QT_TR_NOOP("File Specification"),
        QT_TR_NOOP("Analysis Steps"),
        QT_TR_NOOP("Head Pitch Smoothing"),
        QT_TR_NOOP("Head Pitch Calibration"),
        QT_TR_NOOP("Head Pitch Verification"),
        QT_TR_NOOP("Compass Correction"),
        QT_TR_NOOP("Pitch Roll Page"),
        QT_TR_NOOP("Heading Page"),
        QT_TR_NOOP("Heading Calculation"),
        QT_TR_NOOP("Pitch Roll Calculation"),
        QT_TR_NOOP("Rotated Heading"),
        QT_TR_NOOP("Head Yaw Calibration"),
        QT_TR_NOOP("Head Yaw Verification"),
        QT_TR_NOOP("File Export"),
        QT_TR_NOOP("VeDBA Calculation"),
        QT_TR_NOOP("Constant Speed"),
        QT_TR_NOOP("VL Alignment"),
        QT_TR_NOOP("DR Calculation"),
        QT_TR_NOOP("DR Path Correction"),
        QT_TR_NOOP("VL Import"),
        QT_TR_NOOP("VL Import Align"),
        QT_TR_NOOP("N/A"),
        QT_TR_NOOP("GPS Import"),
        QT_TR_NOOP("GPS Import Align"),
        QT_TR_NOOP("Compass Error Input"),
    };
    const int count = int(sizeof(titles) / sizeof(titles[0]));
    if (pageId < 0 || pageId >= count)
        return tr("N/A");
    return tr(titles[pageId]);
}

QString BreltWizard::GetGroupName(int group)
{
    static const char* const names[] = {
        QT_TR_NOOP("File Import (Supplementry)"),
        QT_TR_NOOP("Alignment"),
        QT_TR_NOOP("Head Pitch"),
        QT_TR_NOOP("Head Yaw (Ellipse)"),
        QT_TR_NOOP("Head Yaw (Swing)"),
        QT_TR_NOOP("Speed"),
        QT_TR_NOOP("Dead Reckoning"),
        QT_TR_NOOP("Export"),
    };
    const int count = int(sizeof(names) / sizeof(names[0]));
    if (group < 0 || group >= count)
        return QString();
    return tr(names[group]);
}
