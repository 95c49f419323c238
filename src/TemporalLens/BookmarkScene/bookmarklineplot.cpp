#include "bookmarklineplot.h"

BookmarkLinePlot::BookmarkLinePlot(StudyLabelCollection* labels, int attribute,
                                   QList<BookmarkBaseConnection*>* rootConnections,
                                   QList<BookmarkConnection*>* childConnections)
    : LinePlotLabel(labels, attribute)
    , m_RootConnections(rootConnections)
    , m_ChildConnections(childConnections)
{
}
