// The X keyboard extension's layout service on a real X server (skipped
// without one): the layouts it lists and the keysyms of keys without modifiers.
#include "platform/backends/backends.h"
#include "platform/layouts.h"

#include <gtest/gtest.h>

TEST(XkbLayouts, ListsTheServersLayoutsAndTellsUnshiftedKeysyms)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X server";
    std::unique_ptr<CKeyboardLayoutService> service = CreateXkbLayoutService();
    if (!service)
        GTEST_SKIP() << "built without the X keyboard extension, or no display";
    const QList<KeyboardLayoutInfo> layouts = service->GetLayouts();
    ASSERT_FALSE(layouts.isEmpty());
    for (const KeyboardLayoutInfo& l : layouts) {
        EXPECT_TRUE(IsLayoutId(l.id)) << l.id.toStdString();
        EXPECT_FALSE(l.name.isEmpty());
    }
    // The active layout is listed last; listing switched nothing.
    const QString active = service->GetCurrentLayoutName();
    const QList<KeyboardLayoutInfo> walk = ListKeyboardLayouts(*service);
    if (!active.isEmpty()) {
        ASSERT_FALSE(walk.isEmpty());
        EXPECT_EQ(walk.last().id, active);
    }
    EXPECT_EQ(service->GetCurrentLayoutName(), active);
    // A US-style server: Q on keycode 24, 1 on keycode 10.
    if (active == QStringLiteral("00000409")) {
        EXPECT_EQ(service->UnshiftedKeysym(24), quint32('q'));
        EXPECT_EQ(service->UnshiftedKeysym(10), quint32('1'));
    }
    EXPECT_EQ(service->UnshiftedKeysym(3), 0u);
}
