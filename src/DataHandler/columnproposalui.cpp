/*
 * Moves a chooser's combo boxes to the indices that ColumnProposal::Propose returns; -1 empties a
 * box, while null boxes and indices past a box's entries are skipped.
 */
#include "DataHandler/columnproposal.h"

#include <QComboBox>

void ProposeColumns(const QList<QComboBox*>& boxes, ColumnProposal::Kind kind, const DataSet* data,
                    const QVector<int>& fallback, const QString& preferredWord)
{
    const QVector<int> proposal = ColumnProposal::Propose(kind, data, fallback, preferredWord);
    for (int i = 0; i < boxes.size() && i < proposal.size(); ++i) {
        if (boxes[i] && proposal[i] < boxes[i]->count())
            boxes[i]->setCurrentIndex(proposal[i]);
    }
}
