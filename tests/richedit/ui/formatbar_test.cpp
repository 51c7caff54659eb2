/*
 * Checks how the format bar and a rich-edit pane exchange character formats. The bar sends a
 * request code with a CHARHDR to its owner or, when it has none, to the active view. SyncToView
 * reads the selection's format into the name and size boxes, while Enter or leaving a box sends
 * the typed value back to the pane. The fixture stands between the two and records what is set.
 * Further tests cover the colour menu, the pane's own commands, and the bar following the active
 * child window. Sizes travel in twips, 20 to a point.
 */
#include "platform/charformatbridge.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/document.h"
#include "richedit/ui/colormenu.h"
#include "richedit/ui/formatbar.h"
#include "richedit/ui/mrebarview.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/richeditids.h"
#include "shell/appsettings.h"
#include "tests/common/testing.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// A bar whose owner is one pane, recording what the bar sends.
struct Bar : ::testing::Test {
    // Members are destroyed in reverse order, so the pane goes while its document still exists.
    CMultiRichEditDoc doc;
    CMREBarView pane;
    CFormatBar bar;
    QList<CHARFORMAT> sent;
    // When false, the owner returns 0 without asking the pane, which is how the bar learns that no
    // format-bar pane is active.
    bool paneActive = true;

    void SetUp() override
    {
        // The document is a member and not on the heap, so it must not delete itself when its last
        // view goes.
        doc.m_bAutoDelete = false;
        doc.AddView(&pane);
        bar.SetOwner([this](int code, CHARHDR* hdr) -> long {
            if (!paneActive)
                return 0;
            // Only set requests are recorded. Reads made by SyncToView pass through unrecorded, so
            // tests can expect an empty list after a sync.
            if (code == FN_SETFORMAT)
                sent << hdr->cf;
            long r = 0;
            pane.OnNotify(IDC_FORMATBAR, code, hdr, &r);
            return r;
        });
        pane.setPlainText(QStringLiteral("sized text"));
        // The whole text is selected, so the 240 twips (12 points) set below apply to it and are
        // what later reads find.
        QTextCursor c = pane.textCursor();
        c.select(QTextCursor::Document);
        pane.setTextCursor(c);
        CHARFORMAT cf;
        cf.dwMask = CFM_SIZE;
        cf.yHeight = 240;
        pane.SetCharFormat(cf);
    }
    void typeSize(const QString& text)
    {
        bar.SizeBox()->setEditText(text);
        // Text set from code does not count as typing in Qt and emits no textEdited signal, so the
        // edited flag is set by hand.
        bar.SizeBox()->m_bEdited = true;
    }
};

} // namespace

TEST_F(Bar, TheSizeBoxReadsItsTextAsTwipsOrAMessage)
{
    // A readable number is multiplied by 20: 10.5 gives 210. Empty text reads as -1 and unreadable
    // text, such as a decimal comma or a unit, as -2. A negative number reads as 0, not as its
    // twips. Readable sizes can still be refused: 10 twips is too small, and the upper limit lies
    // between 32760 and 32800.
    struct Case {
        const char* text;
        int twips;    // what GetTwipSize reads
        unsigned msg; // message shown on leaving the box, 0 for none
    } cases[] = {
        {"10.5", 210, 0},  {"10,5", -2, IDS_INVALID_NUMBER}, {"0.5", 10, IDS_INVALID_FONTSIZE},
        {"1638", 32760, 0}, {"1640", 32800, IDS_INVALID_FONTSIZE}, {"  12\t", 240, 0},
        {"", -1, 0},        {"-3", 0, IDS_INVALID_FONTSIZE},       {"12pt", -2, IDS_INVALID_NUMBER},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // A fresh recorder and a cleared list for each case, so that the exact counts below
        // concern this text only.
        kxtest::MessageRecorder rec;
        sent.clear();
        typeSize(QString::fromLatin1(k.text));
        EXPECT_EQ(bar.SizeBox()->GetTwipSize(), k.twips);
        bar.OnFontSizeKillFocus();
        if (k.msg) {
            ASSERT_EQ(rec.Ids(), QList<unsigned>{k.msg});
            EXPECT_EQ(rec.Messages()[0].type & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
            // A refused size must not reach the pane.
            EXPECT_TRUE(sent.isEmpty());
        } else {
            EXPECT_TRUE(rec.Messages().isEmpty());
            // The remaining case is the empty box, which is ignored: no message and no format.
            if (k.twips > 0) {
                ASSERT_EQ(sent.size(), 1);
                // Only the size is masked in, so the selection's font and effects stay as they
                // are.
                EXPECT_EQ(sent[0].dwMask, quint32(CFM_SIZE));
                EXPECT_EQ(sent[0].yHeight, k.twips);
            } else {
                EXPECT_TRUE(sent.isEmpty());
            }
        }
    }
}

TEST_F(Bar, EnterAppliesTheTypedSizeToThePane)
{
    bar.SyncToView();
    EXPECT_EQ(bar.SizeBox()->currentText(), QStringLiteral("12"));
    // Selecting first makes the typed keys replace the "12" instead of adding to it.
    bar.SizeBox()->lineEdit()->selectAll();
    QTest::keyClicks(bar.SizeBox()->lineEdit(), QStringLiteral("10.5"));
    QTest::keyClick(bar.SizeBox()->lineEdit(), Qt::Key_Return);
    // Enter must send the size exactly once.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(pane.GetCharFormatSelection().yHeight, 210);
}

TEST_F(Bar, PointTextsOfTwipSizes)
{
    // Twips are shown in steps of half a point: 233 is 11.65 and becomes 11.5, 224 is 11.2 and
    // becomes 11. A size of -1 means none and gives an empty text, while 0 is shown as a number.
    const std::pair<int, const char*> cases[] = {{233, "11.5"}, {224, "11"}, {240, "12"}, {230, "11.5"},
                                                 {-1, ""},      {0, "0"}};
    for (const auto& [twips, text] : cases)
        EXPECT_EQ(CFontSizeCombo::TwipsToPointString(twips), QString::fromLatin1(text)) << twips;
    // The box shows a mixed selection's size as empty.
    QTextCursor c = pane.textCursor();
    c.setPosition(0);
    // Only "sized" gets 233 twips; the rest keeps 240. Selecting everything afterwards therefore
    // spans two sizes.
    c.setPosition(5, QTextCursor::KeepAnchor);
    pane.setTextCursor(c);
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE;
    cf.yHeight = 233;
    pane.SetCharFormat(cf);
    bar.SyncToView();
    EXPECT_EQ(bar.SizeBox()->currentText(), QStringLiteral("11.5"));
    c.select(QTextCursor::Document);
    pane.setTextCursor(c);
    bar.SyncToView();
    EXPECT_EQ(bar.SizeBox()->currentText(), QString());
}

TEST_F(Bar, EscapeRestoresThePanesSizeAndAppliesNothing)
{
    bar.SyncToView();
    bar.SizeBox()->lineEdit()->selectAll();
    QTest::keyClicks(bar.SizeBox()->lineEdit(), QStringLiteral("99"));
    // Proves that the keys arrived; without this, the "12" after Escape could simply be the old
    // text.
    EXPECT_EQ(bar.SizeBox()->currentText(), QStringLiteral("99"));
    QTest::keyClick(bar.SizeBox()->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(bar.SizeBox()->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(pane.GetCharFormatSelection().yHeight, 240);
}

TEST_F(Bar, WithoutAFormatBarPaneTheBoxesAreDisabled)
{
    paneActive = false;
    bar.SyncToView();
    EXPECT_FALSE(bar.NameBox()->isEnabled());
    EXPECT_FALSE(bar.SizeBox()->isEnabled());
    paneActive = true;
    // The boxes change state only through a sync, so one is needed after each switch.
    bar.SyncToView();
    EXPECT_TRUE(bar.NameBox()->isEnabled());
    EXPECT_TRUE(bar.SizeBox()->isEnabled());
}

TEST_F(Bar, ATypedFontNameIsSentWithItsCharacterSet)
{
    ASSERT_GT(bar.NameBox()->count(), 0) << "no scalable font installed";
    const CFontEntry* listed = bar.NameBox()->EntryAt(0);
    // The lower-case spelling checks that the lookup ignores case and that the listed name is
    // sent, not the typed one.
    bar.NameBox()->setEditText(listed->m_strName.toLower());
    bar.OnFontNameKillFocus();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].dwMask, quint32(CFM_FACE | CFM_CHARSET));
    EXPECT_EQ(sent[0].FaceName(), listed->m_strName); // the listed spelling
    EXPECT_EQ(sent[0].bCharSet, listed->m_nCharSet);

    bar.NameBox()->setEditText(QStringLiteral("Zz No Such Face"));
    bar.OnFontNameKillFocus();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].FaceName(), QStringLiteral("Zz No Such Face"));
    // 1 is DEFAULT_CHARSET, used when no list entry supplies a character set.
    EXPECT_EQ(sent[1].bCharSet, 1);

    bar.NameBox()->setEditText(QString());
    bar.OnFontNameKillFocus();
    // An empty name sends nothing, so the count stays at two.
    EXPECT_EQ(sent.size(), 2);
}

TEST_F(Bar, TheSizeListOfAScalableFaceHoldsTheStandardSizes)
{
    ASSERT_GT(bar.NameBox()->count(), 0) << "no scalable font installed";
    bar.NameBox()->setCurrentIndex(0);
    // Opening the list is what fills it for the current face.
    bar.OnFontSizeDropDown();
    QStringList items;
    for (int i = 0; i < bar.SizeBox()->count(); ++i)
        items << bar.SizeBox()->itemText(i);
    EXPECT_EQ(items, QStringList({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                                  "48", "72"}));
    // Sizes inserted by hand stay in ascending order without doubles.
    CFontSizeCombo box;
    // The second 240 is dropped. The order is by number: sorted as text, "8" would come after
    // "16.5".
    for (int twips : {240, 160, 200, 240, 330})
        box.InsertSize(twips);
    QStringList own;
    for (int i = 0; i < box.count(); ++i)
        own << box.itemText(i);
    EXPECT_EQ(own, QStringList({"8", "10", "12", "16.5"}));
}

TEST_F(Bar, ClosingTheBarTurnsItsSettingOff)
{
    GetAppSettings().m_bViewFormatBar = 1;
    bar.show();
    bar.close();
    EXPECT_EQ(GetAppSettings().m_bViewFormatBar, 0);
    // The settings are shared by the whole process, so the bar is switched on again for later
    // tests.
    GetAppSettings().m_bViewFormatBar = 1;
}

TEST(ColorMenu, SeventeenColoursInOrder)
{
    CColorMenu menu;
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 17);
    const char* names[] = {"Black", "Maroon", "Green", "Olive", "Navy",    "Purple", "Turquoise", "Gray", "Silver",
                           "Red",   "Lime",   "Yellow", "Blue", "Fuchsia", "Cyan",   "White",     "Automatic"};
    const COLORREF colors[] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),
                               RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128),   RGB(128, 128, 128),
                               RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0),     RGB(255, 255, 0),
                               RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255),   RGB(255, 255, 255)};
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(actions[i]->data().toUInt(), 31200u + unsigned(i));
        EXPECT_EQ(actions[i]->text(), QString::fromLatin1(names[i]));
        // The table has 16 fixed colours; the 17th entry, Automatic, has none and is checked
        // separately below.
        if (i < 16) {
            EXPECT_EQ(CColorMenu::GetColor(31200 + unsigned(i)), colors[i]) << names[i];
        }
    }
    // Automatic is the window-text colour of the moment, applied as a fixed colour.
    QPalette old = QApplication::palette();
    QPalette p = old;
    p.setColor(QPalette::WindowText, QColor(1, 2, 3));
    QApplication::setPalette(p);
    EXPECT_EQ(CColorMenu::GetColor(ID_COLOR_AUTOMATIC), RGB(1, 2, 3));

    CMultiRichEditDoc doc;
    doc.m_bAutoDelete = false;
    CMREBarView pane;
    doc.AddView(&pane);
    pane.setPlainText(QStringLiteral("x"));
    pane.selectAll();
    // A null second argument carries the command out; passing a CCmdUI only asks for its state.
    ASSERT_TRUE(pane.OnCmdMsg(ID_COLOR_AUTOMATIC, nullptr));
    const CHARFORMAT& cf = pane.GetCharFormatSelection();
    // Without the auto-colour effect the text keeps this colour when the palette changes later.
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(cf.crTextColor, RGB(1, 2, 3));
    // The palette belongs to the whole application, so the old one is put back.
    QApplication::setPalette(old);
}

TEST(BarPane, AnswersTheBarAndKeepsTheInsertMode)
{
    CMultiRichEditDoc doc;
    doc.m_bAutoDelete = false;
    CMREBarView pane;
    doc.AddView(&pane);
    // Asks with a fresh CCmdUI each time, so no earlier state leaks in. The indicator is enabled
    // exactly while the pane overwrites.
    const auto ovr = [&] {
        CCmdUI ui(ID_INDICATOR_OVR);
        EXPECT_TRUE(pane.OnCmdMsg(ID_INDICATOR_OVR, &ui));
        return ui.m_bEnabled;
    };
    EXPECT_FALSE(ovr());
    QTest::keyClick(&pane, Qt::Key_Insert);
    EXPECT_TRUE(ovr());
    EXPECT_TRUE(pane.overwriteMode());
    QTest::keyClick(&pane, Qt::Key_Insert);
    EXPECT_FALSE(ovr());

    // Bold through its command, with the check mark of the selection.
    pane.setPlainText(QStringLiteral("ab"));
    pane.selectAll();
    CCmdUI bold(ID_CHAR_BOLD);
    ASSERT_TRUE(pane.OnCmdMsg(ID_CHAR_BOLD, &bold));
    EXPECT_EQ(bold.m_nCheck, 0);
    ASSERT_TRUE(pane.OnCmdMsg(ID_CHAR_BOLD, nullptr));
    pane.OnCmdMsg(ID_CHAR_BOLD, &bold);
    EXPECT_EQ(bold.m_nCheck, 1);
    // The colour button is enabled here but handled by the main frame.
    CCmdUI color(ID_CHAR_COLOR);
    EXPECT_TRUE(pane.OnCmdMsg(ID_CHAR_COLOR, &color));
    EXPECT_TRUE(color.m_bEnabled);
    // Returning false leaves the command unhandled, so it can travel on along the command route.
    EXPECT_FALSE(pane.OnCmdMsg(ID_CHAR_COLOR, nullptr));

    // The format request: answered with 1 and the selection's format.
    CHARHDR hdr;
    long result = 0;
    EXPECT_TRUE(pane.OnNotify(IDC_FORMATBAR, FN_GETFORMAT, &hdr, &result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(hdr.cf.dwEffects & CFE_BOLD);
    // The same request from another control id must be left alone.
    EXPECT_FALSE(pane.OnNotify(12345, FN_GETFORMAT, &hdr, &result));
}

TEST(BarPane, ShiftF10AsksThePaneForItsContextMenuAtItsCentre)
{
    // Records the position instead of opening a menu, which would wait for input.
    class MenuPane : public CMREBarView {
    public:
        QList<QPoint> asked;
        void contextMenuEvent(QContextMenuEvent* e) override { asked << e->pos(); }
    } pane;
    pane.resize(200, 100);
    QTest::keyClick(&pane, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(pane.asked.size(), 1);
    EXPECT_EQ(pane.asked[0], pane.viewport()->rect().center());
}

TEST(BarRouting, TheBarFollowsTheActiveChildWindow)
{
    QMdiArea area;
    area.resize(400, 300);
    area.show();
    // The router's main frame is global. It is reset at the end, because the area is a local that
    // is about to be destroyed.
    CCommandBars::SetMainFrame(nullptr, &area);
    CMultiDocTemplate panes([] { return new CMultiRichEditDoc; }, [] { return new CMDIChildWnd; },
                            [](QWidget* parent) { return new CMREBarView(parent); });
    // Differs from the first template only in its view class, so the boxes' state depends on the
    // kind of pane alone.
    CMultiDocTemplate plain([] { return new CMultiRichEditDoc; }, [] { return new CMDIChildWnd; },
                            [](QWidget* parent) { return new CMultiRichEditView(parent); });
    CFormatBar bar; // no owner of its own: the router's active view answers
    bar.SyncToView();
    EXPECT_FALSE(bar.SizeBox()->isEnabled());

    CDocument* doc = panes.OpenDocumentFile(QString(), &area);
    ASSERT_NE(doc, nullptr);
    auto* pane = static_cast<CMREBarView*>(doc->GetViews()[0]);
    pane->setPlainText(QStringLiteral("x"));
    pane->selectAll();
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE;
    cf.yHeight = 280;
    pane->SetCharFormat(cf);
    bar.SyncToView();
    EXPECT_TRUE(bar.SizeBox()->isEnabled());
    EXPECT_EQ(bar.SizeBox()->currentText(), QStringLiteral("14"));

    // A child window whose pane is not a format-bar pane disables the boxes.
    CDocument* other = plain.OpenDocumentFile(QString(), &area);
    ASSERT_NE(other, nullptr);
    // Activated explicitly, so the check does not rely on opening a window also making it active.
    area.setActiveSubWindow(ChildFrameOf(other->GetViews()[0]));
    bar.SyncToView();
    EXPECT_FALSE(bar.SizeBox()->isEnabled());

    // The documents are closed while their templates and the area still exist.
    plain.CloseAllDocuments();
    panes.CloseAllDocuments();
    CCommandBars::SetMainFrame(nullptr, nullptr);
}
