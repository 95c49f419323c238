#ifndef BOOKMARKLINEPLOT_H
#define BOOKMARKLINEPLOT_H

#include "TemporalLens/Visualizers/lineplotlabel.h"

#include <QList>

class BookmarkBaseConnection;
class BookmarkConnection;
class QPainter;

namespace BookmarkDrawing {
// Whether a painter records what it is given (an SVG export, a PDF, a
// recorded picture) rather than turning it into pixels: there every
// primitive costs bytes, so the scene's items draw fewer, larger ones.
bool KeepsPrimitives(const QPainter& painter);
} // namespace BookmarkDrawing

// The plot of the bookmark root and of every stack: a labelled line plot
// that also knows the connections hanging below it (the root's first-level
// connections, or a stack's child connections). It paints exactly as a
// labelled line plot; the lists are borrowed from the item that owns them.
class BookmarkLinePlot : public LinePlotLabel
{
public:
    BookmarkLinePlot(StudyLabelCollection* labels, int attribute, QList<BookmarkBaseConnection*>* rootConnections,
                     QList<BookmarkConnection*>* childConnections);

    QList<BookmarkBaseConnection*>* GetRootConnections() const { return m_RootConnections; }
    // A stack's plot runs from its top edge (the root keeps 9 px).
    void SetTopPadding(int padding) { m_TopPadding = padding; }
    int GetTopPadding() const { return m_TopPadding; }
    QList<BookmarkConnection*>* GetChildConnections() const { return m_ChildConnections; }

private:
    QList<BookmarkBaseConnection*>* m_RootConnections;
    QList<BookmarkConnection*>* m_ChildConnections;
};

#endif // BOOKMARKLINEPLOT_H
