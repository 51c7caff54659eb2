// The main-window placement rule of loading.
#include "shell/appsettings.h"

#include <gtest/gtest.h>

// Feeds CheckMainPlacement a table of stored placements for a 1024x768 screen and compares the
// whole result, so the returned show state matters as much as the rectangle.
TEST(SettingsMainPlacement, MadeResetOrKept)
{
    const QSize screen(1024, 768);
    // The placement expected whenever nothing usable is stored: maximized, with a normal rectangle
    // from (10,10) to (600,400).
    WINDOWPLACEMENT made;
    made.length = 0;
    made.showCmd = SW_SHOWMAXIMIZED;
    made.ptMinPosition = {0, 0};
    made.ptMaxPosition = {0, 0};
    made.rcNormalPosition = {10, 10, 600, 400};

    const auto stored = [](quint32 show, RECT r) {
        WINDOWPLACEMENT wp;
        wp.showCmd = show;
        wp.rcNormalPosition = r;
        return wp;
    };
    const auto normalWith = [&](RECT r) { return stored(SW_SHOWNORMAL, r); };

    // An edge equal to the screen size passes: right 1024 is kept, 1025 gives the made placement.
    // Left 100 with right 100 has no width and is refused. A maximized placement skips the bounds
    // check; the minimized and hidden ones come back as normal, and only if they fit.
    struct Case {
        const char* what;
        std::optional<WINDOWPLACEMENT> in;
        WINDOWPLACEMENT out;
    } cases[] = {
        {"missing", std::nullopt, made},
        {"normal inside", normalWith({0, 0, 1024, 768}), normalWith({0, 0, 1024, 768})},
        {"normal beyond the right edge", normalWith({500, 0, 1025, 400}), made},
        {"normal beyond the bottom", normalWith({0, 300, 400, 769}), made},
        {"normal entirely above and left", normalWith({-500, -400, -10, -10}), made},
        {"normal and empty", normalWith({100, 100, 100, 300}), made},
        {"maximized beyond", stored(SW_SHOWMAXIMIZED, {500, 0, 2000, 1500}), stored(SW_SHOWMAXIMIZED, {500, 0, 2000, 1500})},
        {"minimized inside", stored(SW_SHOWMINIMIZED, {5, 5, 300, 200}), normalWith({5, 5, 300, 200})},
        {"hidden inside", stored(SW_HIDE, {5, 5, 300, 200}), normalWith({5, 5, 300, 200})},
        {"minimized beyond", stored(SW_SHOWMINNOACTIVE, {5, 5, 3000, 200}), made},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAppSettings::CheckMainPlacement(c.in, screen), c.out) << c.what;
}
