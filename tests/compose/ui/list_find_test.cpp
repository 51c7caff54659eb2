// Find in lists on real list windows: one document, the walk through the open
// documents, find next, and the dialog.
#include "tests/compose/ui/list_fixture.h"

#include "compose/ui/listfind.h"
#include "keyboard/ui/keyedit.h"
#include "keyboard/ui/keyminiframewnd.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

namespace {

using listfix::ListTest;

class ListFind : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        saved = GetListFindState();
        GetListFindState() = CListFindState();
        const char* fronts[5] = {"the house", "lighthouse", "a house.", "Straße", "HOUSE and house"};
        for (int i = 0; i < 5; ++i)
            deck->GetCard(i)->GetText(0) = QString::fromUtf8(fronts[i]);
    }
    void TearDown() override
    {
        GetListFindState() = saved;
        ListTest::TearDown();
    }
    // Finds and gives the selected card of the document's list (-1: none).
    int Find(CKadroDoc* doc, const QString& text, bool next = false)
    {
        GetListFindState().text = text;
        rec.Clear();
        const bool found = FindInLists(doc, next);
        CVokView* v = host.ShowListWindow(doc);
        return found ? v->GetSelection().first : -1;
    }
    CListFindState saved;
};

TEST_F(ListFind, OneDocumentByOptionsAndDirection)
{
    CListFindState& s = GetListFindState();
    EXPECT_EQ(Find(deck, "HOUSE"), 0);
    EXPECT_EQ(Find(deck, "HOUSE", true), 1);
    s.wholeWords = 1;
    EXPECT_EQ(Find(deck, "HOUSE", true), 2); // not "lighthouse"
    s.matchCase = 1;
    EXPECT_EQ(Find(deck, "house", true), 4); // the lower-case one
    EXPECT_EQ(Find(deck, "house", true), -1); // find next from the last card
    EXPECT_TRUE(rec.Messages().size() == 1 && rec.Messages()[0].text == "Word or string not found.");
    s.matchCase = 0;
    host.ShowListWindow(deck)->SetSelection({-1, -1});
    EXPECT_EQ(Find(deck, QString::fromUtf8("STRASSE")), -1);
    EXPECT_EQ(Find(deck, QString::fromUtf8("straße")), 3);
    s.wholeWords = 0;
    s.direction = 1;
    host.ShowListWindow(deck)->SetSelection({4, 4});
    EXPECT_EQ(Find(deck, "house", true), 2); // up from card 4: card 3 first, then 2
    host.ShowListWindow(deck)->SetSelection({0, 0});
    EXPECT_EQ(Find(deck, "house", true), -1); // nothing before the first card
    s.direction = 0;
    host.ShowListWindow(deck)->SetSelection({-1, -1});
    EXPECT_EQ(Find(deck, ""), 0); // an empty text matches the first card
    s.side = 1;
    EXPECT_EQ(Find(deck, "(back)"), 0);
}

TEST_F(ListFind, AllDocumentsFindsAHitOnlyInABox)
{
    // The box's own entries show the deck's cards; "b0" is only in the other
    // deck, which is not shown, and in box 1.
    CListFindState& s = GetListFindState();
    s.allDocuments = 1;
    Open(deck);
    GetListFindState().text = "b0";
    EXPECT_TRUE(FindInLists(deck, false));
    CVokView* box = host.ShowListWindow(Box(1));
    EXPECT_EQ(box->GetSelection(), (ListSelection{1, 1}));
    EXPECT_TRUE(GetDocPool().Shown().contains(Box(1)));
    EXPECT_FALSE(GetDocPool().Shown().contains(other));
    s.allDocuments = 0;
    EXPECT_FALSE(FindInLists(deck, false));
}

TEST_F(ListFind, DialogStoresTheStateAndTheHistory)
{
    Open(deck);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<CListFindDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->TextBox()->setEditText("house");
        d->WholeWords()->setChecked(true);
        d->Direction()->button(0)->click();
        d->Side()->button(0)->click();
        d->done(CListFindDialog::IdFind);
    });
    RunFindCommand(deck);
    EXPECT_EQ(GetListFindState().text, "house");
    EXPECT_EQ(GetListFindState().wholeWords, 1);
    EXPECT_EQ(GetListFindState().history.texts[0], "house");
    EXPECT_EQ(host.ShowListWindow(deck)->GetSelection(), (ListSelection{0, 0}));
    // F3 goes on from the card after the selection.
    QTest::keyClick(host.ShowListWindow(deck), Qt::Key_F3);
    EXPECT_EQ(host.ShowListWindow(deck)->GetSelection(), (ListSelection{2, 2}));
    // Cancel searches nothing and keeps the state.
    int items = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CListFindDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        items = d->TextBox()->count();
        d->TextBox()->setEditText("other");
        d->reject();
    });
    RunFindCommand(deck);
    EXPECT_EQ(items, 1);
    EXPECT_EQ(GetListFindState().text, "house");
}

TEST_F(ListFind, CancelEndsWithTheCardExaminedLast)
{
    CSearchProgressDialog progress;
    progress.Cancel();
    EXPECT_EQ(SearchDocument(deck, -1, progress, GetListFindState()), -1); // none examined yet
    CSearchProgressDialog second;
    CListFindState s;
    s.text = "nowhere";
    int calls = 0;
    // Cancel after three cards through the dialog's own button.
    QObject::connect(&second, &QDialog::windowTitleChanged, [&] { ++calls; });
    for (int i = 0; i < 3; ++i)
        second.Examined();
    second.Cancel();
    EXPECT_EQ(SearchDocument(deck, 2, second, s), -1);
    EXPECT_EQ(second.Count(), 4);
}

} // namespace

namespace {

TEST(ListFindDialog, TextBoxIsAKeyComboWithTheSidesFont)
{
    CListFindDialog dialog;
    CKeyComboBox* box = dialog.TextBox();
    // A keyboard-aware edit with a keyboard of its own, hidden.
    ASSERT_NE(box->GetKeyEdit(), nullptr);
    EXPECT_EQ(box->lineEdit(), box->GetKeyEdit());
    ASSERT_NE(box->GetKeyboardFrame(), nullptr);
    EXPECT_FALSE(box->GetKeyboardFrame()->isVisible());
    EXPECT_EQ(box->GetKeyEdit()->GetKeyboard(), nullptr); // attached with the side

    QFont front(QStringLiteral("Sans"));
    front.setPixelSize(10);
    QFont back(QStringLiteral("Serif"));
    back.setPixelSize(40);
    dialog.SetFonts(front, back);
    CListFindState state;
    state.side = 0;
    state.text = QStringLiteral("Haus");
    dialog.Load(state);
    dialog.show();
    EXPECT_EQ(box->font().pixelSize(), 10);
    EXPECT_NE(box->GetKeyEdit()->GetKeyboard(), nullptr);
    const int height = dialog.height();
    const QPoint at = dialog.pos();
    const int width = dialog.width();
    // The back's larger font: the box and the dialog grow, nothing else moves.
    const int before = box->sizeHint().height();
    dialog.Side()->button(1)->click();
    EXPECT_EQ(box->font().pixelSize(), 40);
    const int d = box->sizeHint().height() - before;
    EXPECT_GT(d, 0);
    EXPECT_GE(dialog.height(), height + d);
    EXPECT_EQ(dialog.width(), width);
    EXPECT_EQ(dialog.pos(), at);
    // With no key set on its keyboard the box types as a plain edit.
    box->GetKeyEdit()->clear();
    QTest::keyClicks(box->GetKeyEdit(), QStringLiteral("Baum"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Baum"));
    CListFindState out;
    dialog.Store(out);
    EXPECT_EQ(out.text, QStringLiteral("Baum"));
    EXPECT_EQ(out.side, 1);
}

} // namespace
