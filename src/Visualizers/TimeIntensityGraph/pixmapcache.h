#ifndef PIXMAPCACHE_H
#define PIXMAPCACHE_H

#include <QPixmap>

// One cached tile of a stacked plot: the pixmap and whether the panels have
// been painted into it yet.
class PixmapCache : public QPixmap
{
public:
    PixmapCache(int width, int height);

    bool IsPainted() const { return m_Painted; }
    void SetPainted(bool painted) { m_Painted = painted; }

private:
    bool m_Painted = false;
};

#endif // PIXMAPCACHE_H
