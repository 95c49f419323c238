/*
 * Carries column proposals into combo boxes, taking an item's position in a box as its column
 * number. ProposeColumns falls back to given or first columns when no names match, while
 * ProposeMatchingColumns clears the boxes and returns false. NewNoColumnFitsLabel makes a note for
 * that second case, which hides itself once every box has a selection.
 */
#include "DataHandler/columnproposal.h"

#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

void ProposeColumns(const QList<QComboBox*>& boxes, ColumnProposal::Kind kind, const DataSet* data,
                    const QVector<int>& fallback, const QString& preferredWord)
{
    const QVector<int> proposal = ColumnProposal::Propose(kind, data, fallback, preferredWord);
    for (int i = 0; i < boxes.size() && i < proposal.size(); ++i) {
        // A proposal of -1 passes this test and clears the box; one beyond the box's items leaves
        // the selection as it was.
        if (boxes[i] && proposal[i] < boxes[i]->count())
            boxes[i]->setCurrentIndex(proposal[i]);
    }
}

bool ProposeMatchingColumns(const QList<QComboBox*>& boxes, ColumnProposal::Kind kind, const DataSet* data,
                            const QString& preferredWord, const QVector<int>& excluded)
{
    QStringList names = data && data->GetAttributeNames() ? *data->GetAttributeNames() : QStringList();
    // A column without a name belongs to no family.
    for (int column : excluded) {
        // Blanked in this copy, not removed, so later columns keep their numbers: with column 1
        // excluded, column 2 is still found at index 2.
        if (column >= 0 && column < names.size())
            names[column].clear();
    }
    const QVector<int> match = ColumnProposal::Match(kind, names, preferredWord);
    for (int i = 0; i < boxes.size(); ++i) {
        if (!boxes[i])
            continue;
        boxes[i]->setCurrentIndex(i < match.size() && match[i] < boxes[i]->count() ? match[i] : -1);
    }
    return !match.isEmpty();
}

QLabel* NewNoColumnFitsLabel(ColumnProposal::Kind kind, QWidget* parent, const QList<QComboBox*>& boxes)
{
    auto* label = new QLabel(ColumnProposal::NoColumnFitsText(kind), parent);
    label->setObjectName(QStringLiteral("noColumnFits"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    for (QComboBox* box : boxes) {
        if (!box)
            continue;
        // The label is the connection's context, so the connection ends with it; the list is
        // captured by value because the lambda outlives this call.
        QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), label, [label, boxes]() {
            const bool picked = std::all_of(boxes.begin(), boxes.end(),
                                            [](const QComboBox* b) { return !b || b->currentIndex() >= 0; });
            // Once the note is hidden, later picks must not resize the window again.
            if (!picked || label->isHidden())
                return;
            label->hide();
            // The room the note took goes with it.
            QWidget* window = label->window();
            if (window != label && window->isVisible())
                window->adjustSize();
        });
    }
    return label;
}
