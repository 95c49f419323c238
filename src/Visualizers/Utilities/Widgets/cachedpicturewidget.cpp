/*
 * Builds a picture at once or keeps the request as a single flag until the show event.
 */
#include "Visualizers/Utilities/Widgets/cachedpicturewidget.h"

#include <QPixmap>

CachedPictureWidget::CachedPictureWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CachedPictureWidget::RequestBuild()
{
    m_BuildDue = m_BuildWhenShown && !isVisible();
    if (!m_BuildDue)
        BuildPicture();
}

std::unique_ptr<QPixmap> CachedPictureWidget::PaintPixmap(const std::function<void(QPixmap*)>& paint)
{
    if (width() < 1 || height() < 1)
        return nullptr;
    // A new pixmap's pixels are undefined, so paint has to cover the whole area.
    auto picture = std::make_unique<QPixmap>(size());
    paint(picture.get());
    CountRebuild();
    return picture;
}

void CachedPictureWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_BuildDue)
        RequestBuild();
}
