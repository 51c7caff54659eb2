// The keyboard window and its frame, driven through their widgets: key buttons
// typing into a real rich-text pane, shortcuts, the context menu's commands,
// attaching and letting go, and where the frame goes.
#include "cards/vokdoc.h"
#include "keyboard/keyboardgeometry.h"
#include "keyboard/keyboardids.h"
#include "keyboard/keystorage.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "keyboard/ui/richeditkeytarget.h"
#include "platform/charformatbridge.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/ui/multiricheditview.h"
#include "shell/appsettings.h"
#include "shell/keyboards.h"
#include "shell/paths.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A pane as the compose and response panes use the keyboard: attached on focus,
// its key presses offered to the keyboard first.
class TypingPane : public CMultiRichEditView {
public:
    CRichEditKeyTarget target{this};

protected:
    // A press that the keyboard handles stops here; passing it on as well would type the plain
    // letter besides the key's text. With no keyboard, or for a key it does not know, the normal
    // editing code runs.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (CKeyboard* k = GetWindowServices().MainKeyboard(); k && k->HandleKeyEvent(*e)) {
            e->accept();
            return;
        }
        CMultiRichEditView::keyPressEvent(e);
    }
};

// The format is static, so the pointer stays valid for the whole run. The mask names bold and
// italic while the effects hold bold alone: bold is switched on and italic explicitly off.
const CHARFORMAT* boldFormat()
{
    static const CHARFORMAT cf = [] {
        CHARFORMAT f;
        f.dwMask = CFM_BOLD | CFM_ITALIC;
        f.dwEffects = CFE_BOLD;
        return f;
    }();
    return &cf;
}

// A cursor reports the format of the character before it, hence the step of one: for pos 2 the
// cursor stands at 3 and describes the third character.
bool boldAt(QTextEdit& e, int pos)
{
    QTextCursor c(e.document());
    c.setPosition(pos + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

// The counter runs on across the tests of this process, so "front.key" becomes "kw1_front.key" in
// one test and gets a higher number in the next. The key set cache outlives a test, and a repeated
// path would meet an old entry.
QString uniquePath(const QString& name)
{
    static int counter = 0;
    return QDir(kxtest::TempDir()).filePath(QStringLiteral("kw%1_%2").arg(++counter).arg(name));
}

// A key set of the cache, under a path of its own.
CKeyStorage* cachedSet(const QString& name, std::initializer_list<const char*> texts, int perRow = 3)
{
    // The keys get virtual key 0 and modifier 0, which means no shortcut. The same path goes to
    // the set and to the cache, so GetPathName() and Find() agree.
    auto* set = new CKeyStorage;
    for (const char* t : texts)
        set->AddTail(new KeyContent(QString::fromUtf8(t), 0, 0));
    set->m_nKeysPerRow = perRow;
    const QString path = uniquePath(name);
    set->SetPathName(path);
    GetKeySetCache().Add(path, set);
    return set;
}

QStringList keyTexts(const CKeyStorage& set)
{
    QStringList texts;
    for (qsizetype i = 0; i < set.GetCount(); ++i)
        texts << set.GetKey(i)->GetText();
    return texts;
}

// Commands are recognised by the id in the action's data, not by their text. A separator carries
// no data and reads as 0. The result is null when the menu lacks the command.
QAction* menuAction(QMenu* menu, unsigned id)
{
    for (QAction* a : menu->actions())
        if (a->data().toUInt() == id)
            return a;
    return nullptr;
}

// Members are destroyed in reverse order, and the order matters: the deck goes first, while the
// frame, its keyboard and the window services that hear of its closing still exist. The pane goes
// before the document it is a view of.
struct KeyboardWindow : ::testing::Test {
    kxtest::FakeWindowServices services;
    kxtest::MessageRecorder messages;
    CMultiRichEditDoc paneDoc;
    TypingPane pane;
    CKeyMiniFrameWnd frame;
    CKeyChildWnd* keyboard = nullptr;
    std::unique_ptr<CVokDoc> deck = std::make_unique<CVokDoc>();
    CAppSettings& settings = GetAppSettings();
    int savedView = 0, savedStore = 0, savedLeft = 0, savedTop = 0;

    void SetUp() override
    {
        // The settings object is shared by the whole process, so the four values the tests change
        // are saved here and put back in TearDown.
        savedView = settings.m_bViewKeyBar;
        savedStore = settings.m_bStoreWinPos;
        savedLeft = settings.m_nKeyBarLeft;
        savedTop = settings.m_nKeyBarTop;
        settings.m_bViewKeyBar = 1;
        settings.m_bStoreWinPos = 0;
        // The document is a member of the fixture and must not delete itself when TearDown removes
        // its last view.
        paneDoc.m_bAutoDelete = false;
        paneDoc.AddView(&pane);
        pane.show();
        ASSERT_TRUE(frame.Create(nullptr, LoadString(IDS_KEYBOARD_TITLE), IDD_KEYBOARD, 100, 120));
        keyboard = frame.GetKeyboard();
        // Both handlers read the member when they are called, so TypingPane and a closing deck
        // reach this fixture's keyboard.
        services.mainKeyboard = [this] { return keyboard; };
        services.deckClosing = [this](CDocument* d) { keyboard->Disconnect(d, nullptr); };
        // The sides differ in their number of keys, seven against two, so a count of the buttons
        // tells which side is attached.
        deck->SetKeyboard(0, cachedSet("front.key", {"á", "é", "í", "ó", "ú", "ñ", "¿"}));
        deck->SetKeyboard(1, cachedSet("back.key", {"ä", "ö"}));
    }
    void TearDown() override
    {
        // The keyboard lets go of deck and pane first, while both are still whole.
        keyboard->Detach();
        paneDoc.RemoveView(&pane);
        settings.m_bViewKeyBar = savedView;
        settings.m_bStoreWinPos = savedStore;
        settings.m_nKeyBarLeft = savedLeft;
        settings.m_nKeyBarTop = savedTop;
    }
    // at() throws for an index without a button, so a wrong layout ends the test instead of
    // reading past the end.
    CKeyButton* button(int i) { return keyboard->Buttons().at(size_t(i)); }
    // Runs a menu command as the user picks it; the command runs once the menu is gone.
    void pick(unsigned buttonId, unsigned command)
    {
        // A button id of 0 stands for the background. Triggering the action does not yet run the
        // command: it waits in the event queue, so the menu is deleted first and processEvents()
        // then carries the command out. Checks made after pick() see its result.
        QMenu* menu = keyboard->MakeContextMenu(keyboard, buttonId);
        QAction* action = menuAction(menu, command);
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
        delete menu;
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(KeyboardWindow, AttachLaysOutOneButtonPerKeyAndShowsTheFrame)
{
    keyboard->Attach(deck.get(), 0, &pane.target);
    ASSERT_EQ(keyboard->Buttons().size(), 7u);
    EXPECT_TRUE(frame.isVisible());
    for (int i = 0; i < 7; ++i) {
        // Control ids count up from IDC_FIRST_KEY in key order. The menu commands rely on this to
        // get from a button back to its key's index.
        EXPECT_EQ(button(i)->GetDlgCtrlID(), unsigned(IDC_FIRST_KEY + i));
        EXPECT_EQ(button(i)->geometry(), keyboard->MapDialogRect(KeyButtonDialogRect(i, 3)));
        EXPECT_EQ(button(i)->toolTip(), LoadString(35260));
        EXPECT_FALSE(button(i)->OwnsFont());
    }
    // Seven keys in rows of three: 79 x 70 dialog units.
    EXPECT_EQ(keyboard->size(), keyboard->MapDialogSize(QSize(79, 70)));
    EXPECT_EQ(frame.size(), keyboard->MapDialogSize(QSize(79, 70)));
    EXPECT_EQ(frame.windowTitle(), KeyboardCaption(deck->GetKeyboard(0)->GetPathName()));

    // The other side: its own keys; an empty key set shows no buttons at the size before.
    keyboard->Attach(deck.get(), 1, &pane.target);
    EXPECT_EQ(keyboard->Buttons().size(), 2u);
    const QSize twoKeys = frame.size();
    // The deck now points to another set on the side that is already attached; Refresh() makes the
    // keyboard rebuild its buttons from it. Without keys there is nothing to measure, so the frame
    // keeps the size it had for two keys.
    deck->SetKeyboard(1, cachedSet("empty.key", {}));
    keyboard->Refresh();
    EXPECT_TRUE(keyboard->Buttons().empty());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.size(), twoKeys);
}

TEST_F(KeyboardWindow, AClickInsertsTheKeyWithItsFontAndTypingGoesOnAsBefore)
{
    CKeyStorage* keys = deck->GetKeyboard(0);
    keys->GetKey(0)->SetCharFormat(boldFormat());                     // pastes its font
    keys->GetKey(1)->SetCharFormat(boldFormat());
    keys->GetKey(1)->m_bPasteFont = false;                             // does not
    // The formats and the paste flag are set before Attach(), which builds the buttons checked
    // here.
    keyboard->Attach(deck.get(), 0, &pane.target);
    EXPECT_TRUE(button(0)->OwnsFont());
    EXPECT_TRUE(button(0)->font().bold());

    // QTest sends the keys straight to the pane, so the test does not depend on which window has
    // the focus.
    QTest::keyClicks(&pane, "ab");
    QTest::mouseClick(button(0), Qt::LeftButton);
    QTest::keyClicks(&pane, "c");
    QTest::mouseClick(button(1), Qt::LeftButton);
    // The positions used below are a 0, b 1, á 2, c 3 and é 4.
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("abácé"));
    EXPECT_FALSE(boldAt(pane, 1));
    EXPECT_TRUE(boldAt(pane, 2));  // á in the key's format
    EXPECT_FALSE(boldAt(pane, 3)); // c in the format from before the click
    EXPECT_FALSE(boldAt(pane, 4)); // é: its key does not paste its font

    // A selection is replaced.
    QTextCursor c = pane.textCursor();
    c.setPosition(0);
    // Positions 0 to 2 select "ab". Button 6 is the last of the seven keys, "¿", so "abácé"
    // becomes "¿ácé".
    c.setPosition(2, QTextCursor::KeepAnchor);
    pane.setTextCursor(c);
    QTest::mouseClick(button(6), Qt::LeftButton);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("¿ácé"));
}

// Shortcuts and clicks differ in two ways: a shortcut applies the key's format even with
// m_bPasteFont off, and the pane does not go back to the earlier format afterwards.
TEST_F(KeyboardWindow, AShortcutTypesTheKeyWithItsFormatWhateverItsPasteFlag)
{
    CKeyStorage* keys = deck->GetKeyboard(0);
    ASSERT_TRUE(keys->GetKey(5)->SetShortcut(0x4E, ModShift)); // Shift+N: ñ
    keys->GetKey(5)->SetCharFormat(boldFormat());
    keys->GetKey(5)->m_bPasteFont = false;
    ASSERT_TRUE(keys->GetKey(0)->SetShortcut(0x41, ModAltGr)); // Alt Gr+A: á
    keyboard->Attach(deck.get(), 0, &pane.target);

    QTest::keyClicks(&pane, "x");
    QTest::keyClick(&pane, Qt::Key_N, Qt::ShiftModifier);
    // Ctrl and Alt together count as Alt Gr, so this press finds the key stored with ModAltGr.
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&pane, Qt::Key_B); // no key has it: typed as usual
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("xñáb"));
    EXPECT_TRUE(boldAt(pane, 1));
    // The á key has no format of its own; its bold comes from the ñ typed just before it.
    EXPECT_TRUE(boldAt(pane, 2)); // the format stays after a shortcut

    // The other keys of the set hold virtual key 0 without modifiers, so a plain comparison would
    // match the first of them.
    EXPECT_FALSE(keyboard->HandleShortcut(0, ModNone)); // keys without a shortcut are never found
    EXPECT_TRUE(keyboard->HandleShortcut(0x4E, ModShift));
    // Attached to the other side, the front's shortcuts are gone.
    keyboard->Attach(deck.get(), 1, &pane.target);
    EXPECT_FALSE(keyboard->HandleShortcut(0x4E, ModShift));
}

TEST_F(KeyboardWindow, DiacriticKeysShowABlankAndRedButInsertOnlyTheMark)
{
    CKeyStorage* keys = deck->GetKeyboard(0);
    // U+0301 is a combining accent and needs a character to sit on. The button puts a blank before
    // it for display, while the key's stored text stays the bare mark.
    keys->GetKey(0)->SetText(QString(QChar(0x0301)));
    keys->GetKey(0)->m_bDiacritics = true;
    keyboard->Attach(deck.get(), 0, &pane.target);
    EXPECT_EQ(button(0)->Text(), QStringLiteral(" ") + QChar(0x0301));
    EXPECT_TRUE(button(0)->IsRed());
    EXPECT_FALSE(button(1)->IsRed());
    QTest::keyClicks(&pane, "e");
    QTest::mouseClick(button(0), Qt::LeftButton);
    // The text is compared as two characters, "e" and the mark; they are not merged into a single
    // "é".
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("e") + QChar(0x0301));
}

TEST_F(KeyboardWindow, LetsGoOfThePaneOrTheDeckThatGoesAway)
{
    keyboard->Attach(deck.get(), 0, &pane.target);
    // This target wraps the very pane that is attached, yet Disconnect() ignores it: what counts
    // is the target object, not the pane behind it.
    CRichEditKeyTarget other(&pane);
    keyboard->Disconnect(nullptr, &other); // another pane: nothing
    CVokDoc another;
    keyboard->Disconnect(&another, nullptr); // another deck: nothing
    EXPECT_EQ(keyboard->GetDeck(), deck.get());
    // One matching argument is enough to detach, even though the deck is passed as null.
    keyboard->Disconnect(nullptr, &pane.target);
    EXPECT_EQ(keyboard->GetDeck(), nullptr);
    EXPECT_EQ(keyboard->GetKeySet(), nullptr);
    EXPECT_TRUE(keyboard->Buttons().empty());
    EXPECT_FALSE(frame.isVisible());

    // A deck that is destroyed takes the keyboard with it.
    keyboard->Attach(deck.get(), 1, &pane.target);
    EXPECT_TRUE(frame.isVisible());
    // The keyboard hears of this through the deckClosing handler from SetUp, which calls
    // Disconnect() with the dying deck.
    deck.reset();
    EXPECT_EQ(keyboard->GetDeck(), nullptr);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(keyboard->HandleShortcut(0x41, ModNone));

    // No deck (a review without a card): detached.
    deck = std::make_unique<CVokDoc>();
    keyboard->Attach(deck.get(), 0, &pane.target);
    // Attaching to a null deck works as a detach and hides the frame.
    keyboard->Attach(nullptr, 0, &pane.target);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(KeyboardWindow, APaneThatWentAwayUnannouncedGetsNothing)
{
    // The pane is made with new so that it can be deleted while attached, without a call to
    // Disconnect(). Its target is a member and dies with it, so the keyboard has to notice by
    // itself that the target is gone.
    auto* gone = new TypingPane;
    keyboard->Attach(deck.get(), 0, &gone->target);
    delete gone;
    QTest::mouseClick(button(0), Qt::LeftButton);
    EXPECT_EQ(keyboard->GetTarget(), nullptr);
    // The shortcut is added after Attach(), so Refresh() follows before it is looked up. The
    // lookup still returns true: a key that was found counts as handled even when there is no pane
    // to receive the text.
    deck->GetKeyboard(0)->GetKey(0)->SetShortcut(0x31, ModNone);
    keyboard->Refresh();
    EXPECT_TRUE(keyboard->HandleShortcut(0x31, ModNone)); // found, typed nowhere
}

TEST_F(KeyboardWindow, ContextMenuEditsInsertsAndDeletesKeys)
{
    keyboard->Attach(deck.get(), 0, &pane.target);
    // Setting up the deck may have marked it as changed; clearing the flag makes the checks below
    // show the effect of the menu alone.
    deck->SetModifiedFlag(false);
    CKeyStorage* keys = deck->GetKeyboard(0);

    // On the background there is no key to edit or delete, so those two commands are disabled,
    // while the width concerns the whole set.
    QMenu* background = keyboard->MakeContextMenu(keyboard, 0);
    EXPECT_FALSE(menuAction(background, ID_KEY_EDIT)->isEnabled());
    EXPECT_FALSE(menuAction(background, ID_KEY_DELETE)->isEnabled());
    EXPECT_TRUE(menuAction(background, ID_KEYBOARD_WIDTH)->isEnabled());
    EXPECT_EQ(menuAction(background, ID_KEY_EDIT)->statusTip(), QStringLiteral("Modify virtual key and its shortcut"));
    // The menu belongs to whoever called MakeContextMenu().
    delete background;

    // Cancel changes nothing.
    pick(IDC_FIRST_KEY + 1, ID_KEY_EDIT);
    EXPECT_FALSE(deck->IsModified());

    // The handler tells the two commands apart by the text it receives: an inserted key arrives
    // empty and becomes "new", an existing one gets "!" added.
    services.editKey = [](CKeyStorage*, KeyContent& key) {
        key.SetText(key.GetText().isEmpty() ? QStringLiteral("new") : key.GetText() + QStringLiteral("!"));
        return true;
    };
    pick(IDC_FIRST_KEY + 1, ID_KEY_EDIT);
    EXPECT_EQ(keys->GetKey(1)->GetText(), QStringLiteral("é!"));
    EXPECT_EQ(button(1)->Text(), QStringLiteral("é!"));
    EXPECT_TRUE(deck->IsModified());

    // Button 2 is "í", so the first new key goes in at index 2 and the second one after "¿". Seven
    // keys become nine, and the deletion below leaves eight.
    pick(IDC_FIRST_KEY + 2, ID_KEY_INSERT); // before this key
    pick(0, ID_KEY_INSERT);                 // on the background: at the end
    EXPECT_EQ(keyTexts(*keys), QStringList({"á", "é!", "new", "í", "ó", "ú", "ñ", "¿", "new"}));
    EXPECT_EQ(keyboard->Buttons().size(), 9u);

    pick(IDC_FIRST_KEY, ID_KEY_DELETE);
    EXPECT_EQ(keyTexts(*keys).first(), QStringLiteral("é!"));
    EXPECT_EQ(keyboard->Buttons().size(), 8u);
}

TEST_F(KeyboardWindow, WidthRelaysTheKeysAndSetsWhetherPositionsAreKept)
{
    keyboard->Attach(deck.get(), 0, &pane.target);
    // The starting values differ from the expected 3 and false, so the checks fail if the handler
    // is not called or not given the current settings.
    int shownRow = 0;
    bool shownStore = true;
    services.keyboardWidth = [&](int& perRow, bool& store) {
        shownRow = perRow;
        shownStore = store;
        perRow = 4;
        store = true;
        return true;
    };
    pick(IDC_FIRST_KEY + 3, ID_KEYBOARD_WIDTH); // from a key's menu as from the background
    EXPECT_EQ(shownRow, 3);
    EXPECT_FALSE(shownStore);
    EXPECT_EQ(deck->GetKeyboard(0)->m_nKeysPerRow, 4);
    // The row length belongs to the key set, but whether positions are kept is a setting of the
    // whole program.
    EXPECT_EQ(settings.m_bStoreWinPos, 1);
    EXPECT_TRUE(deck->IsModified());
    // Index 4 shows that the row length took effect: with three keys per row it is the second key
    // of the second row, with four it is the first.
    EXPECT_EQ(button(4)->geometry(), keyboard->MapDialogRect(KeyButtonDialogRect(4, 4)));
    EXPECT_EQ(frame.size(), keyboard->MapDialogSize(KeyboardDialogSize(7, 4)));
}

TEST_F(KeyboardWindow, LoadTakesTheCachedSetAndAFailedLoadChangesNothing)
{
    const QString good = uniquePath("loaded.key");
    {
        // This set is written to disk and does not enter the cache. It lives on the stack, so its
        // key is cleared by hand once the file is saved.
        CKeyStorage set;
        set.AddTail(new KeyContent(QStringLiteral("ø"), 0, 0));
        ASSERT_TRUE(set.Save(good, true));
        ClearObList(set, true);
    }
    const QString bad = uniquePath("damaged.key");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length of 8 is given because the data contains zero bytes; without it QByteArray
        // would stop after the first byte.
        f.write(QByteArray("\x18\x00\x00\x00\x05\x00\x00\x00", 8)); // five keys announced, none there
    }
    keyboard->Attach(deck.get(), 0, &pane.target);
    CKeyStorage* before = deck->GetKeyboard(0);
    FileRequest asked;
    QString chosen = bad;
    // The handler holds "chosen" by reference, so assigning the other path further down changes
    // its answer without a new handler.
    services.chooseFile = [&](const FileRequest& r) {
        asked = r;
        return chosen;
    };
    deck->SetModifiedFlag(false);
    pick(0, ID_KEYSET_LOAD);
    EXPECT_EQ(asked.title, QStringLiteral("Choose a virtual keyboard"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("key"));
    EXPECT_TRUE(asked.mustExist);
    EXPECT_FALSE(messages.Messages().isEmpty()); // the failure is reported
    // A failed load must leave three things alone: the deck's set, the cache, which gets no entry
    // for the bad path, and the modified flag.
    EXPECT_EQ(deck->GetKeyboard(0), before);
    EXPECT_EQ(GetKeySetCache().Find(bad), nullptr);
    EXPECT_FALSE(deck->IsModified());

    chosen = good;
    pick(0, ID_KEYSET_LOAD);
    // The deck shows the cache's own set for that path, not a private copy, so other decks that
    // load the same file share it.
    EXPECT_EQ(deck->GetKeyboard(0), GetKeySetCache().Find(good));
    EXPECT_EQ(keyboard->GetKeySet(), deck->GetKeyboard(0));
    ASSERT_EQ(keyboard->Buttons().size(), 1u);
    EXPECT_EQ(button(0)->Text(), QStringLiteral("ø"));
    EXPECT_EQ(frame.windowTitle(), KeyboardCaption(good));
    EXPECT_TRUE(deck->IsModified());
}

TEST_F(KeyboardWindow, SaveAsKeepsEveryDeckThatSharesTheTargetFileValid)
{
    // Another deck shows the set cached under the file the keys are saved to.
    CVokDoc other;
    CKeyStorage* shared = cachedSet("shared.key", {"x", "y"});
    const QString target = shared->GetPathName();
    other.SetKeyboard(0, shared);
    // Both sides of the second deck point to the shared set, so replacing or deleting that object
    // would leave two pointers dangling.
    other.SetKeyboard(1, shared);

    keyboard->Attach(deck.get(), 0, &pane.target);
    CKeyStorage* original = deck->GetKeyboard(0);
    FileRequest asked;
    services.chooseSaveFile = [&](const FileRequest& r) {
        asked = r;
        return target;
    };
    pick(0, ID_KEYSET_SAVE_AS);
    EXPECT_EQ(asked.title, QStringLiteral("Save the virtual keyboard as..."));
    EXPECT_EQ(asked.initialPath, original->GetPathName());

    // The file holds the keys, the cache's set for that file holds them, and
    // both decks show that one set.
    EXPECT_EQ(GetKeySetCache().Find(target), shared);
    EXPECT_EQ(deck->GetKeyboard(0), shared);
    EXPECT_EQ(other.GetKeyboard(0), shared);
    EXPECT_EQ(keyTexts(*shared), keyTexts(*original));
    // The file is read into a separate set that bypasses the cache, so this checks what was
    // written to disk. Its keys are cleared by hand below.
    CKeyStorage reread;
    reread.Load(target);
    EXPECT_TRUE(reread.IsEqual(*original));
    ClearObList(reread, true);
    EXPECT_EQ(keyboard->Buttons().size(), 7u);

    // A new file: a copy enters the cache under it.
    const QString fresh = uniquePath("fresh.key");
    services.chooseSaveFile = [&](const FileRequest&) { return fresh; };
    pick(0, ID_KEYSET_SAVE_AS);
    // The attached deck shows the shared set by now. Saving under an unused path must not rename
    // that set, since the other deck still uses it, so the new entry has to be a different object.
    CKeyStorage* copy = GetKeySetCache().Find(fresh);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(deck->GetKeyboard(0), copy);
    EXPECT_EQ(copy->GetPathName(), fresh);
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(KeyboardWindow, ADeckSideThatSharesAnOwnedSetKeepsItWhenTheOtherSideChanges)
{
    deck->NewOwnedKeySet(0);
    CKeyStorage* owned = deck->GetKeyboard(0);
    owned->AddTail(new KeyContent(QStringLiteral("q"), 0, 0));
    // One owned set now serves both sides. Saving side 0 moves that side to a set for the new
    // file; the owned set may not be freed then, because side 1 still points to it.
    deck->SetKeyboard(1, owned); // both sides show the deck's own set
    keyboard->Attach(deck.get(), 0, &pane.target);
    const QString path = uniquePath("own.key");
    services.chooseSaveFile = [&](const FileRequest&) { return path; };
    pick(0, ID_KEYSET_SAVE_AS);
    EXPECT_EQ(deck->GetKeyboard(1), owned);
    EXPECT_EQ(keyTexts(*deck->GetKeyboard(1)), QStringList({"q"}));
    // The deck must still count as the owner through side 1, or nobody would free the set later.
    EXPECT_TRUE(deck->OwnsKeyboard(1));
}

TEST_F(KeyboardWindow, MovesAreKeptInTheKeySetAndUsedWhenPositionsAreStored)
{
    keyboard->Attach(deck.get(), 0, &pane.target);
    frame.move(210, 160);
    // The new place reaches the key set through the frame's move event, so pending events are
    // processed before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(deck->GetKeyboard(0)->m_x, 210);
    EXPECT_EQ(deck->GetKeyboard(0)->m_y, 160);

    // Not stored: the frame keeps its place for the other side.
    deck->GetKeyboard(1)->m_x = 400;
    deck->GetKeyboard(1)->m_y = 300;
    keyboard->Attach(deck.get(), 1, &pane.target);
    EXPECT_EQ(frame.pos(), QPoint(210, 160));

    // Stored: it goes to each key set's place, or to the settings' place.
    settings.m_bStoreWinPos = 1;
    keyboard->Attach(deck.get(), 0, &pane.target);
    EXPECT_EQ(frame.pos(), QPoint(210, 160));
    keyboard->Attach(deck.get(), 1, &pane.target);
    EXPECT_EQ(frame.pos(), QPoint(400, 300));
    CVokDoc other;
    // This set was given no position, so the frame falls back to the place in the settings, here
    // 50, 60.
    other.SetKeyboard(0, cachedSet("noplace.key", {"z"}));
    settings.m_nKeyBarLeft = 50;
    settings.m_nKeyBarTop = 60;
    keyboard->Attach(&other, 0, &pane.target);
    EXPECT_EQ(frame.pos(), QPoint(50, 60));
    // The second deck is a local variable, so the keyboard is detached before it goes out of
    // scope.
    keyboard->Detach();
}

TEST_F(KeyboardWindow, ClosingTheFrameSwitchesTheKeyboardOff)
{
    keyboard->Attach(deck.get(), 0, &pane.target);
    ASSERT_TRUE(frame.isVisible());
    // Closing hides the frame and clears the setting, so the next Attach() still builds buttons
    // but does not bring the frame back.
    frame.close();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(settings.m_bViewKeyBar, 0);
    keyboard->Attach(deck.get(), 1, &pane.target);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(keyboard->Buttons().size(), 2u); // still attached, typing by shortcut works
    settings.m_bViewKeyBar = 1;
    // Setting the flag alone shows nothing; Refresh() is what applies it.
    keyboard->Refresh();
    EXPECT_TRUE(frame.isVisible());
}

TEST(MainKeyboard, ItsPositionSurvivesARestartThroughTheSettingsFile)
{
    const QString root = uniquePath("restart");
    // Creating the subfolder also creates the root folder, in which the settings file is written
    // next.
    QDir().mkpath(root + "/work");
    const QString ini = root + "/kadro.ini";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[WorkingDirectory]\nWorkingDirectory=" + (root + "/work").toUtf8() + "\n");
    }
    const QString previousProfile = GetProfileName();
    // The profile name is global to the process, so the old one is kept and put back at the end.
    SetProfileName(ini);
    QPoint placed;
    {
        CAppSettings first;
        first.LoadSettings();
        CKeyMiniFrameWnd frame;
        ASSERT_TRUE(CreateMainKeyboard(frame, nullptr, first));
        EXPECT_FALSE(frame.isVisible());
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Virtual keyboard"));
        // Nothing stored yet: two thirds across, a third down.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The division by three comes first and drops the remainder: on a screen of 800 by 600,
        // 800 / 3 is 266, so x is 532, not 533, and y is 200.
        EXPECT_EQ(frame.pos(), QPoint(2 * (screen.width() / 3), screen.height() / 3));
        frame.move(123, 87);
        // The position is read back rather than taken as 123, 87, so a window system that adjusts
        // the move does not break the comparison.
        placed = frame.pos();
        // This copies the position into the settings object; SaveSettings() is what writes it to
        // the file.
        StoreKeyboardPosition(frame, first);
        ASSERT_TRUE(first.SaveSettings());
    }
    {
        CAppSettings second;
        second.LoadSettings();
        EXPECT_EQ(second.m_nKeyBarLeft, placed.x());
        EXPECT_EQ(second.m_nKeyBarTop, placed.y());
        CKeyMiniFrameWnd frame;
        ASSERT_TRUE(CreateMainKeyboard(frame, nullptr, second));
        EXPECT_EQ(frame.pos(), placed);
    }
    SetProfileName(previousProfile);
}

TEST(KeyboardMenu, TheMainFramesStatusLineShowsThePromptOfTheHighlightedItem)
{
    QMainWindow main;
    // The first call to statusBar() creates the bar, so it exists before a prompt is shown.
    main.statusBar();
    CKeyMiniFrameWnd frame;
    ASSERT_TRUE(frame.Create(&main, LoadString(IDS_KEYBOARD_TITLE), IDD_KEYBOARD, 10, 10));
    QMenu* menu = frame.GetKeyboard()->MakeContextMenu(frame.GetKeyboard(), 0);
    // The signal is emitted by hand, which stands in for moving the mouse over an opened menu.
    Q_EMIT menu->hovered(menuAction(menu, ID_KEYBOARD_WIDTH));
    EXPECT_EQ(main.statusBar()->currentMessage(),
              QStringLiteral("Set number of virtual keys per row and whether window position shall be remembered or not"));
    Q_EMIT menu->hovered(menuAction(menu, ID_KEYSET_SAVE_AS));
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("Save the virtual key set as a separate file"));
    delete menu;
}
