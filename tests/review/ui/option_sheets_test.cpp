// The answer-check and review option sheets.
#include "review/ui/optionsheets.h"

#include "review/checker.h"
#include "shell/appsettings.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/review/ui/dialog_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using reviewtest::Ctl;
using reviewtest::OnNextModal;

namespace {

// The colour command the next colour button picks, without a menu.
unsigned g_nextColor = 0;
// Replaces the popup menu through the hook of SetColorMenuPopup. It returns at once, so a click on
// a colour button does not block the test.
unsigned pickScripted(QPushButton*) { return g_nextColor; }

// Installs the scripted menu for the lifetime of the object and restores the earlier hook at the
// end, even when an ASSERT leaves the test early. It has to exist before the first colour button
// is clicked.
struct ScriptedColors {
    ScriptedColors() { previous = SetColorMenuPopup(&pickScripted); }
    ~ScriptedColors() { SetColorMenuPopup(previous); }
    ColorMenuPopup previous;
};

// Every review value of the record set to `v` (No Comments to 1 - v).
void SetAllReviewValues(CAppSettings& s, int v, int seconds)
{
    s.m_bAutoUp = s.m_bOnAnswerShownFirstBox = s.m_bAutoDown = s.m_bTimeLimited = v;
    s.m_bAutoShuffle = s.m_bAutoSolve = s.m_bKeepInLastBox = s.m_bAutoDeleteDisp = v;
    s.m_bWaveAutoPlay = s.m_bOleAutoPlay = s.m_bPlaySound = v;
    // The check box for this value works the other way round: ticked means comments are shown.
    // Setting 1 - v therefore makes v = 0 leave all boxes unticked and v = 1 tick them all.
    s.m_bNoComments = 1 - v;
    s.m_nWrongAfter = s.m_nAutoSolveTime = s.m_nDeleteDispAfter = seconds;
}

TEST(ReviewSheet, EveryControlReachesItsKeyOnOk)
{
    // A control is named by page and id together, because ids repeat between pages: 1036 is one
    // check box on page 0 and another on page 1.
    struct Row {
        int page;
        int id;
        int CAppSettings::*member;
        const char* text; // null: a check box, ticked; else typed into an edit
        int expected;
    } const rows[] = {
        {0, 1034, &CAppSettings::m_bAutoUp, nullptr, 1},
        {0, 1036, &CAppSettings::m_bOnAnswerShownFirstBox, nullptr, 1},
        {0, 1035, &CAppSettings::m_bAutoDown, nullptr, 1},
        {0, 1047, &CAppSettings::m_bTimeLimited, nullptr, 1},
        {0, 1027, &CAppSettings::m_nWrongAfter, "17", 17},
        {1, 2038, &CAppSettings::m_bAutoShuffle, nullptr, 1},
        {1, 1036, &CAppSettings::m_bAutoSolve, nullptr, 1},
        {1, 1028, &CAppSettings::m_nAutoSolveTime, "23", 23},
        {1, 1204, &CAppSettings::m_bKeepInLastBox, nullptr, 1},
        {1, 1205, &CAppSettings::m_bNoComments, nullptr, 0}, // ticked: comments shown
        {1, 1037, &CAppSettings::m_bAutoDeleteDisp, nullptr, 1},
        {1, 1038, &CAppSettings::m_nDeleteDispAfter, "-5", -5},
        {2, 2034, &CAppSettings::m_bWaveAutoPlay, nullptr, 1},
        {2, 2035, &CAppSettings::m_bOleAutoPlay, nullptr, 1},
        {2, 1220, &CAppSettings::m_bPlaySound, nullptr, 1},
    };
    // Each row gets a full round trip of its own: load the base values, change one control,
    // accept, store. A control tied to the wrong member then shows up as two wrong values.
    for (const Row& changed : rows) {
        SCOPED_TRACE(changed.id);
        CAppSettings settings;
        SetAllReviewValues(settings, 0, 4);
        CQuestBehaviour sheet;
        sheet.Load(settings);
        sheet.show();
        QWidget* page = sheet.Tabs()->widget(changed.page);
        // The base values leave the check boxes unticked, so some of these fields are disabled
        // while the text is set. Their values must be stored all the same: 17 reaches
        // m_nWrongAfter although the time limit is off.
        if (changed.text)
            Ctl<QLineEdit>(page, changed.id)->setText(changed.text);
        else
            Ctl<QCheckBox>(page, changed.id)->setChecked(true);
        sheet.accept();
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
        sheet.Store(settings);
        // Only the value of this control changed.
        for (const Row& r : rows) {
            // The base value depends on the kind of control: 1 for the inverted comments flag, 4
            // for the seconds fields and 0 for the other check boxes.
            const int before = r.member == &CAppSettings::m_bNoComments ? 1 : r.text ? 4 : 0;
            // Rows are compared by address, since the id alone would match two rows in the case of
            // 1036.
            EXPECT_EQ(settings.*r.member, &r == &changed ? r.expected : before) << "value of " << r.id;
        }
    }
}

TEST(ReviewSheet, SecondsFieldsFollowTheirCheckBoxes)
{
    CAppSettings settings;
    SetAllReviewValues(settings, 0, 10);
    CQuestBehaviour sheet;
    sheet.Load(settings);
    sheet.show();
    // In the first pair the dependent control is itself a check box; the other three are fields
    // for seconds.
    struct Pair {
        int page, check, dependent;
    } const pairs[] = {{0, 1034, 1036}, {0, 1047, 1027}, {1, 1036, 1028}, {1, 1037, 1038}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.dependent);
        sheet.Tabs()->setCurrentIndex(p.page);
        QWidget* page = sheet.Tabs()->widget(p.page);
        QWidget* dependent = Ctl(page, p.dependent);
        EXPECT_FALSE(dependent->isEnabled()); // on opening
        // click() toggles the box as a user would and sends clicked as well as toggled, so either
        // signal can drive the dependent control.
        Ctl<QCheckBox>(page, p.check)->click();
        EXPECT_TRUE(dependent->isEnabled());
        Ctl<QCheckBox>(page, p.check)->click();
        EXPECT_FALSE(dependent->isEnabled());
    }
    // Opening with the boxes ticked enables them.
    SetAllReviewValues(settings, 1, 10);
    // A second sheet is needed because the enabled state at opening is what counts here, without
    // any click.
    CQuestBehaviour ticked;
    ticked.Load(settings);
    ticked.show();
    for (const Pair& p : pairs)
        EXPECT_TRUE(Ctl(ticked.Tabs()->widget(p.page), p.dependent)->isEnabled()) << p.dependent;
}

TEST(ReviewSheet, ANonNumberIsRefusedAndKeepsTheSheet)
{
    kxtest::MessageRecorder rec;
    CAppSettings settings;
    SetAllReviewValues(settings, 1, 10);
    CQuestBehaviour sheet;
    sheet.Load(settings);
    sheet.show();
    // The sheet stands on page 2 while the bad text is on page 1, so the jump to the faulty field
    // can be seen.
    sheet.Tabs()->setCurrentIndex(2);
    Ctl<QLineEdit>(sheet.Tabs()->widget(1), 1028)->setText("abc");
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(rec.Ids(), QList<unsigned>({61712}));
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1); // the page with the field
    // Leaving a page with a bad value stays on it too.
    rec.Clear();
    // The change of page is undone by the same check, so the index must be back at 1 after this
    // call.
    sheet.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    EXPECT_TRUE(rec.Saw(61712));

    // A negative number passes, unlike in the timing dialog: the field is checked only for being a
    // number.
    Ctl<QLineEdit>(sheet.Tabs()->widget(1), 1028)->setText("-5");
    sheet.accept();
    EXPECT_FALSE(sheet.isVisible());
    sheet.Store(settings);
    EXPECT_EQ(settings.m_nAutoSolveTime, -5);
}

TEST(ReviewSheet, CancelChangesNothingAndThereIsNoHelp)
{
    CAppSettings settings;
    SetAllReviewValues(settings, 1, 10);
    OnNextModal([](QDialog* d) {
        // The modal dialog is the sheet that RunReviewOptionsSheet opens, which is why the cast is
        // valid.
        auto* sheet = static_cast<CQuestBehaviour*>(d);
        // No control with the help id 9 exists on this sheet.
        EXPECT_EQ(Ctl(sheet, 9), nullptr);
        Ctl<QCheckBox>(sheet->Tabs()->widget(0), 1034)->setChecked(false);
        Ctl<QLineEdit>(sheet->Tabs()->widget(1), 1028)->setText("99");
        sheet->reject();
    });
    EXPECT_FALSE(RunReviewOptionsSheet(nullptr, settings));
    EXPECT_EQ(settings.m_bAutoUp, 1);
    EXPECT_EQ(settings.m_nAutoSolveTime, 10);

    OnNextModal([](QDialog* d) {
        Ctl<QCheckBox>(static_cast<CQuestBehaviour*>(d)->Tabs()->widget(1), 1205)->setChecked(false);
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunReviewOptionsSheet(nullptr, settings));
    // The value started as 0, with the box ticked, so unticking it has to store 1.
    EXPECT_EQ(settings.m_bNoComments, 1);
}

// ---------------------------------------------------------------------------

TEST(AnswerCheckSheet, ValuesGoInAndComeBackOnOkOnly)
{
    ScriptedColors colors;
    CChecker checker;
    checker.m_bIgnoreCase = 0;
    checker.m_nWordCheck = 1;
    checker.m_strIgnore[0] = ".,";
    checker.m_strIgnore[1] = ";";
    CAppSettings settings;
    settings.m_strCommentString = "#";

    // Both runs share this lambda. Its opening checks expect the original values, so on the second
    // run they also prove that the cancelled first run left nothing behind.
    auto edit = [](QDialog* d) {
        auto* sheet = static_cast<CCompareOptions*>(d);
        QWidget* general = sheet->Tabs()->widget(0);
        EXPECT_FALSE(Ctl<QCheckBox>(general, 1020)->isChecked());
        // The two radio buttons stand for m_nWordCheck: 1023 for the value 1 and 1022 for 0.
        EXPECT_TRUE(Ctl<QRadioButton>(general, 1023)->isChecked());
        EXPECT_EQ(Ctl<QLineEdit>(general, 1019)->text(), ".,");
        EXPECT_EQ(Ctl<QLineEdit>(general, 1027)->text(), ";");
        Ctl<QCheckBox>(general, 1020)->setChecked(true);
        Ctl<QRadioButton>(general, 1022)->setChecked(true);
        Ctl<QLineEdit>(general, 1019)->setText("!");
        QWidget* comments = sheet->Tabs()->widget(1);
        EXPECT_EQ(Ctl<QLineEdit>(comments, 1027)->text(), "#");
        Ctl<QLineEdit>(comments, 1026)->setText("[");
        Ctl<QLineEdit>(comments, 1025)->setText("]");
        Ctl<QLineEdit>(comments, 1027)->setText("~");
        // The colour has to be set before each click, because the scripted menu reads it during
        // the click.
        g_nextColor = 31209; // red
        Ctl<QPushButton>(comments, 1164)->click();
        g_nextColor = 31212; // blue
        Ctl<QPushButton>(comments, 2023)->click();
        QWidget* markup = sheet->Tabs()->widget(2);
        Ctl<QCheckBox>(markup, 1157)->setChecked(false);
        g_nextColor = 31202; // green, for the span
        Ctl<QPushButton>(markup, 1163)->click();
        auto* style = Ctl<QComboBox>(markup, 1161);
        style->setCurrentIndex(6);
        // setCurrentIndex does not send activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand. Position 6 is bold and italic.
        Q_EMIT style->activated(6);
    };

    OnNextModal([&](QDialog* d) {
        edit(d);
        d->reject();
    });
    // A copy from before the first run, used for the values whose defaults the test does not spell
    // out.
    CChecker before = checker;
    EXPECT_FALSE(RunAnswerCheckOptions(nullptr, checker, settings));
    EXPECT_EQ(checker.m_bIgnoreCase, 0);
    EXPECT_EQ(checker.m_strIgnore[0], ".,");
    EXPECT_EQ(checker.m_strCommentStart, before.m_strCommentStart);
    EXPECT_EQ(checker.m_crSpanColor, before.m_crSpanColor);
    EXPECT_EQ(checker.m_nColorTarget, 1);
    EXPECT_EQ(checker.m_bMarkAnswer, 1);
    EXPECT_EQ(settings.m_strCommentString, "#");
    EXPECT_EQ(settings.m_crComment, RGB(192, 192, 192));
    EXPECT_EQ(settings.m_crCommentText, RGB(128, 128, 128));

    OnNextModal([&](QDialog* d) {
        edit(d);
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunAnswerCheckOptions(nullptr, checker, settings));
    EXPECT_EQ(checker.m_bIgnoreCase, 1);
    EXPECT_EQ(checker.m_nWordCheck, 0);
    EXPECT_EQ(checker.m_strIgnore[0], "!");
    EXPECT_EQ(checker.m_strCommentStart, "[");
    EXPECT_EQ(checker.m_strCommentEnd, "]");
    // The sheet writes to two records: the comment marks go to the checker, while the comment word
    // and its colours go to the settings.
    EXPECT_EQ(settings.m_strCommentString, "~");
    EXPECT_EQ(settings.m_crComment, RGB(255, 0, 0));
    EXPECT_EQ(settings.m_crCommentText, RGB(0, 0, 255));
    EXPECT_EQ(checker.m_bMarkAnswer, 0);
    EXPECT_EQ(checker.m_crSpanColor, RGB(0, 128, 0));
    // The span colour was picked last, which switches the target from 1 to 0.
    EXPECT_EQ(checker.m_nColorTarget, 0);
    EXPECT_EQ(checker.m_nSpanStyle, CFE_BOLD | CFE_ITALIC);
    // A field that no step above touches has to come back unchanged.
    EXPECT_EQ(checker.m_strOrTag, before.m_strOrTag);
}

TEST(AnswerCheckSheet, StyleListsHoldTheEightStylesInTheirOrder)
{
    // The style bits are bold 1, italic 2 and underline 4, but the list has its own order:
    // underline comes at position 1, and bold with italic, 1 + 2 = 3, at position 6. Both
    // directions are checked, so the two mappings must stay inverse to each other.
    const int bits[8] = {0, 4, 1, 2, 5, 6, 3, 7};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(PositionToStyle(i), bits[i]);
        EXPECT_EQ(StyleToPosition(bits[i]), i);
    }
    // Strikeout is not among the eight styles and falls back to "No style".
    EXPECT_EQ(StyleToPosition(CFE_STRIKEOUT), 0);

    CChecker checker;
    checker.m_nWordStyle = CFE_BOLD | CFE_ITALIC;
    checker.m_nSpanStyle = CFE_UNDERLINE | CFE_ITALIC;
    CCompareOptions sheet;
    sheet.Load(checker, CAppSettings());
    sheet.show();
    sheet.Tabs()->setCurrentIndex(2);
    QWidget* markup = sheet.Tabs()->widget(2);
    auto* word = Ctl<QComboBox>(markup, 1158);
    ASSERT_EQ(word->count(), 8);
    EXPECT_EQ(word->itemText(0), "No style");
    EXPECT_EQ(word->itemText(5), "Underlined+Italic");
    EXPECT_EQ(word->itemText(7), "Underline+Bold+Italic");
    // Bold and italic make 3, found at position 6; underline and italic make 6, found at position
    // 5.
    EXPECT_EQ(word->currentIndex(), 6);
    EXPECT_EQ(Ctl<QComboBox>(markup, 1161)->currentIndex(), 5);
    word->setCurrentIndex(1);
    Q_EMIT word->activated(1);
    // The page takes the new style as soon as it is chosen, without waiting for OK.
    EXPECT_EQ(sheet.m_highlighting.m_nWordStyle, CFE_UNDERLINE);
}

// The foreground colours of the preview's characters.
QList<QColor> Colors(QTextEdit* preview)
{
    QList<QColor> colors;
    const QTextDocument* doc = preview->document();
    // characterCount includes the closing paragraph separator, which is not a visible character,
    // so the loop stops one short of it.
    for (int i = 0; i + 1 < doc->characterCount(); ++i) {
        QTextCursor c(const_cast<QTextDocument*>(doc));
        c.setPosition(i);
        // Selects just the character at i; charFormat then gives the format of the character
        // before the cursor, which is that one.
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = c.charFormat();
        // A character without a colour of its own yields an invalid QColor, so it cannot be
        // mistaken for one that was coloured black.
        colors.append(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor());
    }
    return colors;
}

TEST(AnswerCheckSheet, TheColourPickedLastDecidesWhatThePreviewColours)
{
    ScriptedColors colors;
    CChecker checker;
    checker.m_nSpanStyle = CFE_UNDERLINE;
    CCompareOptions sheet;
    sheet.Load(checker, CAppSettings());
    sheet.show();
    sheet.Tabs()->setCurrentIndex(2);
    CCompareHighlightingPage& page = sheet.m_highlighting;
    EXPECT_EQ(page.Preview()->toPlainText(), "A sample sentence with a mistke");
    const QColor blue(0, 0, 255), green(0, 128, 0);
    // The length of the text before the misspelt word is the index of its first letter, here 25.
    const int mistke = QString("A sample sentence with a ").size();

    g_nextColor = 31212;
    // Button 0 picks the word colour and button 1 the span colour. Only one of the two is shown at
    // a time, so each pick has to remove the other colour from the preview.
    page.OnColorButton(0);
    QList<QColor> c = Colors(page.Preview());
    EXPECT_EQ(c[mistke], blue);
    EXPECT_FALSE(c.contains(green));

    g_nextColor = 31202;
    page.OnColorButton(1);
    c = Colors(page.Preview());
    EXPECT_FALSE(c.contains(blue));
    EXPECT_TRUE(c.contains(green));
    // 0 stands for the span colour and 1 for the word colour; the value follows the button used
    // last.
    EXPECT_EQ(page.m_nColorTarget, 0);

    g_nextColor = 31212;
    page.OnColorButton(0);
    c = Colors(page.Preview());
    EXPECT_EQ(c[mistke], blue);
    EXPECT_FALSE(c.contains(green));
    EXPECT_EQ(page.m_nColorTarget, 1);
}

TEST(AnswerCheckSheet, CommentPreviewShowsDelimitersAndWordInTheirColours)
{
    CAppSettings settings;
    CChecker checker;
    CCompareOptions sheet;
    sheet.Load(checker, settings);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    QTextEdit* preview = sheet.m_comment.Preview();
    EXPECT_EQ(preview->toPlainText(), "/*Comment*/");
    QList<QColor> c = Colors(preview);
    // Index 0 is the first character of the opening mark, 2 the C of the word and 10 the last
    // character of the closing mark.
    EXPECT_EQ(c[0], QColor(192, 192, 192));
    EXPECT_EQ(c[2], QColor(128, 128, 128));
    EXPECT_EQ(c[10], QColor(192, 192, 192));
    Ctl<QLineEdit>(sheet.Tabs()->widget(1), 1026)->setText("((");
    // A new opening mark appears in the preview while it is being set, and the word and closing
    // mark stay.
    EXPECT_EQ(preview->toPlainText(), "((Comment*/");
}

TEST(AnswerCheckSheet, HelpNamesThePageAndTheMenuOpensBelowItsButton)
{
    kxtest::FakeWindowServices services;
    QList<unsigned> help;
    services.help = [&](unsigned id) { help.append(id); };
    CCompareOptions sheet;
    sheet.Load(CChecker(), CAppSettings());
    sheet.show();
    for (int i = 0; i < 3; ++i) {
        // The help button belongs to the sheet as a whole, so the context it asks for has to
        // follow the current page.
        sheet.Tabs()->setCurrentIndex(i);
        Ctl<QPushButton>(&sheet, 9)->click();
    }
    EXPECT_EQ(help, QList<unsigned>({131441, 161828, 131442}));

    auto* span = Ctl<QPushButton>(sheet.Tabs()->widget(2), 1163);
    sheet.move(0, 0); // room below the button on the small test screen
    QPoint opened;
    // The timer must be started before the click. No scripted colours are installed here, so the
    // click opens the real menu and returns only after the popup is closed from inside the menu's
    // event loop.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup->pos();
            popup->close();
        }
    });
    span->click();
    // At the button's left edge, below it; the small test screen may push it
    // up by a few pixels to fit.
    const QPoint below = ColorMenuPosition(span);
    EXPECT_EQ(opened.x(), below.x());
    // The upper limit for the shift is half the button's height: the menu may cover the lower half
    // of the button but not open above its middle.
    EXPECT_GT(opened.y(), span->mapToGlobal(QPoint(0, span->height() / 2)).y());
    EXPECT_LE(opened.y(), below.y());
    EXPECT_EQ(ColorMenuPosition(span), span->mapToGlobal(QPoint(0, span->height())));
    // The button is remembered even though the menu was closed without a choice.
    EXPECT_EQ(sheet.m_highlighting.m_nWhichColor, 1);

    // Picking from the real menu: the second entry (dark red) becomes the
    // span colour.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // The menu opens with no entry selected, so the first Down reaches the first entry and
            // the second Down the dark red one.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    span->click();
    EXPECT_EQ(sheet.m_highlighting.m_crSpanColor, RGB(128, 0, 0));
    EXPECT_EQ(sheet.m_highlighting.m_nColorTarget, 0);
}

} // namespace
