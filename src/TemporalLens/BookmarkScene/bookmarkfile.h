#ifndef BOOKMARKFILE_H
#define BOOKMARKFILE_H

#include <QString>
#include <QVector>

class BookmarkScene;

// The chart-annotation file (".clf") of a bookmark scene: the writer takes
// the scene's tree of stacks (position, size and rows of the root and of
// every stack, in the rows' connection order), the reader adds a file's
// stacks below the scene's root. Both go through ChartleafDocument, so the
// reader builds stacks only from a whole, checked file: a refused file
// (missing, malformed, rows outside the data set or outside their parent
// stack, too deep, too many stacks) leaves the scene as it was, and the
// writer replaces a file only with a whole document. Positions and sizes in
// a file are not restored; the stacks are laid out as the scene lays out
// new stacks. Both start with an empty error text.
class BookmarkFileWriter
{
public:
    explicit BookmarkFileWriter(BookmarkScene* scene);
    bool write(const QString& fileName);
    QString errorString() const { return m_Error; }
    // What a file keeps of the scene: the rows of every stack below the
    // root and how many stacks each holds, in tree order. Equal outlines
    // write equal stacks; empty without a root.
    static QVector<int> Outline(const BookmarkScene* scene);

private:
    QString m_Error;
    BookmarkScene* m_Scene;
};

class BookmarkFileReader
{
public:
    explicit BookmarkFileReader(BookmarkScene* scene);
    bool read(const QString& fileName);
    QString errorString() const { return m_Error; }

private:
    QString m_Error;
    BookmarkScene* m_Scene;
};

#endif // BOOKMARKFILE_H
