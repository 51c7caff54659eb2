#include "tests/compose/ui/compose_fixture.h"

#include "compose/ui/deckpropertiessheet.h"
#include "keyboard/keystorage.h"
#include "shell/fonts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

using composefix::ComposeTest;

namespace {

class DeckPropertiesTest : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        CAppSettings& s = GetAppSettings();
        saved = {s.m_strKeyFilename1, s.m_strKeyFilename2, s.m_strKeyboardLeft, s.m_strKeyboardRight};
        savedFormats[0] = s.m_cfStdLeft;
        savedFormats[1] = s.m_cfStdRight;
        s.m_strKeyFilename1 = QStringLiteral("old1.key");
        s.m_strKeyFilename2 = QStringLiteral("old2.key");
        s.m_strKeyboardLeft = QStringLiteral("00000409");
        s.m_strKeyboardRight = QStringLiteral("00000419");
        deck->SetLayoutId(0, QStringLiteral("00000407"));
        deck->SetLayoutId(1, QString());
        deck->SetPrompt(0, QStringLiteral("Wie heißt das?"));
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
        QTimer::singleShot(0, [edit, ok] {
            auto* sheet = qobject_cast<CKadroOptions*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            edit(*sheet);
            if (ok)
                sheet->accept();
            else
                sheet->reject();
        });
        Front()->OnCmdMsg(ID_DECK_PROPERTIES, nullptr);
    }

    QStringList saved;
    CHARFORMAT savedFormats[2];
};

CHARFORMAT arial12Bold()
{
    CHARFORMAT f;
    f.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    f.dwEffects = CFE_BOLD | CFE_AUTOCOLOR;
    f.yHeight = 240;
    f.SetFaceName(QStringLiteral("Arial"));
    return f;
}

} // namespace

TEST_F(DeckPropertiesTest, OkWithoutChangesMakesTheDecksPropertiesTheDefaults)
{
    ASSERT_TRUE(Open(deck));
    const QString front = deck->GetKeyboard(0)->GetPathName();
    const QString back = deck->GetKeyboard(1)->GetPathName();
    Run([](CKadroOptions& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Deck properties");
        EXPECT_EQ(sheet.Tabs()->count(), 5);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_EQ(sheet.QuestionsPage()->Edit(0)->text(), "Wie heißt das?");
    }, true);
    CAppSettings& s = GetAppSettings();
    EXPECT_TRUE(deck->IsModified());
    EXPECT_EQ(s.m_strKeyFilename1, front);
    EXPECT_EQ(s.m_strKeyFilename2, back);
    EXPECT_EQ(s.m_strKeyboardLeft, "00000407");
    EXPECT_EQ(s.m_strKeyboardRight, "00000419"); // "standard" leaves it
    EXPECT_EQ(deck->GetLayoutId(1), "");
    EXPECT_EQ(s.m_cfStdLeft.ToBytes(), deck->GetCharFormat(0).ToBytes());
    EXPECT_EQ(s.m_cfStdRight.ToBytes(), deck->GetCharFormat(1).ToBytes());
    EXPECT_EQ(deck->GetPrompt(0), "Wie heißt das?");
}

TEST_F(DeckPropertiesTest, CancelChangesNothing)
{
    ASSERT_TRUE(Open(deck));
    services->chooseFont = [](CHARFORMAT& f, bool effects) {
        EXPECT_TRUE(effects);
        f = arial12Bold();
        return true;
    };
    const QByteArray format = deck->GetCharFormat(0).ToBytes();
    CKeyStorage* keys = deck->GetKeyboard(1);
    const QString prompt = deck->GetPrompt(1);
    Run([&](CKadroOptions& sheet) {
        sheet.FontPage()->ChooseFormat(0);
        sheet.QuestionsPage()->Edit(1)->setText(QStringLiteral("anders"));
        sheet.WrapPage()->Check(0)->setChecked(!deck->GetWordWrap(0));
        sheet.m_props.keyPath[1] = Path("other.key");
    }, false);
    EXPECT_FALSE(deck->IsModified());
    EXPECT_EQ(deck->GetCharFormat(0).ToBytes(), format);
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
        EXPECT_EQ(sample->toPlainText(), "Arial; 12; Bold");
        QTextCursor c(sample->document());
        c.setPosition(1);
        EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Arial");
        EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.0);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_FALSE(sample->isEnabled());
    }, true);
    EXPECT_EQ(deck->GetCharFormat(0).FaceName(), "Arial");
    EXPECT_EQ(deck->GetCharFormat(0).yHeight, 240);
    EXPECT_EQ(deck->GetLogFont(0).FaceName(), "Arial");
    EXPECT_EQ(GetAppSettings().m_cfStdLeft.FaceName(), "Arial");
}

TEST_F(DeckPropertiesTest, WordWrapReachesThePanesAtOnce)
{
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
    const QString bad = Write("broken.key", QByteArray("not a key set", 13));
    CKeyStorage* before = deck->GetKeyboard(1);
    Run([&](CKadroOptions& sheet) { sheet.m_props.keyPath[1] = bad; }, true);
    EXPECT_FALSE(rec.Messages().isEmpty());
    EXPECT_EQ(GetAppSettings().m_strKeyFilename2, bad);
    // The side has the keys read before the failure, in a set not saved over the file.
    ASSERT_TRUE(deck->GetKeyboard(1));
    EXPECT_NE(deck->GetKeyboard(1), before);
    EXPECT_TRUE(deck->GetKeyboard(1)->GetPathName().isEmpty());
    EXPECT_TRUE(deck->IsModified());
}
