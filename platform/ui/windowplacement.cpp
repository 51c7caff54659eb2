/*
 * Converts between a widget's state and geometry and a placement record, and sets the split of a
 * two-pane splitter. Applying a record first picks the area the rectangle must fit, a screen or
 * the parent, and then sets geometry before any maximizing.
 */
#include "platform/ui/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

WINDOWPLACEMENT ReadWindowPlacement(const QWidget& window)
{
    WINDOWPLACEMENT wp;
    const Qt::WindowStates state = window.windowState();
    // Qt can set the minimized and maximized flags together; minimized wins here.
    if (state & Qt::WindowMinimized)
        wp.showCmd = SW_SHOWMINIMIZED;
    else if (state & Qt::WindowMaximized)
        wp.showCmd = SW_SHOWMAXIMIZED;
    else
        wp.showCmd = SW_SHOWNORMAL;
    QRect normal = window.isWindow() ? window.normalGeometry() : QRect();
    if (normal.isEmpty())
        normal = window.geometry();
    wp.rcNormalPosition = RECT::FromQRect(normal);
    return wp;
}

void ApplyWindowPlacement(QWidget& window, const WINDOWPLACEMENT& placement)
{
    QRect area;
    if (window.isWindow()) {
        QScreen* screen = QGuiApplication::screenAt(placement.rcNormalPosition.ToQRect().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            area = screen->availableGeometry();
    } else if (window.parentWidget()) {
        area = window.parentWidget()->rect();
    }
    const QRect rect = FitRectIntoArea(placement.rcNormalPosition.ToQRect(), area);
    // The state is cleared first so that the rectangle becomes the normal geometry, the one a
    // maximized window returns to.
    window.setWindowState(Qt::WindowNoState);
    if (!rect.isEmpty())
        window.setGeometry(rect);
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        window.setWindowState(Qt::WindowMaximized);
}

void SetFirstPaneSize(QSplitter& splitter, int size)
{
    size = qMax(0, size);
    const QList<int> sizes = splitter.sizes();
    const int extent = splitter.orientation() == Qt::Horizontal ? splitter.width() : splitter.height();
    // The pane sizes can still be 0 before layout, so the extent counts too. With a width of 400
    // and a handle of 5, size 100 gives 100 and 295; size 500 gives 500 and 1.
    const int total = qMax(qMax(sizes.value(0) + sizes.value(1), extent - splitter.handleWidth()), size + 1);
    splitter.setSizes({size, total - size});
}
