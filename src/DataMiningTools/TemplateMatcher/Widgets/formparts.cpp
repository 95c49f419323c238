/*
 * Supplies the widgets and messages that the pattern database windows have in common. The report
 * functions take their text from the state PatternDatabaseError holds, so they must be called
 * right after the read or delete they speak of, before another one changes it.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"

#include "Common/Widgets/errorreporter.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

QPushButton* NewFormButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

void AddFormHeading(QFormLayout* layout, const QString& html, QWidget* parent)
{
    auto* heading = new QLabel(html, parent);
    heading->setTextFormat(Qt::RichText);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);
}

void ShowSkippedPatternRows(QWidget* parent)
{
    const QStringList skipped = PatternDatabaseError::TakeSkipped();
    if (skipped.isEmpty())
        return;
    ErrorReporter::Show(parent, QStringLiteral("Pattern database"),
                        QStringLiteral("Some stored templates are damaged and were left out:\n")
                            + skipped.join(QLatin1Char('\n')));
}

void ShowPatternDeleteFailure(QWidget* parent, const QString& what)
{
    // Both values go into one arg call, which fills the places in a single pass; a "%1" inside the
    // database's own message is then left as text.
    ErrorReporter::Show(
        parent, QStringLiteral("Error deleting %1").arg(what),
        QStringLiteral("Error: The %1 could not be deleted: %2").arg(what, PatternDatabaseError::Last()));
}

bool ShowPatternReadFailure(QWidget* parent)
{
    const QString failure = PatternDatabaseError::ReadFailure();
    if (failure.isEmpty())
        return false;
    // Cleared before the message is shown, so that one failure is told once and a later null
    // result is not taken for it.
    PatternDatabaseError::SetReadFailure(QString());
    ErrorReporter::ShowAlways(parent, QStringLiteral("Pattern database"), failure);
    return true;
}
