#pragma once
// Window placement records: the 44-byte WINDOWPLACEMENT layout that the settings
// file and the window-layout file keep, built from and applied to Qt geometry.
#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <optional>


enum : quint32 {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
    SW_SHOWDEFAULT = 10,
    SW_FORCEMINIMIZE = 11,
};

struct POINT {
    qint32 x = 0;
    qint32 y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

// A rectangle with exclusive right and bottom edges.
struct RECT {
    // Edges beyond this distance from the origin are taken as lying at it when a
    // rectangle becomes a QRect, so that no width, height or edge sum overflows.
    static constexpr qint32 kMaxCoordinate = 1 << 24;

    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;

    static RECT FromQRect(const QRect& r);
    // Edges limited to +-kMaxCoordinate; a right or bottom edge before the left or
    // top one gives an empty rectangle at the top-left corner.
    QRect ToQRect() const;
    // The 16 bytes as they stand in files.
    QByteArray ToBytes() const;
    // Nothing when the bytes are not exactly 16.
    static std::optional<RECT> FromBytes(const QByteArray& bytes);
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct WINDOWPLACEMENT {
    static constexpr int kSize = 44;
    quint32 length = kSize;
    quint32 flags = 0;
    quint32 showCmd = SW_SHOWNORMAL;
    POINT ptMinPosition{-1, -1};
    POINT ptMaxPosition{-1, -1};
    RECT rcNormalPosition;

    QByteArray ToBytes() const;
    // Reads the first 44 bytes; nothing when fewer are given.
    static std::optional<WINDOWPLACEMENT> FromBytes(const QByteArray& bytes);
    friend bool operator==(const WINDOWPLACEMENT&, const WINDOWPLACEMENT&) = default;
};

// True for the show states that leave a window hidden or minimized.
bool IsHiddenOrMinimized(quint32 showCmd);

// The rectangle a window gets inside `area` (a screen's available space, or a
// parent's client rectangle) for a stored `rect`: a rectangle wider or higher than
// the area is shrunk to it, and one that is empty or that shows too little of its
// top inside the area is moved into it (an empty one gets half the area's size).
// Any other rectangle stays as it is. An empty area leaves the rectangle unchanged.
QRect FitRectIntoArea(const QRect& rect, const QRect& area);

// A child window's stored placement is used only when its rectangle is smaller
// than the MDI client area.
bool PlacementFitsClient(const QRect& normal, int clientWidth, int clientHeight);
