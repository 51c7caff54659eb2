/*
 * Paints the main frame's MDI area: the stock look while the background setting is off, otherwise
 * a colour fill with the image centred on it. Loading repaints the viewport, but releasing the
 * image does not, so its caller must.
 */
#include "shell/ui/backgroundwnd.h"

#include "shell/background.h"

#include "platform/charformat.h"
#include "shell/appsettings.h"

#include <QPaintEvent>
#include <QPainter>

CMDIBackgroundWnd::CMDIBackgroundWnd(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("MdiBackground"));
}

bool CMDIBackgroundWnd::LoadImage(const QString& path)
{
    if (!LoadBackgroundImageFile(path, m_image))
        return false;
    viewport()->update();
    return true;
}

QPoint CMDIBackgroundWnd::ImageOrigin(const QSize& viewport, const QSize& image)
{
    // A viewport 800 wide and an image 600 wide give x = 100; an image 1000 wide gives -100, which
    // crops both sides equally.
    return {(viewport.width() - image.width()) / 2, (viewport.height() - image.height()) / 2};
}

void CMDIBackgroundWnd::paintEvent(QPaintEvent* event)
{
    const CAppSettings& s = GetAppSettings();
    if (!s.m_bViewBackground) {
        QMdiArea::paintEvent(event);
        return;
    }
    QPainter p(viewport());
    p.fillRect(event->rect(), ToQColor(s.m_crBackground));
    if (!m_image.isNull()) {
        const QRect target(ImageOrigin(viewport()->size(), m_image.size()), m_image.size());
        if (target.intersects(event->rect()))
            p.drawImage(target.topLeft(), m_image);
    }
}

void CMDIBackgroundWnd::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // The centred image moves with the size, so its old place needs repainting too.
    viewport()->update();
}
