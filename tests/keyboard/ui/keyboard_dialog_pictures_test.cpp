// Pictures of the key dialogs for the documentation: written only when
// KADRIX_SCREENSHOT_DIR names a folder (run under a real X server).
#include "keyboard/keystorage.h"
#include "keyboard/ui/keyboardpages.h"
#include "keyboard/ui/keypropertiesdialog.h"
#include "keyboard/ui/keywidthdialog.h"
#include "platform/layouts.h"
#include "tests/common/fake_services.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString pictureDir() { return qEnvironmentVariable("KADRIX_SCREENSHOT_DIR"); }

// Rendering waits 200 ms with the event loop running, so the window can be mapped and laid out
// first. save() returns false if the folder does not exist, which fails the test rather than
// losing a picture silently.
void grab(QWidget& w, const char* name)
{
    w.show();
    QTest::qWait(200);
    EXPECT_TRUE(w.grab().save(QDir(pictureDir()).filePath(QString::fromLatin1(name))));
}

struct SomeLayouts : CKeyboardLayoutService {
    bool IsAvailable() const override { return true; }
    QString GetCurrentLayoutName() override { return QStringLiteral("00000409"); }
    bool LoadLayout(const QString&) override { return true; }
    bool ActivateLayout(const QString&) override { return true; }
    QList<KeyboardLayoutInfo> GetLayouts() override
    {
        return {{"00000409", "English (US)"}, {"00000407", "German"}, {"00000419", "Russian"}};
    }
};

} // namespace

TEST(KeyDialogPictures, WrittenOnRequest)
{
    // An unset variable and an empty one both give an empty string, so both skip the test.
    if (pictureDir().isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT_DIR not set";
    kxtest::FakeWindowServices services;

    CKeyStorage set;
    KeyContent key(QStringLiteral("ä"), 0x31, 1);
    CHARFORMAT cf;
    // The mask leaves out CFM_SIZE, so the height of 240 below is filled in but not marked as
    // valid.
    cf.dwMask = CFM_FACE | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = 240;
    cf.SetFaceName(QStringLiteral("DejaVu Serif"));
    key.SetCharFormat(&cf);
    CKeyPropertiesDialog dialog;
    dialog.SetKey(&set, &key, nullptr);
    grab(dialog, "key-properties.png");

    CKeyWidthDialog width;
    width.m_nKeysPerRow = 6;
    width.m_bStorePositions = 1;
    grab(width, "keyboard-width.png");

    SomeLayouts layouts;
    // The service is a global pointer to a local object. It is put in before the page lists its
    // layouts, and the last statement puts the previous one back before the object dies.
    CKeyboardLayoutService* previous = SetKeyboardLayoutService(&layouts);
    QTabWidget sheet;
    sheet.setWindowTitle(QStringLiteral("Deck properties"));
    // addTab() makes the tab widget the parent of both pages, which then deletes them.
    auto* layoutPage = new CKadroKeyboardLayoutPage;
    layoutPage->m_strFrontLayout = QStringLiteral("00000407");
    layoutPage->EnumKeyboardLayouts();
    auto* keysPage = new CKadroKeysPage;
    keysPage->m_strFrontKeys = QStringLiteral("/usr/share/kadrix/Standard.key");
    keysPage->m_strBackKeys = QStringLiteral("/home/learner/Kadrix/greek.key");
    sheet.addTab(layoutPage, layoutPage->Caption());
    sheet.addTab(keysPage, keysPage->Caption());
    sheet.resize(420, 200);
    grab(sheet, "keyboard-layout-page.png");
    // The keys page was added second, so it has index 1; the picture before this shows index 0.
    sheet.setCurrentIndex(1);
    grab(sheet, "keys-page.png");
    SetKeyboardLayoutService(previous);
}
