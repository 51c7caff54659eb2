/*
 * Opens the deck properties sheet from the front pane, changes its pages while it is up, and
 * checks what OK or Cancel leaves in the deck and in the application settings. The setup gives
 * deck and settings different known values, so that a copied value can be told from one that was
 * already there. Each test opens the compose window, hands Run() a function that works on the
 * modal sheet, and makes its final checks after Run() returns. The settings are shared by the
 * whole process, so the teardown restores them.
 */
#include "tests/compose/ui/compose_fixture.h"

#include "compose/ui/deckpropertiessheet.h"
#include "keyboard/keystorage.h"
#include "platform/layouts.h"
#include "shell/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

using composefix::ComposeTest;

namespace {

// Offers a fixed list of three layouts, so the layout page's contents do not depend on what is
// installed on the machine. Loading and activating report success without doing anything.
struct ThreeLayouts : CKeyboardLayoutService {
    bool IsAvailable() const override { return true; }
    QString GetCurrentLayoutName() override { return QStringLiteral("00000409"); }
    bool LoadLayout(const QString&) override { return true; }
    bool ActivateLayout(const QString&) override { return true; }
    QList<KeyboardLayoutInfo> GetLayouts() override
    {
        return {{"00000409", "English (US)"}, {"00000407", "German"}, {"00000419", "Russian"}};
    }
};

class DeckPropertiesTest : public ComposeTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because the lines below need its deck.
        ComposeTest::SetUp();
        CAppSettings& s = GetAppSettings();
        // The order matters: TearDown() puts these four strings back by index.
        saved = {s.m_strKeyFilename1, s.m_strKeyFilename2, s.m_strKeyboardLeft, s.m_strKeyboardRight};
        savedFormats[0] = s.m_cfStdLeft;
        savedFormats[1] = s.m_cfStdRight;
        s.m_strKeyFilename1 = QStringLiteral("old1.key");
        s.m_strKeyFilename2 = QStringLiteral("old2.key");
        s.m_strKeyboardLeft = QStringLiteral("00000409");
        s.m_strKeyboardRight = QStringLiteral("00000419");
        deck->SetLayoutId(0, QStringLiteral("00000407"));
        // An empty layout id is the "standard" choice, which OK must not copy over the default for
        // that side.
        deck->SetLayoutId(1, QString());
        deck->SetPrompt(0, QStringLiteral("Wie heißt das?"));
        // The setup's own changes must not count, or the tests could not tell whether the sheet
        // modified the deck.
        deck->SetModifiedFlag(false);
    }
    void TearDown() override
    {
        CAppSettings& s = GetAppSettings();
        s.m_strKeyFilename1 = saved[0];
        s.m_strKeyFilename2 = saved[1];
        s.m_strKeyboardLeft = saved[2];
        s.m_strKeyboardRight = saved[3];
        s.m_cfStdLeft = savedFormats[0];
        s.m_cfStdRight = savedFormats[1];
        ComposeTest::TearDown();
    }

    // Runs the sheet from the front pane; `edit` works on it while it is shown,
    // then it ends with OK or Cancel.
    void Run(const std::function<void(CKadroOptions&)>& edit, bool ok)
    {
        // The timer is set before the command because the command blocks in the sheet's own event
        // loop. The timer fires inside that loop, when the sheet is the active modal widget.
        QTimer::singleShot(0, [edit, ok] {
            auto* sheet = qobject_cast<CKadroOptions*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            edit(*sheet);
            if (ok)
                sheet->accept();
            else
                sheet->reject();
        });
        // This returns only after the sheet has ended, so callers may capture their locals by
        // reference in `edit`.
        Front()->OnCmdMsg(ID_DECK_PROPERTIES, nullptr);
    }

    QStringList saved;
    CHARFORMAT savedFormats[2];
};

CHARFORMAT arial12Bold()
{
    CHARFORMAT f;
    // The mask names the attributes that are meant to apply; the effects below say which of them
    // are on, so italic, underline and strikeout are explicitly off.
    f.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    f.dwEffects = CFE_BOLD | CFE_AUTOCOLOR;
    // The height is in twips, twenty to a point, so 240 is 12 points.
    f.yHeight = 240;
    f.SetFaceName(QStringLiteral("Arial"));
    return f;
}

} // namespace

TEST_F(DeckPropertiesTest, OkWithoutChangesMakesTheDecksPropertiesTheDefaults)
{
    ASSERT_TRUE(Open(deck));
    // The paths are read before the sheet runs, so the defaults are compared with what the deck
    // had when it opened.
    const QString front = deck->GetKeyboard(0)->GetPathName();
    const QString back = deck->GetKeyboard(1)->GetPathName();
    Run([](CKadroOptions& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Deck properties");
        EXPECT_EQ(sheet.Tabs()->count(), 5);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_EQ(sheet.QuestionsPage()->Edit(0)->text(), "Wie heißt das?");
    }, true);
    CAppSettings& s = GetAppSettings();
    // OK marks the deck as modified even when no page was touched.
    EXPECT_TRUE(deck->IsModified());
    EXPECT_EQ(s.m_strKeyFilename1, front);
    EXPECT_EQ(s.m_strKeyFilename2, back);
    EXPECT_EQ(s.m_strKeyboardLeft, "00000407");
    EXPECT_EQ(s.m_strKeyboardRight, "00000419"); // "standard" leaves it
    EXPECT_EQ(deck->GetLayoutId(1), "");
    // Comparing the bytes covers the whole format, not just its face and size.
    EXPECT_EQ(s.m_cfStdLeft.ToBytes(), deck->GetCharFormat(0).ToBytes());
    EXPECT_EQ(s.m_cfStdRight.ToBytes(), deck->GetCharFormat(1).ToBytes());
    EXPECT_EQ(deck->GetPrompt(0), "Wie heißt das?");
}

TEST_F(DeckPropertiesTest, CancelChangesNothing)
{
    ASSERT_TRUE(Open(deck));
    // This stands in for the font dialog: it fills the format it is given and returns true, as if
    // the user had confirmed.
    services->chooseFont = [](CHARFORMAT& f, bool effects) {
        EXPECT_TRUE(effects);
        f = arial12Bold();
        return true;
    };
    const QByteArray format = deck->GetCharFormat(0).ToBytes();
    CKeyStorage* keys = deck->GetKeyboard(1);
    const QString prompt = deck->GetPrompt(1);
    Run([&](CKadroOptions& sheet) {
        // Each of the five pages gets one change, so a page that wrote to the deck or the settings
        // before OK would be caught.
        sheet.FontPage()->ChooseFormat(0);
        sheet.QuestionsPage()->Edit(1)->setText(QStringLiteral("anders"));
        sheet.WrapPage()->Check(0)->setChecked(!deck->GetWordWrap(0));
        sheet.KeysPage()->m_strBackKeys = Path("other.key");
        sheet.LayoutPage()->m_pFront->setCurrentIndex(0);
    }, false);
    EXPECT_FALSE(deck->IsModified());
    EXPECT_EQ(deck->GetCharFormat(0).ToBytes(), format);
    // The same pointer means that the key set was not even reloaded.
    EXPECT_EQ(deck->GetKeyboard(1), keys);
    EXPECT_EQ(deck->GetPrompt(1), prompt);
    EXPECT_EQ(GetAppSettings().m_strKeyFilename2, "old2.key");
    EXPECT_EQ(GetAppSettings().m_strKeyboardLeft, "00000409");
}

TEST_F(DeckPropertiesTest, TheFontSampleNamesItsFormatInThatFormat)
{
    ASSERT_TRUE(Open(deck));
    services->chooseFont = [](CHARFORMAT& f, bool) {
        f = arial12Bold();
        return true;
    };
    Run([](CKadroOptions& sheet) {
        sheet.FontPage()->ChooseFormat(0);
        QTextEdit* sample = sheet.FontPage()->Sample(0);
        // 240 twips divided by 20 give the 12 in the sample text.
        EXPECT_EQ(sample->toPlainText(), "Arial; 12; Bold");
        QTextCursor c(sample->document());
        // A text cursor reports the format of the character before it, so position 1 describes the
        // first letter of the sample.
        c.setPosition(1);
        EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Arial");
        EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.0);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_FALSE(sample->isEnabled());
    }, true);
    EXPECT_EQ(deck->GetCharFormat(0).FaceName(), "Arial");
    EXPECT_EQ(deck->GetCharFormat(0).yHeight, 240);
    // The face has to reach the deck's other font form and the default for new decks as well, not
    // only the character format.
    EXPECT_EQ(deck->GetLogFont(0).FaceName(), "Arial");
    EXPECT_EQ(GetAppSettings().m_cfStdLeft.FaceName(), "Arial");
}

TEST_F(DeckPropertiesTest, WordWrapReachesThePanesAtOnce)
{
    // Wrapping is switched on before the window opens, so the pane starts with it and the later
    // change to NoWrap can only come from the sheet.
    deck->SetWordWrap(1, true);
    deck->SetModifiedFlag(false);
    ASSERT_TRUE(Open(deck));
    EXPECT_EQ(Back()->lineWrapMode(), QTextEdit::WidgetWidth);
    Run([](CKadroOptions& sheet) { sheet.WrapPage()->Check(1)->setChecked(false); }, true);
    EXPECT_FALSE(deck->GetWordWrap(1));
    EXPECT_EQ(Back()->m_nWordWrap, 0);
    EXPECT_EQ(Back()->lineWrapMode(), QTextEdit::NoWrap);
}

TEST_F(DeckPropertiesTest, AnUnreadableKeySetIsReportedAndItsPathStillStored)
{
    ASSERT_TRUE(Open(deck));
    // The length 13 is the text without its terminating zero.
    const QString bad = Write("broken.key", QByteArray("not a key set", 13));
    CKeyStorage* before = deck->GetKeyboard(1);
    Run([&](CKadroOptions& sheet) { sheet.KeysPage()->m_strBackKeys = bad; }, true);
    EXPECT_FALSE(rec.Messages().isEmpty());
    // The default takes the path although the file could not be read, while the deck's own key set
    // below ends up without a path.
    EXPECT_EQ(GetAppSettings().m_strKeyFilename2, bad);
    // The side has the keys read before the failure, in a set not saved over the file.
    ASSERT_TRUE(deck->GetKeyboard(1));
    EXPECT_NE(deck->GetKeyboard(1), before);
    EXPECT_TRUE(deck->GetKeyboard(1)->GetPathName().isEmpty());
    EXPECT_TRUE(deck->IsModified());
}

// Pages 2 and 3 are the keyboard pages: they show the deck's key-set paths and
// layout ids, and what they end with after OK reaches the deck and the defaults.
TEST_F(DeckPropertiesTest, TheKeyboardPagesShowTheDecksFieldsAndHandThemBack)
{
    ThreeLayouts layouts;
    // The service is swapped before the sheet is built. `layouts` is a local object, so the
    // previous service has to be back before this test returns.
    CKeyboardLayoutService* previous = SetKeyboardLayoutService(&layouts);
    ASSERT_TRUE(Open(deck));
    const QString front = deck->GetKeyboard(0)->GetPathName();
    const QString back = deck->GetKeyboard(1)->GetPathName();
    const QString other = Write("other.key", QByteArray());
    CKeyStorage* frontKeys = deck->GetKeyboard(0);
    Run([&](CKadroOptions& sheet) {
        ASSERT_EQ(sheet.Tabs()->widget(1), sheet.KeysPage());
        ASSERT_EQ(sheet.Tabs()->widget(2), sheet.LayoutPage());
        EXPECT_EQ(sheet.Tabs()->tabText(1), "Virtual keyboards");
        EXPECT_EQ(sheet.Tabs()->tabText(2), "Keyboard layouts");
        EXPECT_EQ(sheet.KeysPage()->m_strFrontKeys, front);
        EXPECT_EQ(sheet.KeysPage()->m_strBackKeys, back);
        CKadroKeyboardLayoutPage* page = sheet.LayoutPage();
        // The page keeps an order of its own: the service lists 00000409, 00000407, 00000419. An
        // index into one list must not be used for the other.
        EXPECT_EQ(page->m_layoutIds, QStringList({"00000407", "00000419", "00000409"}));
        sheet.Tabs()->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(page->m_pFront->currentText(), "German");
        // The deck's id for the back is empty, so the box shows "standard" and not the Russian
        // layout from the settings.
        EXPECT_EQ(page->m_pBack->currentText(), "standard");
        const int russian = page->m_pBack->findText(QStringLiteral("Russian"));
        page->m_pBack->setCurrentIndex(russian);
        // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit page->m_pBack->activated(russian); // as the learner picks it
        sheet.KeysPage()->m_strBackKeys = other;
    }, true);
    SetKeyboardLayoutService(previous);
    CAppSettings& s = GetAppSettings();
    EXPECT_EQ(deck->GetLayoutId(0), "00000407");
    EXPECT_EQ(deck->GetLayoutId(1), "00000419");
    EXPECT_EQ(s.m_strKeyboardLeft, "00000407");
    EXPECT_EQ(s.m_strKeyboardRight, "00000419");
    EXPECT_EQ(s.m_strKeyFilename1, front);
    EXPECT_EQ(s.m_strKeyFilename2, other);
    // The front path was not changed, so that side keeps its key-set object while only the back
    // gets a new path.
    EXPECT_EQ(deck->GetKeyboard(0), frontKeys);
}
