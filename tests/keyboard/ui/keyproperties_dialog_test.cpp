// The key-properties dialog driven as the learner does: shortcuts captured by
// pressing them, the paste boxes, the font, the diacritics blank, the
// character map's clipboard, and the dialog run from the keyboard's Edit.
#include "cards/vokdoc.h"
#include "keyboard/keyboardids.h"
#include "keyboard/keystorage.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "keyboard/ui/keypropertiesdialog.h"
#include "platform/commands.h"
#include "platform/keyevents.h"
#include "platform/strings.h"
#include "shell/fonts.h"
#include "shell/keyboards.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The dialog with its font dialog scripted.
class TestKeyDialog : public CKeyPropertiesDialog {
public:
    // An empty value plays the user's cancel, so a test has to assign a font before the dialog can
    // return one.
    std::optional<LOGFONT> font; // none: the font dialog is cancelled
protected:
    bool RunFontDialog(LOGFONT& lf) override
    {
        if (!font)
            return false;
        lf = *font;
        return true;
    }
};

// Without withSize the height is still stored, but CFM_SIZE is missing from the mask, so it does
// not count as part of the format.
CHARFORMAT formatOf(const char* face, qint32 height, bool withSize = true)
{
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_BOLD | (withSize ? CFM_SIZE : 0);
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = height;
    cf.SetFaceName(QString::fromLatin1(face));
    return cf;
}

// Three objects play together: the set holds the original key, the dialog edits the copy, and the
// original is passed along so that its own shortcut is not taken for another key's.
struct KeyDialog : ::testing::Test {
    kxtest::FakeWindowServices services;
    kxtest::MessageRecorder messages;
    CKeyStorage set;
    KeyContent* original = nullptr; // in the set: "ä" on Ctrl+1
    KeyContent copy;
    TestKeyDialog dialog;
    bool inFront = true;

    void SetUp() override
    {
        // Whether Alt Gr is held is remembered outside the dialog, so it is cleared before and
        // after each test.
        SetAltGrHeld(false);
        original = new KeyContent(QStringLiteral("ä"), 0x31, ModCtrl);
        set.AddTail(original);
        set.AddTail(new KeyContent(QStringLiteral("ö"), 0x4B, ModShift)); // Shift+K
        copy.CopyFrom(*original);
        // The handler reads the member at each call, so a test can switch inFront while the dialog
        // is open.
        services.charMapInFront = [this] { return inFront; };
    }
    void TearDown() override
    {
        // Ending the dialog first stops it from following the clipboard before the keys it refers
        // to are deleted.
        dialog.reject();
        ClearObList(set, true);
        SetAltGrHeld(false);
    }
    void open()
    {
        // The dialog gets its key before it is shown. A test that needs other key data changes the
        // copy before calling open().
        dialog.SetKey(&set, &copy, original);
        dialog.show();
    }
    void capture() { QTest::mouseClick(dialog.m_pCapture, Qt::LeftButton); }
    // The key goes to the dialog itself and not to the field that has the focus, since the dialog
    // does the capturing.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&dialog, Qt::Key(key), mods); }
    QString shortcutText() const { return dialog.m_pShortcut->text(); }
    // The clipboard takes ownership of the data, so the callers do not delete it.
    void copyToClipboard(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    void copyHtml(const QString& text, const char* face)
    {
        auto* data = new QMimeData;
        data->setText(text);
        // The markup carries a face and a size of 20 points. The size is there to show that the
        // dialog takes over the face alone.
        data->setHtml(QStringLiteral("<span style=\"font-family:'%1'; font-size:20pt\">%2</span>")
                          .arg(QString::fromLatin1(face), text));
        copyToClipboard(data);
    }
};

// A main frame that counts its Character Map commands.
struct CharMapFrame : CCmdTarget {
    int runs = 0;
    // The router calls this for two purposes: with a CCmdUI it asks whether the command is
    // enabled, with null it runs it. Only the second kind is counted.
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override
    {
        if (id != ID_CHARACTER_MAP)
            return false;
        if (ui)
            ui->Enable(true);
        else
            ++runs;
        return true;
    }
};

} // namespace

TEST_F(KeyDialog, ShortcutsAreWrittenWithTheirModifiers)
{
    // The modifier code is 0 for none, 1 Ctrl, 2 Shift, 3 both, 4 Alt Gr and 5 Shift with Alt Gr;
    // 9 is out of range and adds no prefix. Function keys start at 0x70, so 0x7F is F16, and
    // keypad digits start at 0x60, so 0x62 is 2. A virtual key of 0 gives an empty text.
    struct Case {
        qint32 code, vk;
        const char* text;
    } cases[] = {
        {1, 'A', "Ctrl+A"},           {4, 0x62, "Alt Gr+KeyPad:2"},     {0, 0, ""},
        {3, 'J', "Shift+Ctrl+J"},     {5, 0x63, "Shift+Alt Gr+KeyPad:3"}, {2, 'K', "Shift+K"},
        {0, 0x74, "F5"},              {1, 0x7F, "Ctrl+F16"},            {0, 'Q', "Q"},
        {1, '7', "Ctrl+7"},           {0, 0x60, "KeyPad:0"},            {9, 'A', "A"},
    };
    open();
    for (const Case& c : cases) {
        // The copy is changed behind the dialog's back; FormatShortcut() reads the key afresh, so
        // it needs no new SetKey().
        copy.m_nVirtualKey = c.vk;
        copy.m_nModifierCode = c.code;
        EXPECT_EQ(dialog.FormatShortcut(), QString::fromLatin1(c.text)) << c.code << " " << c.vk;
    }
}

TEST_F(KeyDialog, CaptureTakesCombinationsAndRefusesReservedAndUnsupportedOnes)
{
    open();
    EXPECT_EQ(shortcutText(), QStringLiteral("Ctrl+1"));
    capture();
    ASSERT_TRUE(dialog.IsCapturing());
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    // A new key event starts out as accepted. Ignoring it first makes the check below prove that
    // the dialog accepted it. Qt then delivers the combination as an ordinary key press instead of
    // running a shortcut.
    override.ignore();
    QCoreApplication::sendEvent(&dialog, &override);
    EXPECT_TRUE(override.isAccepted()); // no program shortcut takes the key
    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier); // the italic command
    // A refused combination gives message 35241 and leaves capture on, so the next press can be
    // tried without another click on the button.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35241});
    EXPECT_TRUE(dialog.IsCapturing());
    press(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(dialog.IsCapturing());
    EXPECT_FALSE(dialog.m_pCapture->isChecked());
    EXPECT_EQ(shortcutText(), QStringLiteral("Shift+Ctrl+J"));
    // The captured shortcut is written to the copy at once, not when OK is pressed.
    EXPECT_EQ(copy.m_nVirtualKey, 0x4A);
    EXPECT_EQ(copy.m_nModifierCode, ModCtrlShift);

    // Ctrl alone says nothing and capture goes on; Ctrl+7 is taken.
    messages.Clear();
    capture();
    QTest::keyPress(&dialog, Qt::Key_Control);
    EXPECT_TRUE(dialog.IsCapturing());
    // Ctrl is still held from the separate press above, as it is when a person types the
    // combination.
    QTest::keyClick(&dialog, Qt::Key_7, Qt::ControlModifier);
    QTest::keyRelease(&dialog, Qt::Key_Control);
    EXPECT_EQ(shortcutText(), QStringLiteral("Ctrl+7"));

    // F5 alone is ignored, F1 is the help key, Space is no key of a shortcut,
    // Alt+Q is no capture key at all: capture goes on through all of them.
    capture();
    press(Qt::Key_F5);
    press(Qt::Key_F1);
    press(Qt::Key_Space);
    press(Qt::Key_Q, Qt::AltModifier);
    press(Qt::Key_Return);
    // Five presses give three messages, so some are passed over in silence. Capture and the
    // shortcut Ctrl+7 survive both kinds.
    EXPECT_EQ(messages.Ids(), (QList<unsigned>{35241, 35224, 35224}));
    EXPECT_TRUE(dialog.IsCapturing());
    EXPECT_TRUE(dialog.isVisible()); // Enter did not end the dialog
    EXPECT_EQ(shortcutText(), QStringLiteral("Ctrl+7"));

    // Q alone is taken, with the warning that it replaces the character.
    messages.Clear();
    press(Qt::Key_Q);
    // Message 35225 is a warning, not a refusal: the shortcut is stored all the same, without a
    // modifier.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35225});
    EXPECT_EQ(shortcutText(), QStringLiteral("Q"));
    EXPECT_EQ(copy.m_nModifierCode, ModNone);
}

TEST_F(KeyDialog, AltGrWithShiftAndTheKeypad)
{
    open();
    capture();
    // Alt Gr is followed through its own press and release, since the click between them carries
    // Shift and the keypad flag but nothing that tells of Alt Gr.
    QKeyEvent altGrDown(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier);
    QKeyEvent altGrUp(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &altGrDown);
    // With Shift, the 3 on the keypad arrives as Page Down. The keypad flag is what tells it from
    // the separate Page Down key.
    QTest::keyClick(&dialog, Qt::Key_PageDown, Qt::ShiftModifier | Qt::KeypadModifier); // keypad 3 with Shift
    QCoreApplication::sendEvent(&dialog, &altGrUp);
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(shortcutText(), QStringLiteral("Shift+Alt Gr+KeyPad:3"));
    EXPECT_FALSE(IsAltGrHeld());
}

TEST_F(KeyDialog, AnotherKeysShortcutIsRefusedTheKeysOwnIsTakenAlsoAfterReset)
{
    open();
    capture();
    // Shift+K belongs to the "ö" key that SetUp put in the set.
    press(Qt::Key_K, Qt::ShiftModifier);
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35242});
    EXPECT_TRUE(dialog.IsCapturing());
    press(Qt::Key_1, Qt::ControlModifier);
    // The list still holds the one message from before: Ctrl+1 is found in the set, but on the
    // original key, which may keep it.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35242});
    EXPECT_EQ(shortcutText(), QStringLiteral("Ctrl+1"));

    // Reset empties the copy, while the original in the set still has Ctrl+1. Taking it again
    // works because the original is left out of the search, not because the copy still matches.
    QTest::mouseClick(dialog.m_pReset, Qt::LeftButton);
    EXPECT_EQ(shortcutText(), QString());
    EXPECT_EQ(copy.m_nVirtualKey, 0);
    EXPECT_EQ(copy.m_nModifierCode, 0);
    EXPECT_FALSE(dialog.IsCapturing());
    capture();
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(shortcutText(), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35242});
    // A new key (no original) may not take it.
    dialog.SetKey(&set, &copy, nullptr);
    capture();
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(messages.Ids(), (QList<unsigned>{35242, 35242}));
}

TEST_F(KeyDialog, DiacriticsShowABlankThatOkDrops)
{
    copy.SetText(QStringLiteral("\u0301"));
    copy.m_bDiacritics = true;
    open();
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral(" \u0301"));
    EXPECT_TRUE(dialog.m_pDiacritics->isChecked());
    // The whole text, blank included, is selected on opening, so typing replaces it.
    EXPECT_EQ(dialog.m_pChars->textCursor().selectedText(), QStringLiteral(" \u0301"));
    QTest::mouseClick(dialog.m_pDiacritics, Qt::LeftButton);
    // Each click on the box adds or removes the leading blank in the field; the mark itself stays.
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("\u0301"));
    QTest::mouseClick(dialog.m_pDiacritics, Qt::LeftButton);
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral(" \u0301"));
    QTest::mouseClick(dialog.m_pOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The blank is for display and does not get into the key.
    EXPECT_EQ(copy.GetText(), QStringLiteral("\u0301"));
    EXPECT_TRUE(copy.m_bDiacritics);
}

TEST_F(KeyDialog, FontLabelPasteBoxesAndTheFontDialog)
{
    // The flag is changed before open(), because the dialog fills its boxes from the key.
    copy.m_bPasteFont = false;
    open();
    EXPECT_EQ(dialog.m_pFontLabel->text(), QStringLiteral("No font format"));
    EXPECT_TRUE(dialog.m_pNoPasteFont->isChecked());
    // The box for the size depends on the one for the font: with no font pasted there is no size
    // to decide about, so it is disabled.
    EXPECT_FALSE(dialog.m_pNoPasteSize->isEnabled());
    EXPECT_TRUE(dialog.m_pNoPasteSize->isChecked()); // no format: no size
    QTest::mouseClick(dialog.m_pNoPasteFont, Qt::LeftButton);
    // The box is worded negatively, so unticking it sets m_bPasteFont, and it does so without
    // waiting for OK.
    EXPECT_TRUE(copy.m_bPasteFont);
    EXPECT_TRUE(dialog.m_pNoPasteSize->isEnabled());

    // A cancelled font dialog changes nothing; a chosen font becomes the key's format.
    QTest::mouseClick(dialog.m_pFont, Qt::LeftButton);
    EXPECT_EQ(copy.GetCharFormat(), nullptr);
    LOGFONT lf;
    lf.SetFaceName(QStringLiteral("DejaVu Serif"));
    lf.lfHeight = -27;
    lf.lfWeight = 700;
    dialog.font = lf;
    QTest::mouseClick(dialog.m_pFont, Qt::LeftButton);
    ASSERT_NE(copy.GetCharFormat(), nullptr);
    EXPECT_EQ(copy.GetCharFormat()->FaceName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dialog.m_pFontLabel->text(), DescribeCharFormat(*copy.GetCharFormat()));
    // The field shows the face at its own size.
    QTextCursor c(dialog.m_pChars->document());
    // The cursor steps past the first character because charFormat() describes the character
    // before it.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(c.charFormat().hasProperty(QTextFormat::FontPointSize));
}

TEST_F(KeyDialog, UntickingNoPasteSizeBringsTheHeightTo235Twips)
{
    // The height of 400 is stored but not marked in the mask, so the box for not pasting the size
    // starts ticked.
    const CHARFORMAT big = formatOf("DejaVu Sans", 400, false);
    copy.SetCharFormat(&big);
    open();
    EXPECT_TRUE(dialog.m_pNoPasteSize->isChecked());
    QTest::mouseClick(dialog.m_pNoPasteSize, Qt::LeftButton);
    EXPECT_FALSE(dialog.m_pNoPasteSize->isChecked());
    // Unticking replaces the stored 400 with 235 and adds CFM_SIZE; ticking again takes the mask
    // bit away. Twips are twentieths of a point, so 235 is 11.75 points.
    EXPECT_EQ(copy.GetCharFormat()->yHeight, 235);
    EXPECT_TRUE(copy.GetCharFormat()->dwMask & CFM_SIZE);
    QTest::mouseClick(dialog.m_pNoPasteSize, Qt::LeftButton);
    EXPECT_FALSE(copy.GetCharFormat()->dwMask & CFM_SIZE);
    EXPECT_EQ(dialog.m_pFontLabel->text(), DescribeCharFormat(*copy.GetCharFormat()));
}

TEST_F(KeyDialog, ACharacterCopiedInTheCharacterMapBecomesTheKeyOnce)
{
    open();
    // Changing the clipboard is enough; the open dialog reacts without a click. The character
    // equals the key's own text here, so the format, null until now, is what shows that it was
    // taken.
    copyHtml(QStringLiteral("ä"), "DejaVu Serif");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("ä"));
    ASSERT_NE(copy.GetCharFormat(), nullptr);
    EXPECT_EQ(copy.GetCharFormat()->FaceName(), QStringLiteral("DejaVu Serif"));
    // The 20 points in the copied markup are left out.
    EXPECT_FALSE(copy.GetCharFormat()->dwMask & CFM_SIZE);
    EXPECT_EQ(dialog.m_pFontLabel->text(), DescribeCharFormat(*copy.GetCharFormat()));
    EXPECT_EQ(dialog.m_pChars->textCursor().selectedText(), QStringLiteral("ä"));
    // The same character again changes nothing.
    dialog.m_pChars->setPlainText(QStringLiteral("x"));
    copyHtml(QStringLiteral("ä"), "DejaVu Serif");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("x"));
    // "..." runs the main frame's Character Map command and forgets the last one.
    CharMapFrame mainFrame;
    // The router keeps a pointer to a local frame, so it is set back to null right after the
    // click.
    CCommandRouter::Instance().SetMainFrame(&mainFrame);
    QTest::mouseClick(dialog.m_pCharMap, Qt::LeftButton);
    CCommandRouter::Instance().SetMainFrame(nullptr);
    EXPECT_EQ(mainFrame.runs, 1);
    copyHtml(QStringLiteral("ä"), "DejaVu Serif");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("ä"));
    // With diacritics shown, behind a blank; OK keeps the character alone.
    dialog.m_pDiacritics->click();
    // A different character from the last one is copied, so it is taken even though nothing was
    // reset in between.
    copyHtml(QStringLiteral("é"), "DejaVu Sans");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral(" é"));
    QTest::mouseClick(dialog.m_pOk, Qt::LeftButton);
    EXPECT_EQ(copy.GetText(), QStringLiteral("é"));
    EXPECT_TRUE(copy.m_bDiacritics);
}

TEST_F(KeyDialog, PlainTextKeepsTheKeysFormat)
{
    // Plain text brings no font along, so the character changes while the format, size included,
    // has to stay equal to this one.
    const CHARFORMAT serif = formatOf("DejaVu Serif", 240);
    copy.SetCharFormat(&serif);
    open();
    auto* data = new QMimeData;
    data->setText(QStringLiteral("ß"));
    copyToClipboard(data);
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("ß"));
    EXPECT_EQ(*copy.GetCharFormat(), serif);
}

TEST_F(KeyDialog, NothingIsTakenWhenTheMapIsNotInFrontOrTheClipboardHoldsNoText)
{
    open();
    inFront = false;
    copyHtml(QStringLiteral("ä"), "DejaVu Serif");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("ä")); // the key's own text
    dialog.m_pChars->setPlainText(QStringLiteral("x"));
    copyHtml(QStringLiteral("ü"), "DejaVu Serif");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("x"));
    // The map counts as being in front again, so the image is now the one reason why nothing is
    // taken.
    inFront = true;
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("x"));
    EXPECT_EQ(copy.GetCharFormat(), nullptr);
    // After the dialog, the clipboard is no longer followed.
    dialog.reject();
    copyHtml(QStringLiteral("ü"), "DejaVu Serif");
    EXPECT_EQ(dialog.m_pChars->toPlainText(), QStringLiteral("x"));
}

TEST_F(KeyDialog, HelpOpensTheDialogsPage)
{
    // The value starts at 0, so the check fails if the help handler is not called.
    unsigned help = 0;
    services.help = [&](unsigned id) { help = id; };
    open();
    QTest::mouseClick(dialog.m_pHelp, Qt::LeftButton);
    EXPECT_EQ(help, 0x207D7u);
}

namespace {

// The keyboard's Edit and Insert with the real dialog behind the window services.
struct KeyboardEdit : ::testing::Test {
    kxtest::FakeWindowServices services;
    kxtest::MessageRecorder messages;
    CKeyMiniFrameWnd frame;
    CKeyChildWnd* keyboard = nullptr;
    std::unique_ptr<CVokDoc> deck = std::make_unique<CVokDoc>();
    CKeyStorage* keys = nullptr;
    // The script runs between showing the dialog and reading its result. It has to press OK to be
    // accepted; a dialog it leaves open reads as cancelled.
    std::function<void(CKeyPropertiesDialog&)> script; // what the learner does

    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, QStringLiteral("Virtual keyboard"), IDD_KEYBOARD, 100, 100));
        keyboard = frame.GetKeyboard();
        keys = new CKeyStorage;
        keys->AddTail(new KeyContent(QStringLiteral("ä"), 0x31, ModCtrl));
        keys->AddTail(new KeyContent(QStringLiteral("ö"), 0, 0));
        // The counter gives each test its own path, because the key set cache lives longer than
        // the fixture.
        static int n = 0;
        const QString path = QDir(kxtest::TempDir()).filePath(QStringLiteral("edit%1.key").arg(++n));
        keys->SetPathName(path);
        GetKeySetCache().Add(path, keys);
        deck->SetKeyboard(0, keys);
        // The flag is cleared after the keys are set, so later checks show the effect of the edit
        // alone.
        deck->SetModifiedFlag(false);
        // Editing keys needs no pane, so the target is null.
        keyboard->Attach(deck.get(), 0, nullptr);
        services.editKey = [this](CKeyStorage* set, KeyContent& key) {
            // The dialog is shown and not run with exec(), so the script can drive it directly
            // with no nested event loop. The original comes from the fake services, as the key
            // handed in here is the one being edited.
            CKeyPropertiesDialog dialog;
            dialog.SetKey(set, &key, services.editedOriginal);
            dialog.show();
            script(dialog);
            return dialog.result() == QDialog::Accepted;
        };
    }
    void TearDown() override { keyboard->Detach(); }
};

} // namespace

TEST_F(KeyboardEdit, CancelLeavesTheSetAloneOkChangesItAndMarksTheDeck)
{
    // The script changes the field and clears the shortcut before cancelling. The key in the set
    // keeps "ä" and 0x31, since the dialog works on a copy.
    script = [](CKeyPropertiesDialog& d) {
        d.m_pChars->setPlainText(QStringLiteral("x"));
        QTest::mouseClick(d.m_pReset, Qt::LeftButton);
        d.reject();
    };
    keyboard->EditKey(IDC_FIRST_KEY);
    EXPECT_EQ(keys->GetKey(0)->GetText(), QStringLiteral("ä"));
    EXPECT_EQ(keys->GetKey(0)->m_nVirtualKey, 0x31);
    EXPECT_FALSE(deck->IsModified());

    // OK: the key's own shortcut is captured again without a message.
    script = [](CKeyPropertiesDialog& d) {
        d.m_pChars->setPlainText(QStringLiteral("å"));
        QTest::mouseClick(d.m_pCapture, Qt::LeftButton);
        // The digit stays the same and Shift is added, so the modifier goes from ModCtrl to
        // ModCtrlShift while the virtual key remains 0x31.
        QTest::keyClick(&d, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::mouseClick(d.m_pOk, Qt::LeftButton);
    };
    keyboard->EditKey(IDC_FIRST_KEY);
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(keys->GetKey(0)->GetText(), QStringLiteral("å"));
    EXPECT_EQ(keys->GetKey(0)->m_nModifierCode, ModCtrlShift);
    EXPECT_TRUE(deck->IsModified());
    EXPECT_EQ(keyboard->Buttons().at(0)->Text(), QStringLiteral("å"));

    // Insert: a new key before the second; it may not take the first key's shortcut.
    script = [](CKeyPropertiesDialog& d) {
        d.m_pChars->setPlainText(QStringLiteral("ø"));
        QTest::mouseClick(d.m_pCapture, Qt::LeftButton);
        // The first key received Ctrl+Shift+1 in the edit above, so this press is refused with
        // message 35242. Capture stays on, and the next press, Ctrl+2, is taken as 0x32.
        QTest::keyClick(&d, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&d, Qt::Key_2, Qt::ControlModifier);
        QTest::mouseClick(d.m_pOk, Qt::LeftButton);
    };
    // The new key goes in at index 1, between "å" and "ö", which makes three keys.
    keyboard->InsertKeyAt(IDC_FIRST_KEY + 1);
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35242});
    ASSERT_EQ(keys->GetCount(), 3);
    EXPECT_EQ(keys->GetKey(1)->GetText(), QStringLiteral("ø"));
    EXPECT_EQ(keys->GetKey(1)->m_nVirtualKey, 0x32);
}
