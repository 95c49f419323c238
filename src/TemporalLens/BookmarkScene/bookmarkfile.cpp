/*
 * Turns a scene's tree of stacks into a ChartleafStack tree for writing, and a tree that has been
 * read back into stacks. The writer walks from the root through the connections, copying each
 * stack depth first, and hands the result to ChartleafDocument. The reader lets ChartleafDocument
 * fill a whole tree first and then adds its stacks from the top down, since a nested stack needs
 * its parent to exist. Without a scene or a root both fail with the same text.
 */
#include "bookmarkfile.h"

#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/chartleafdocument.h"

#include <QObject>

namespace {

// Recurses through the child connections, so siblings keep the order of that list.
ChartleafStack StackOf(const BookmarkChildItem* stack)
{
    ChartleafStack node;
    node.x = stack->x();
    node.y = stack->y();
    node.width = stack->boundingRect().width();
    node.height = stack->boundingRect().height();
    stack->GetRange(node.fromIndex, node.toIndex);
    for (const BookmarkConnection* connection : *stack->GetChildConnections())
        node.children.push_back(StackOf(connection->GetChild()));
    return node;
}

// Writes each stack before its children. A stack of rows 10 to 50 holding one of rows 20 to 30
// gives 10, 50, 1, 20, 30, 0; the child count keeps different nestings of the same rows apart.
void AppendOutline(const ChartleafStack& node, QVector<int>& outline)
{
    outline << node.fromIndex << node.toIndex << int(node.children.size());
    for (const ChartleafStack& child : node.children)
        AppendOutline(child, outline);
}

// Parent is the root item or a stack. Where AddChildPlot returns null, the nodes nested below are
// skipped too.
template <class Parent>
void AddStacks(Parent* parent, const std::vector<ChartleafStack>& stacks)
{
    for (const ChartleafStack& node : stacks)
        if (BookmarkChildItem* stack = parent->AddChildPlot(node.fromIndex, node.toIndex))
            AddStacks(stack, node.children);
}

QString NoRootText()
{
    return QObject::tr("The scene shows no data set");
}

} // namespace

BookmarkFileWriter::BookmarkFileWriter(BookmarkScene* scene)
    : m_Scene(scene)
{
}

bool BookmarkFileWriter::write(const QString& fileName)
{
    const BookmarkMainGraphItem* root = m_Scene ? m_Scene->GetRoot() : nullptr;
    if (!root) {
        m_Error = NoRootText();
        return false;
    }
    ChartleafStack tree;
    tree.x = root->scenePos().x();
    tree.y = root->scenePos().y();
    tree.width = root->boundingRect().width();
    tree.height = root->boundingRect().height();
    root->GetRange(tree.fromIndex, tree.toIndex);
    for (const BookmarkBaseConnection* connection : *root->GetConnections())
        tree.children.push_back(StackOf(connection->GetChild()));
    return ChartleafDocument::Write(fileName, tree, m_Error);
}

QVector<int> BookmarkFileWriter::Outline(const BookmarkScene* scene)
{
    QVector<int> outline;
    const BookmarkMainGraphItem* root = scene ? scene->GetRoot() : nullptr;
    if (!root)
        return outline;
    for (const BookmarkBaseConnection* connection : *root->GetConnections())
        AppendOutline(StackOf(connection->GetChild()), outline);
    return outline;
}

BookmarkFileReader::BookmarkFileReader(BookmarkScene* scene)
    : m_Scene(scene)
{
}

bool BookmarkFileReader::read(const QString& fileName)
{
    BookmarkMainGraphItem* root = m_Scene ? m_Scene->GetRoot() : nullptr;
    if (!root) {
        m_Error = NoRootText();
        return false;
    }
    // The root's range starts at 0 and ends at the row count, so the second value serves as the
    // number of rows.
    int first = 0;
    int rows = 0;
    root->GetRange(first, rows);
    ChartleafStack tree;
    if (!ChartleafDocument::Read(fileName, rows, tree, m_Error))
        return false;
    // Laid out once at the end rather than after every first-level stack:
    // a file of hundreds of stacks would otherwise cost their square.
    root->SetDeferLayout(true);
    AddStacks(root, tree.children);
    root->SetDeferLayout(false);
    root->OptimalSpaceUse(true);
    return true;
}
