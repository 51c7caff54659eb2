// The keyboard-aware edit and combo box, the width dialog and the deck sheet's
// keyboard pages.
#include "cards/vokdoc.h"
#include "keyboard/keyboardids.h"
#include "keyboard/keystorage.h"
#include "keyboard/ui/keyboardpages.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyedit.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "keyboard/ui/keywidthdialog.h"
#include "platform/layouts.h"
#include "platform/strings.h"
#include "shell/keyboards.h"
#include "shell/paths.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A line edit as a keyboard target.
struct LineTarget : CKeyTarget {
    QLineEdit* edit;
    explicit LineTarget(QLineEdit* e) : edit(e) {}
    CHARFORMAT GetTargetCharFormat() override { return CHARFORMAT(); }
    void SetTargetCharFormat(const CHARFORMAT&) override {}
    // QLineEdit::insert deletes the selected text first, which is the replacing that the keyboard
    // asks for.
    void ReplaceTargetSelection(const QString& text) override { edit->insert(text); }
    void FocusTarget() override { edit->setFocus(); }
};

// A main keyboard that counts how often it was detached.
struct CountingKeyboard : CKeyboard {
    int detached = 0;
    void Attach(CVokDoc*, int, CKeyTarget*) override {}
    void Disconnect(CDocument*, CKeyTarget*) override {}
    void Detach() override { ++detached; }
    void Refresh() override {}
    bool HandleShortcut(qint32, qint32) override { return false; }
};

// Gives the set a path of its own, counted on across calls so that no two sets share a cache
// entry, and enters it in the cache under that path. Callers use the pointer but do not delete the
// set.
CKeyStorage* cachedSet(std::initializer_list<KeyContent*> keys)
{
    auto* set = new CKeyStorage;
    for (KeyContent* k : keys)
        set->AddTail(k);
    static int n = 0;
    const QString path = QDir(kxtest::TempDir()).filePath(QStringLiteral("controls%1.key").arg(++n));
    set->SetPathName(path);
    GetKeySetCache().Add(path, set);
    return set;
}

} // namespace

TEST(KeyEdit, AKeyOfTheKeyboardIsTypedAndItsCharacterSwallowed)
{
    kxtest::FakeWindowServices services;
    CKeyMiniFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, QStringLiteral("Virtual keyboard"), IDD_KEYBOARD, 100, 100));
    CVokDoc deck;
    // The virtual keys 0x31 and 0x51 are the codes of 1 and Q, so ä lies on Ctrl+1 and ß on Q
    // alone.
    deck.SetKeyboard(0, cachedSet({new KeyContent(QStringLiteral("ä"), 0x31, ModCtrl),
                                   new KeyContent(QStringLiteral("ß"), 0x51, ModNone)}));
    CKeyEdit edit;
    LineTarget target(&edit);
    // Two links are needed: the target receives what the keyboard types, and SetKeyboard below
    // lets the edit offer its key presses to the keyboard.
    frame.GetKeyboard()->Attach(&deck, 0, &target);
    edit.SetKeyboard(frame.GetKeyboard());
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(edit.Swallowed());
    QTest::keyClick(&edit, Qt::Key_Q); // a plain-key shortcut: "ß", not "q"
    // A key without a shortcut is typed as usual and clears the swallowed state that ß left.
    QTest::keyClick(&edit, Qt::Key_C);
    EXPECT_FALSE(edit.Swallowed());
    EXPECT_EQ(edit.text(), QStringLiteral("abäßc"));
    // Target, edit and deck are destroyed before the frame, so the keyboard must let go of them
    // here.
    frame.GetKeyboard()->Detach();
}

TEST(KeyEdit, TheSelectionSurvivesTheFocusGoingToAKeyButton)
{
    CKeyEdit edit;
    edit.setText(QStringLiteral("hello"));
    edit.setSelection(1, 3);
    // Sent by hand, so no window needs the real focus. On a focus loss by mouse a plain QLineEdit
    // drops its selection, and a key button would then have nothing to replace.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("ell"));
    EXPECT_EQ(edit.cursorPosition(), 4);
    // Selected backwards, the cursor stays at the front.
    edit.setSelection(4, -2);
    QCoreApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("ll"));
    // The start 4 and length -2 select characters 2 and 3 with the cursor at 2. Restoring the text
    // range alone would put the cursor at 4, and extending the selection would then go the wrong
    // way.
    EXPECT_EQ(edit.cursorPosition(), 2);
}

TEST(KeyComboBox, ItsOwnKeyboardHasNoKeysSoShortcutsGetTheEditsHandling)
{
    kxtest::FakeWindowServices services;
    CountingKeyboard main;
    // Supplies the main keyboard, which CreateKeyboard must detach once, as the count below shows.
    services.mainKeyboard = [&]() -> CKeyboard* { return &main; };
    auto combo = std::make_unique<CKeyComboBox>();
    ASSERT_EQ(combo->CreateKeyboard(), 0);
    EXPECT_EQ(main.detached, 1);
    combo->AttachKeyboard(1);
    CKeyEdit* edit = combo->GetKeyEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(combo->lineEdit(), edit);
    EXPECT_EQ(edit->GetKeyboard(), combo->GetKeyboardFrame()->GetKeyboard());
    EXPECT_EQ(combo->GetKeyboardFrame()->windowTitle(), LoadString(35223));
    EXPECT_FALSE(combo->GetKeyboardFrame()->isVisible());
    combo->show();
    QTest::keyClicks(edit, "ab");
    // This keyboard has no keys, so Ctrl+1 finds no shortcut and goes on to the edit's normal
    // handling.
    QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(edit->Swallowed());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); // the edit's own: select all
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ab"));
    EXPECT_FALSE(combo->GetKeyboardFrame()->isVisible());

    // The frame and its keyboard window go with the combo.
    QPointer<CKeyMiniFrameWnd> frame = combo->GetKeyboardFrame();
    QPointer<CKeyChildWnd> keyboard = frame->GetKeyboard();
    // A QPointer turns null when its object is deleted, so both can still be asked after the combo
    // is gone.
    combo.reset();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(keyboard.isNull());

    CKeyComboBox broken;
    // An id for which no keyboard can be made gives -1 and leaves no frame behind.
    EXPECT_EQ(broken.CreateKeyboard(4711), -1);
    EXPECT_EQ(broken.GetKeyboardFrame(), nullptr);
}

TEST(KeyWidthDialog, TakesWholeNumbersFrom1To255)
{
    // Message 61716 goes with a number out of range, 61712 with text that is no number, the empty
    // one included. The limits are tried on both sides: 0 and 1, 255 and 256.
    struct Case {
        const char* text;
        QList<unsigned> messages;
        bool accepted;
    } cases[] = {
        {"0", {61716}, false}, {"256", {61716}, false}, {"abc", {61712}, false},
        {"", {61712}, false},  {"1", {}, true},         {"255", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kxtest::MessageRecorder messages;
        CKeyWidthDialog dialog;
        dialog.m_nKeysPerRow = 3;
        dialog.m_bStorePositions = 1;
        // Showing fills the controls from the members, so these are set first.
        dialog.show();
        EXPECT_EQ(dialog.m_pKeysPerRow->text(), QStringLiteral("3"));
        EXPECT_TRUE(dialog.m_pStore->isChecked());
        dialog.m_pKeysPerRow->setText(QString::fromLatin1(c.text));
        QTest::mouseClick(dialog.m_pStore, Qt::LeftButton);
        QTest::mouseClick(dialog.m_pOk, Qt::LeftButton);
        EXPECT_EQ(messages.Ids(), c.messages);
        // A refused input keeps the dialog open with the old 3 in its member. An accepted one
        // closes it and takes over both values, the store box having been clicked from on to off.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_nKeysPerRow, QString::fromLatin1(c.text).toInt());
            EXPECT_EQ(dialog.m_bStorePositions, 0);
        } else {
            EXPECT_EQ(dialog.m_nKeysPerRow, 3);
        }
        if (!c.messages.isEmpty() && c.messages[0] == 61716)
            EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Please enter an integer between 1 and 255."));
    }
}

namespace {

// Three layouts, the first active; counts every switch.
struct ThreeLayouts : CKeyboardLayoutService {
    QString active = QStringLiteral("00000407");
    int switches = 0;
    bool IsAvailable() const override { return true; }
    QString GetCurrentLayoutName() override { return active; }
    bool LoadLayout(const QString&) override { return true; }
    bool ActivateLayout(const QString& id) override
    {
        ++switches;
        active = id;
        return true;
    }
    QList<KeyboardLayoutInfo> GetLayouts() override
    {
        return {{"00000407", "German"}, {"0000040C", "French"}, {"00000419", "Russian"}};
    }
};

// Swaps the global layout service for the length of one test. The page is a member and so is built
// before SetUp installs the fake; tests that need the list call EnumKeyboardLayouts afterwards.
struct LayoutPage : ::testing::Test {
    ThreeLayouts layouts;
    CKeyboardLayoutService* previous = nullptr;
    kxtest::MessageRecorder messages;
    CKadroKeyboardLayoutPage page;
    void SetUp() override { previous = SetKeyboardLayoutService(&layouts); }
    void TearDown() override { SetKeyboardLayoutService(previous); }
    void pick(QComboBox* combo, int entry)
    {
        combo->setCurrentIndex(entry);
        // Qt emits activated for choices by the user and not for setCurrentIndex, so it is sent by
        // hand.
        emit combo->activated(entry);
    }
};

QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

TEST_F(LayoutPage, ListsFromTheLayoutAfterTheActiveOneAndSwitchesNothing)
{
    page.EnumKeyboardLayouts();
    // The active 00000407 stands first in the service's list and moves to the end, behind the
    // layouts that follow it.
    EXPECT_EQ(page.m_layoutIds, (QStringList{"0000040C", "00000419", "00000407"}));
    EXPECT_EQ(page.m_layoutNames, (QStringList{"French", "Russian", "German"}));
    EXPECT_EQ(layouts.switches, 0);
    EXPECT_EQ(layouts.active, QStringLiteral("00000407"));

    page.m_strFrontLayout = QStringLiteral("00000419");
    page.show();
    EXPECT_EQ(entries(page.m_pFront), (QStringList{"standard", "French", "Russian", "German"}));
    // Entry 0 is "standard", so a layout's entry is its list index plus 1: 00000419 has index 1
    // and shows as entry 2. The empty back id shows as entry 0.
    EXPECT_EQ(page.m_pFront->currentIndex(), 2);
    EXPECT_EQ(page.m_pBack->currentIndex(), 0);
    EXPECT_TRUE(messages.Ids().isEmpty());
    pick(page.m_pBack, 1);
    page.OnOK();
    EXPECT_EQ(page.m_strFrontLayout, QStringLiteral("00000419"));
    EXPECT_EQ(page.m_strBackLayout, QStringLiteral("0000040C"));
}

TEST_F(LayoutPage, ARemovedLayoutWarnsOnceShowsStandardAndIsKept)
{
    page.m_strFrontLayout = QStringLiteral("0000040C");
    page.m_strBackLayout = QStringLiteral("00000411"); // no longer installed
    page.EnumKeyboardLayouts();
    page.show();
    // One message, for the back side alone, since the front id is in the list.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35227});
    EXPECT_EQ(page.m_pBack->currentText(), QStringLiteral("standard"));
    page.OnOK();
    // Confirming without a pick keeps the id, though the box shows "standard"; a real pick of that
    // same entry below empties it.
    EXPECT_EQ(page.m_strBackLayout, QStringLiteral("00000411"));
    // "standard" picked by the learner empties the side.
    pick(page.m_pFront, 0);
    pick(page.m_pBack, 0);
    page.OnOK();
    EXPECT_EQ(page.m_strFrontLayout, QString());
    EXPECT_EQ(page.m_strBackLayout, QString());
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35227});
}

TEST_F(LayoutPage, WithoutALayoutServiceNothingIsListedOrWarnedAndIdsAreKept)
{
    // Replaces the fake for this test; TearDown still puts back the service saved in SetUp.
    SetKeyboardLayoutService(nullptr); // the offscreen platform's null service
    page.m_strFrontLayout = QStringLiteral("00000407");
    page.EnumKeyboardLayouts();
    page.show();
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(entries(page.m_pFront), QStringList{"standard"});
    page.OnOK();
    // An empty list does not count as a removed layout: the id stays and no warning comes, unlike
    // 00000411 in the test before.
    EXPECT_EQ(page.m_strFrontLayout, QStringLiteral("00000407"));
    EXPECT_EQ(page.m_strBackLayout, QString());
}

TEST_F(LayoutPage, HelpUsesThePagesOwnId)
{
    kxtest::FakeWindowServices services;
    unsigned help = 0;
    services.help = [&](unsigned id) { help = id; };
    page.OnHelp();
    EXPECT_EQ(help, 0x20101u);
}

TEST(KeysPage, ShowsThePathsAndChoosesKeySetFilesWithTheLoadDialog)
{
    kxtest::FakeWindowServices services;
    FileRequest asked;
    QString answer = QStringLiteral("/home/me/greek.key");
    // Captures by reference: the request can be checked after the click, and clearing the answer
    // later plays a cancelled dialog.
    services.chooseFile = [&](const FileRequest& r) {
        asked = r;
        return answer;
    };
    CKadroKeysPage page;
    page.m_strFrontKeys = QStringLiteral("/data/Standard.key");
    page.m_strBackKeys = QStringLiteral("/data/back.key");
    page.show();
    EXPECT_EQ(page.m_pFrontPath->toPlainText(), QStringLiteral("/data/Standard.key"));
    EXPECT_EQ(page.m_pBackPath->toPlainText(), QStringLiteral("/data/back.key"));
    EXPECT_FALSE(page.m_pFrontPath->isEnabled());
    EXPECT_TRUE(page.m_pFrontPath->isReadOnly());

    QTest::mouseClick(page.m_pBackBrowse, Qt::LeftButton);
    EXPECT_EQ(asked.title, LoadString(35431));
    EXPECT_EQ(asked.filter, LoadString(35429));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("key"));
    // The dialog opens in the working directory, not in /data where the present file lies.
    EXPECT_EQ(asked.folder, GetWorkingDirectory());
    EXPECT_TRUE(asked.mustExist);
    EXPECT_EQ(page.m_strBackKeys, QStringLiteral("/home/me/greek.key"));
    EXPECT_EQ(page.m_pBackPath->toPlainText(), QStringLiteral("/home/me/greek.key"));
    EXPECT_EQ(page.m_strFrontKeys, QStringLiteral("/data/Standard.key"));
    // Cancelled: nothing changes.
    answer.clear();
    QTest::mouseClick(page.m_pFrontBrowse, Qt::LeftButton);
    EXPECT_EQ(page.m_strFrontKeys, QStringLiteral("/data/Standard.key"));
}
