/*
 * Converts window placements between their stored little-endian bytes and Qt geometry, and decides
 * where a stored window may appear. Both records are written field by field through Put32 and read
 * through Get32 at fixed offsets. FitRectIntoArea passes its input through RECT first, which
 * limits the coordinates.
 */
#include "platform/placement.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {

void Put32(QByteArray& b, quint32 v)
{
    char le[4];
    qToLittleEndian(v, le);
    b.append(le, 4);
}

quint32 Get32(const QByteArray& b, int at)
{
    // Checks no bounds: callers make sure that four bytes are there from `at` on.
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A window must show this much of itself inside the area to be reachable.
constexpr int kMinVisibleWidth = 50;
constexpr int kMinVisibleHeight = 20;

qint32 Saturated(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

} // namespace

RECT RECT::FromQRect(const QRect& r)
{
    // QRect keeps inclusive edges; its width() could overflow for extreme ones.
    return {r.left(), r.top(), Saturated(qint64(r.right()) + 1), Saturated(qint64(r.bottom()) + 1)};
}

QRect RECT::ToQRect() const
{
    const auto edge = [](qint32 v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); };
    const int l = edge(left);
    const int t = edge(top);
    // Lifting the far edge to the near one turns reversed edges into a zero size: left 10 and
    // right 5 give width 0 at 10.
    const int r = std::max(l, edge(right));
    const int b = std::max(t, edge(bottom));
    return QRect(l, t, r - l, b - t);
}

QByteArray RECT::ToBytes() const
{
    QByteArray b;
    Put32(b, quint32(left));
    Put32(b, quint32(top));
    Put32(b, quint32(right));
    Put32(b, quint32(bottom));
    return b;
}

std::optional<RECT> RECT::FromBytes(const QByteArray& bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    return RECT{qint32(Get32(bytes, 0)), qint32(Get32(bytes, 4)), qint32(Get32(bytes, 8)), qint32(Get32(bytes, 12))};
}

QByteArray WINDOWPLACEMENT::ToBytes() const
{
    QByteArray b;
    b.reserve(kSize);
    Put32(b, length);
    Put32(b, flags);
    Put32(b, showCmd);
    Put32(b, quint32(ptMinPosition.x));
    Put32(b, quint32(ptMinPosition.y));
    Put32(b, quint32(ptMaxPosition.x));
    Put32(b, quint32(ptMaxPosition.y));
    b.append(rcNormalPosition.ToBytes());
    return b;
}

std::optional<WINDOWPLACEMENT> WINDOWPLACEMENT::FromBytes(const QByteArray& bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    WINDOWPLACEMENT wp;
    wp.length = Get32(bytes, 0);
    wp.flags = Get32(bytes, 4);
    wp.showCmd = Get32(bytes, 8);
    wp.ptMinPosition = {qint32(Get32(bytes, 12)), qint32(Get32(bytes, 16))};
    wp.ptMaxPosition = {qint32(Get32(bytes, 20)), qint32(Get32(bytes, 24))};
    // Three numbers and two points take 12 + 16 = 28 bytes. The size check above leaves at least
    // 16 more, so RECT::FromBytes has a value here.
    wp.rcNormalPosition = *RECT::FromBytes(bytes.mid(28, 16));
    return wp;
}

bool IsHiddenOrMinimized(quint32 showCmd)
{
    switch (showCmd) {
    case SW_HIDE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: return true;
    default: return false;
    }
}

QRect FitRectIntoArea(const QRect& given, const QRect& area)
{
    if (area.isEmpty())
        return given;
    // Limited as a stored rectangle is, so that the sums below cannot overflow.
    const QRect rect = RECT::FromQRect(given).ToQRect();
    const bool fitsArea = rect.width() <= area.width() && rect.height() <= area.height();
    if (!rect.isEmpty() && fitsArea) {
        const QRect seen = rect.intersected(area);
        // Only the top has to lie inside; the lower part may hang out. In an area 600 high from 0,
        // bottom() is 599, so tops from 0 to 579 pass.
        const bool topInside = rect.top() >= area.top() && rect.top() <= area.bottom() - kMinVisibleHeight;
        // A window narrower than 50 has to show its whole width.
        if (topInside && seen.width() >= std::min(kMinVisibleWidth, rect.width()))
            return rect;
    }
    QSize size = rect.isEmpty() ? area.size() / 2 : rect.size().boundedTo(area.size());
    // The size is at most the area's, so the lower limit cannot exceed the upper one, as
    // std::clamp needs. In an area 800 wide from 0, a window 200 wide at 780 shows only 20 and
    // moves to 600.
    const int x = std::clamp(rect.left(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(rect.top(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

bool PlacementFitsClient(const QRect& normal, int clientWidth, int clientHeight)
{
    return normal.width() < clientWidth && normal.height() < clientHeight;
}
