// Fuzz target for window-placement records: the first 44 or 52 bytes are a main
// or child placement as the settings file and the layout file store them, the
// 8 bytes after them the size of the screen. Reading, the main-window rule and
// fitting a window into the screen must never overflow (UBSan reports it), and a
// window never ends up larger than its screen.
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "platform/placement.h"
#include "shell/appsettings.h"
#include "tests/fuzz/fuzz_common.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtEndian>
#include <cstdint>

namespace {

kxtest::Bytes Placement(quint32 show, qint32 l, qint32 t, qint32 r, qint32 b)
{
    return std::move(kxtest::Bytes().u32(44).u32(0).u32(show).i32(-1).i32(-1).i32(-8).i32(-30).i32(l).i32(t).i32(r).i32(b));
}

kxfuzz::Seeds MakeSeeds()
{
    constexpr qint32 kMax = 0x7FFFFFFF;
    constexpr qint32 kMin = qint32(0x80000000u);
    kxfuzz::Seeds seeds;
    seeds.append({QStringLiteral("main-normal"), Placement(SW_SHOWNORMAL, 10, 20, 610, 420).u32(1024).u32(768)});
    seeds.append({QStringLiteral("main-maximized-huge"),
                  Placement(SW_SHOWMAXIMIZED, 0, 0, 60000, 30000).u32(1920).u32(1080)});
    seeds.append({QStringLiteral("main-extreme"), Placement(SW_SHOWNORMAL, -1, 0, kMax, kMin).u32(800).u32(600)});
    seeds.append({QStringLiteral("child-minimized"),
                  Placement(SW_SHOWMINIMIZED, -900, 50, -600, 250).i32(120).i32(-5).u32(400).u32(300)});
    seeds.append({QStringLiteral("child-hidden"), Placement(SW_HIDE, 5, 5, 5, 5).i32(0).i32(0)});
    return seeds;
}

void CheckFit(const QRect& rect, const QRect& area)
{
    const QRect fitted = FitRectIntoArea(rect, area);
    if (area.isEmpty())
        return;
    if (fitted.width() > area.width() || fitted.height() > area.height())
        kxfuzz::Fail("a fitted window is larger than its area");
    if (fitted != rect && !area.contains(fitted))
        kxfuzz::Fail("a moved window is not inside its area");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_placement", kxfuzz::App::Widgets, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = kxfuzz::ToBytes(data, size);
    const auto wp = WINDOWPLACEMENT::FromBytes(input);
    if (!wp)
        return 0;
    if (wp->ToBytes() != input.left(WINDOWPLACEMENT::kSize))
        kxfuzz::Fail("a placement record does not write back as read");
    const auto child = CChildPlacement::FromBytes(input.left(CChildPlacement::kSize));
    if (child && child->ToBytes() != input.left(CChildPlacement::kSize))
        kxfuzz::Fail("a child placement does not write back as read");

    // The screen: the 8 bytes after the record, else a common size.
    const qsizetype at = child ? CChildPlacement::kSize : WINDOWPLACEMENT::kSize;
    QSize screen(1024, 768);
    if (input.size() >= at + 8)
        screen = QSize(int(qFromLittleEndian<quint32>(input.constData() + at) % 20000),
                       int(qFromLittleEndian<quint32>(input.constData() + at + 4) % 20000));
    const WINDOWPLACEMENT main = CAppSettings::CheckMainPlacement(wp, screen);

    const QRect stored = wp->rcNormalPosition.ToQRect();
    if (stored.width() < 0 || stored.height() < 0)
        kxfuzz::Fail("a stored rectangle has a negative size");
    CheckFit(stored, QRect(QPoint(0, 0), screen));
    CheckFit(stored, QRect(QPoint(-screen.width(), 100), screen));
    CheckFit(main.rcNormalPosition.ToQRect(), QRect(QPoint(0, 0), screen));
    RECT::FromQRect(stored);

    // Applied to real windows, as start-up and the child windows do.
    QWidget top;
    ApplyWindowPlacement(top, main);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (top.geometry().width() > available.width() || top.geometry().height() > available.height())
        kxfuzz::Fail("a window is larger than the screen");
    ReadWindowPlacement(top);
    QWidget parent;
    parent.resize(screen.boundedTo(QSize(4000, 4000)));
    QWidget inner(&parent);
    ApplyWindowPlacement(inner, child ? child->wp : *wp);
    ReadWindowPlacement(inner);
    return 0;
}
