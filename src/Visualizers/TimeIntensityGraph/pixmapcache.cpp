/*
 * Passes the tile size to QPixmap, whose contents start out uninitialised.
 */
#include "pixmapcache.h"

PixmapCache::PixmapCache(int width, int height)
    : QPixmap(width, height)
{
}
