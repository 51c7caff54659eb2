// List windows on a deck and on a box: keys, clicks, deleting, hints, titles,
// placements and the lazy cells.
#include "tests/compose/ui/list_fixture.h"

#include "cards/vwordlist.h"
#include "compose/listids.h"
#include "platform/platformids.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "shell/winlayoutfile.h"
#include "tests/common/testing.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace {

using listfix::ListTest;
using listfix::ShowCardHint;
using listfix::SpyView;

struct KeyRow {
    const char* name;
    ListSelection before;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    ListSelection after;
    int scroll;     // the first visible row afterwards
    int hint3;      // the card of the hint 3 the other views get, -1: none
    QString status; // pane 1
};

TEST_F(ListTest, KeysMoveTheSelectionScrollAndShowTheCardElsewhere)
{
    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    SpyView spy;
    deck->AddView(&spy);
    const KeyRow rows[] = {
        {"down from none", {-1, -1}, Qt::Key_Down, Qt::NoModifier, {0, 0}, 0, 0, "Card 1 of 5"},
        {"down", {1, 1}, Qt::Key_Down, Qt::NoModifier, {2, 2}, 0, 2, "Card 3 of 5"},
        {"down on the last card", {4, 4}, Qt::Key_Down, Qt::NoModifier, {5, 5}, 0, 5, "Card 0 of 5"},
        {"up from past the end", {5, 5}, Qt::Key_Up, Qt::NoModifier, {4, 4}, 0, 4, "Card 5 of 5"},
        {"up on the first card", {0, 0}, Qt::Key_Up, Qt::NoModifier, {-1, -1}, 0, -1, "Card 0 of 5"},
        {"shift down", {1, 1}, Qt::Key_Down, Qt::ShiftModifier, {1, 2}, 0, 1, "Card 2 of 5"},
        {"shift down from none", {-1, -1}, Qt::Key_Down, Qt::ShiftModifier, {-1, -1}, 0, -1, "Card 0 of 5"},
        {"shift up", {3, 4}, Qt::Key_Up, Qt::ShiftModifier, {2, 4}, 0, 2, "Card 3 of 5"},
        {"home", {3, 4}, Qt::Key_Home, Qt::NoModifier, {0, 0}, 0, 0, "Card 1 of 5"},
        {"end scrolls to the last card", {1, 1}, Qt::Key_End, Qt::NoModifier, {4, 4}, 4, 4, "Card 5 of 5"},
        {"shift end", {1, 1}, Qt::Key_End, Qt::ShiftModifier, {1, 4}, 4, 1, "Card 2 of 5"},
        {"page down", {0, 0}, Qt::Key_PageDown, Qt::NoModifier, {-1, -1}, -1, -1, ""}, // filled below
        {"ctrl down moves nothing", {2, 2}, Qt::Key_Down, Qt::ControlModifier, {2, 2}, 0, 2, "Card 3 of 5"},
        {"left moves nothing", {2, 2}, Qt::Key_Left, Qt::NoModifier, {2, 2}, 0, 2, "Card 3 of 5"},
    };
    for (KeyRow row : rows) {
        SCOPED_TRACE(row.name);
        if (row.key == Qt::Key_PageDown) {
            const int vis = v->VisibleRows();
            ASSERT_GT(vis, 5); // all five cards fit: the selection runs off the end
            row.after = {vis, vis};
            row.scroll = 1; // one past the last visible row
            row.hint3 = vis;
            row.status = "Card 0 of 5";
        }
        v->ScrollTo(0);
        v->SetSelection(row.before);
        spy.hints.clear();
        QTest::keyClick(v, row.key, row.mods);
        EXPECT_EQ(v->GetSelection(), row.after);
        EXPECT_EQ(v->FirstVisibleRow(), row.scroll);
        if (row.hint3 >= 0)
            EXPECT_EQ(spy.hints, (QList<quintptr>{ShowCardHint(row.hint3)}));
        else
            EXPECT_TRUE(spy.hints.isEmpty());
        EXPECT_EQ(host.status, row.status);
    }
    deck->RemoveView(&spy);
}

TEST_F(ListTest, KeysScrollALongerList)
{
    GetAppSettings().m_nCellHeight = 100; // four rows in the window
    for (int i = 0; i < 15; ++i) {
        auto* c = new VokVWord;
        c->GetText(0) = QStringLiteral("x%1").arg(i);
        deck->AddCard(c);
    }
    CVokView* v = Open(deck);
    const int vis = v->VisibleRows();
    ASSERT_LT(vis, 10);
    v->SetSelection({vis - 1, vis - 1});
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(v->FirstVisibleRow(), 1);
    QTest::keyClick(v, Qt::Key_PageDown);
    EXPECT_EQ(v->GetSelection(), (ListSelection{2 * vis, 2 * vis}));
    EXPECT_EQ(v->FirstVisibleRow(), vis + 1);
    QTest::keyClick(v, Qt::Key_Home);
    EXPECT_EQ(v->FirstVisibleRow(), 0);
    v->ScrollTo(10);
    v->SetSelection({10, 10});
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_EQ(v->FirstVisibleRow(), 9);
}

TEST_F(ListTest, ClicksSelectRowsAndShowTheCard)
{
    CVokView* v = Open(deck);
    SpyView spy;
    deck->AddView(&spy);
    Click(v, 1);
    EXPECT_EQ(v->GetSelection(), (ListSelection{1, 1}));
    EXPECT_EQ(spy.hints.last(), ShowCardHint(1));
    EXPECT_EQ(host.status, "Card 2 of 5");
    Click(v, 3, Qt::ShiftModifier);
    EXPECT_EQ(v->GetSelection(), (ListSelection{1, 3}));
    Click(v, 2); // inside a selection of several rows: kept, to be dragged
    EXPECT_EQ(v->GetSelection(), (ListSelection{1, 3}));
    EXPECT_EQ(spy.hints.last(), ShowCardHint(2));
    Click(v, 4);
    EXPECT_EQ(v->GetSelection(), (ListSelection{4, 4}));
    Click(v, 2, Qt::ControlModifier); // clears at once
    EXPECT_EQ(v->GetSelection(), (ListSelection{-1, -1}));
    Click(v, 7); // below the last row
    EXPECT_EQ(v->GetSelection(), (ListSelection{7, 7}));
    EXPECT_EQ(host.status, "Card 0 of 5");
    // Shift with the button held extends.
    Click(v, 0);
    QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(v, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(RowPoint(v, 2)), v->viewport()->mapToGlobal(QPointF(RowPoint(v, 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(v->viewport(), &move);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(v, 2));
    EXPECT_EQ(v->GetSelection(), (ListSelection{0, 2}));
    deck->RemoveView(&spy);
}

TEST_F(ListTest, DeleteRemovesOnlyRealCardsAfterTheWarning)
{
    CVokView* v = Open(deck);
    // None selected: nothing, no warning.
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(host.warnings, 0);
    EXPECT_EQ(deck->GetCardList()->GetCount(), 5);
    // An end of -1 beside a real one (Shift+Down from none) selects nothing,
    // before any repaint.
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(host.warnings, 0);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a1", "a2", "a3", "a4"}));
    // Cancelled: nothing deleted, the warning stays on.
    v->SetSelection({1, 2});
    host.answer = IDCANCEL;
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(host.warnings, 1);
    EXPECT_EQ(deck->GetCardList()->GetCount(), 5);
    EXPECT_FALSE(v->NoDeleteWarning());
    // Beyond the end: only the cards there go; the box loses its link to a3.
    host.answer = IDOK;
    host.tickDoNotShow = true;
    v->SetSelection({3, 9});
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(host.warnings, 2);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a1", "a2"}));
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a1", "b0"}));
    EXPECT_EQ(v->GetCardCount(), 3); // hint 10 refreshed the count
    EXPECT_TRUE(v->NoDeleteWarning());
    // Reversed ends, no warning any more in this window.
    v->SetSelection({1, 0});
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(host.warnings, 2);
    EXPECT_EQ(Fronts(deck), (QStringList{"a2"}));
    // Select all follows the refreshed count.
    QTest::keyClick(v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(v->GetSelection(), (ListSelection{0, 0}));
    EXPECT_TRUE(rec.Messages().isEmpty());
}

TEST_F(ListTest, DeleteInABoxTakesTheLinksOnlyWithoutWarning)
{
    CVokView* v = Open(Box(1));
    v->SetSelection({0, 1});
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(host.warnings, 0);
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a3"}));
    EXPECT_EQ(deck->GetCardList()->GetCount(), 5);
    EXPECT_EQ(other->GetCardList()->GetCount(), 3);
}

TEST_F(ListTest, TitlesOfDecksBoxesAndThePool)
{
    CVokView* d = Open(deck);
    CVokView* b = Open(Box(1));
    CVokView* p = Open(Box(0));
    EXPECT_EQ(ChildFrameOf(d)->windowTitle(), "List window for " + deck->GetTitle());
    EXPECT_EQ(ChildFrameOf(b)->windowTitle(), "Box1 - List window for " + Box(1)->GetTitle());
    EXPECT_EQ(ChildFrameOf(p)->windowTitle(), "Pool - List window for " + Box(0)->GetTitle());
    // Hint 4 rebuilds it.
    deck->SetTitle(QStringLiteral("renamed.vok"));
    deck->UpdateAllViews(nullptr, 4);
    EXPECT_EQ(ChildFrameOf(d)->windowTitle(), "List window for " + deck->GetTitle());
}

TEST_F(ListTest, WindowsEnterTheShownListAndOpenStepByStep)
{
    CVokView* first = Open(deck);
    EXPECT_TRUE(GetDocPool().Shown().contains(deck));
    // The list command of the same document brings the same window up.
    EXPECT_EQ(Open(deck), first);
    // Another list of the document opens 15 pixels further.
    first->OnCmdMsg(ID_LIST_ANOTHER, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(CountListFrames(area), 2);
    QList<QMdiSubWindow*> frames = area->subWindowList();
    EXPECT_EQ(frames[1]->geometry().topLeft() - frames[0]->geometry().topLeft(), QPoint(15, 15));
    EXPECT_TRUE(frames[1]->isVisible());
    EXPECT_EQ(GetDocPool().Shown().count(deck), 1);
    // Shown while any of its windows is open.
    frames[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(GetDocPool().Shown().contains(deck));
    EXPECT_TRUE(GetDocPool().IsLoaded(deck));
    frames[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(GetDocPool().Shown().contains(deck));
}

TEST_F(ListTest, FileCloseClosesEveryWindowOfTheDocument)
{
    // A deck of the project: no question; it stays loaded for the project.
    CVokView* first = Open(deck);
    first->OnCmdMsg(ID_LIST_ANOTHER, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(CountListFrames(area), 2);
    CCmdUI ui(ID_FILE_CLOSE);
    EXPECT_TRUE(deck->OnCmdMsg(ID_FILE_CLOSE, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_TRUE(deck->OnCmdMsg(ID_FILE_CLOSE, nullptr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CountListFrames(area), 0);
    EXPECT_TRUE(rec.Messages().isEmpty());
    EXPECT_FALSE(GetDocPool().Shown().contains(deck));
    EXPECT_TRUE(GetDocPool().IsLoaded(deck));

    // A changed deck outside the project asks first; Cancel keeps its window.
    auto* loose = static_cast<CVokDoc*>(GetDocPool().CreateDocument(Path("loose.vok"), RUNTIME_CLASS(CVokDoc)));
    ASSERT_TRUE(loose);
    auto* card = new VokVWord;
    card->GetText(0) = QStringLiteral("x");
    loose->AddCard(card);
    loose->SetModifiedFlag(true);
    ASSERT_TRUE(Open(loose));
    rec.Answer(IDCANCEL);
    loose->OnCmdMsg(ID_FILE_CLOSE, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rec.Messages().size(), 1);
    EXPECT_EQ(CountListFrames(area), 1);
    rec.Answer(IDNO);
    loose->OnCmdMsg(ID_FILE_CLOSE, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rec.Messages().size(), 2);
    EXPECT_EQ(CountListFrames(area), 0);
    EXPECT_FALSE(GetDocPool().IsLoaded(loose));
    EXPECT_FALSE(QFile::exists(Path("loose.vok")));
}

TEST_F(ListTest, ShowCardInListSelectsTheCardOrItsBoxEntry)
{
    CVokView* d = Open(deck);
    CVokView* b = Open(Box(1));
    CVokView::PostShowCardInList(d, 3, deck);
    CVokView::PostShowCardInList(b, 3, deck); // a3 is the box's third entry
    EXPECT_EQ(d->GetSelection(), (ListSelection{-1, -1})); // posted, not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(d->GetSelection(), (ListSelection{3, 3}));
    EXPECT_EQ(b->GetSelection(), (ListSelection{2, 2}));
    CVokView::PostShowCardInList(b, 2, deck); // a2 is not in the box
    QCoreApplication::processEvents();
    EXPECT_EQ(b->GetSelection(), (ListSelection{2, 2}));
    CVokView::PostShowCardInList(d, 3, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->GetSelection(), (ListSelection{-1, -1}));
}

TEST_F(ListTest, DeckAsksItsListViewToShowACard)
{
    // What a compose window's move to a card does: the deck's first list view
    // shows it once the current command is over.
    CVokView* d = Open(deck);
    deck->ShowCardInList(4);
    EXPECT_EQ(d->GetSelection(), (ListSelection{-1, -1}));
    QCoreApplication::processEvents();
    EXPECT_EQ(d->GetSelection(), (ListSelection{4, 4}));
    deck->ShowCardInList(-1); // none: nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(d->GetSelection(), (ListSelection{4, 4}));
}

TEST_F(ListTest, StatisticsTabsAndCommandsState)
{
    CVokView* d = Open(deck);
    CVokView* b = Open(Box(1));
    CCmdUI ui(ID_LIST_SHOW_MASTERY);
    b->OnCmdMsg(ID_LIST_SHOW_MASTERY, &ui);
    EXPECT_FALSE(ui.m_bEnabled);
    d->OnCmdMsg(ID_LIST_SHOW_MASTERY, nullptr);
    EXPECT_TRUE(d->ShowsMastery());
    d->OnCmdMsg(ID_LIST_SHOW_REVIEWS, nullptr);
    EXPECT_TRUE(d->ShowsReviews());
    EXPECT_FALSE(d->ShowsMastery());
    d->OnCmdMsg(ID_LIST_AUTO_SCROLL, nullptr);
    EXPECT_FALSE(d->AutoScroll());
    deck->RemoveAllCards(true);
    deck->UpdateAllViews(nullptr, 2);
    CCmdUI all(ID_EDIT_SELECT_ALL);
    d->OnCmdMsg(ID_EDIT_SELECT_ALL, &all);
    EXPECT_FALSE(all.m_bEnabled);
    EXPECT_EQ(host.status, "Card 0 of 0");
}

TEST_F(ListTest, CellsAreLaidOutOnlyWhenPaintedAndKeptUntilTheCardsChange)
{
    for (int i = 0; i < 200; ++i) {
        auto* c = new VokVWord;
        c->GetText(0) = QStringLiteral("x%1").arg(i);
        deck->AddCard(c);
    }
    CVokView* v = ShowListWindow(*listTemplate, deck, area);
    EXPECT_EQ(v->Cells().Layouts(), 0); // nothing per card at open
    QImage image(v->viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        v->PaintRows(p, image.rect());
    }
    const int shown = v->VisibleRows() + 1; // a part row at the bottom
    EXPECT_LE(v->Cells().Layouts(), 2 * shown);
    EXPECT_GE(v->Cells().Layouts(), 2 * v->VisibleRows());
    const int laid = v->Cells().Layouts();
    deck->UpdateAllViews(nullptr, ShowCardHint(3));
    deck->UpdateAllViews(nullptr, 7);
    {
        QPainter p(&image);
        v->PaintRows(p, image.rect());
    }
    EXPECT_EQ(v->Cells().Layouts(), laid); // from the cache
    deck->UpdateAllViews(nullptr, 2);
    EXPECT_EQ(v->Cells().CachedCount(), 0);
}

TEST_F(ListTest, HiddenSideIsHatchedExceptInSelectedRows)
{
    GetAppSettings().m_nFadeout = 1;
    CVokView* v = Open(deck);
    ASSERT_EQ(v->GetHiddenSide(), 1);
    v->SetSelection({1, 1});
    QImage image(v->viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        v->PaintRows(p, image.rect());
    }
    const int h = v->GetCellHeight(), half = image.width() / 2;
    auto darkPixels = [&](int row, int left, int right) {
        int n = 0;
        for (int y = row * h + 3; y < row * h + h - 3; ++y)
            for (int x = left + 3; x < right - 3; ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++n;
        return n;
    };
    const QColor highlight = v->palette().color(QPalette::Highlight);
    EXPECT_GT(darkPixels(0, half, image.width()), 20 * h / 4); // hatched back
    EXPECT_EQ(image.pixelColor(half + 3, h + 3), highlight);   // the selected row shows both sides
    EXPECT_EQ(image.pixelColor(3, h + 3), highlight);
}

} // namespace

namespace {

TEST_F(ListTest, ComposeOpensTheDeckOfTheCardAndShowsIt)
{
    QList<CKadroDoc*> composed;
    services->composeInDeck = [&](CKadroDoc* doc) { composed << doc; };
    CVokView* d = Open(deck);
    CVokView* b = Open(Box(1));
    SpyView spy;
    deck->AddView(&spy);
    QTest::mouseDClick(d->viewport(), Qt::LeftButton, {}, RowPoint(d, 3));
    EXPECT_EQ(composed, (QList<CKadroDoc*>{deck}));
    EXPECT_EQ(spy.hints.last(), ShowCardHint(3));
    // From a box: the deck of the entry, at the card's place in its deck.
    b->SetSelection({2, 2});
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(composed.last(), deck);
    EXPECT_EQ(spy.hints.last(), ShowCardHint(3)); // the box's third entry is a3
    b->SetSelection({1, 1});
    b->OnCmdMsg(ID_COMPOSE_IN_DECK, nullptr);
    EXPECT_EQ(composed.last(), other);
    deck->RemoveView(&spy);
}

TEST_F(ListTest, AddThisDeckToTheProject)
{
    CVokView* d = Open(deck);
    CVokView* b = Open(Box(1));
    CCmdUI ui(ID_LIST_ADD_TO_PROJECT);
    b->OnCmdMsg(ID_LIST_ADD_TO_PROJECT, &ui);
    EXPECT_FALSE(ui.m_bEnabled);
    d->OnCmdMsg(ID_LIST_ADD_TO_PROJECT, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
    rec.Answer(IDYES);
    d->OnCmdMsg(ID_LIST_ADD_TO_PROJECT, nullptr);
    EXPECT_TRUE(rec.Saw(IDS_LIST_OMIT_DUPLICATES));
    // Omitting the cards already in the project: the pool gets the other three.
    EXPECT_EQ(Fronts(Box(0)), (QStringList{"a0", "a2", "a4"}));
}

} // namespace

namespace {

TEST_F(ListTest, LayoutEntryIsThePlacement)
{
    CVokView* d = Open(deck);
    auto* frame = static_cast<CVokMDIC*>(ChildFrameOf(d));
    frame->setGeometry(40, 50, 400, 300);
    LayoutFile layout;
    layout.entries.emplace_back();
    layout.entries[0].path = QStringLiteral("/x/a.vok");
    frame->StoreLayout(layout.entries[0]);
    EXPECT_EQ(layout.entries[0].kind, LayoutList);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteLayout(ar, layout);
        ar.Close();
    }
    // main 44 | flag 4 | mark 4 | path | type 4 | kind 4 | placement 44 | end 4
    const quint64 path = kxtest::Bytes().str(QStringLiteral("/x/a.vok")).data().size();
    EXPECT_EQ(file.GetLength(), 44u + 4 + 4 + path + 4 + 4 + 44 + 4);
    frame->setGeometry(0, 0, 200, 200);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    frame->ApplyLayout(ReadLayout(ar).entries.at(0));
    EXPECT_EQ(frame->geometry(), QRect(40, 50, 400, 300));
}

TEST_F(ListTest, LayoutPlacementOutlastsTheStoredOne)
{
    // A frame placed from the layout file before its posted restore keeps the
    // layout's placement, not the default one of its rank (which fits).
    Open(deck);
    CMDIChildWnd* fresh = listTemplate->CreateNewFrame(deck, area);
    ASSERT_NE(fresh, nullptr);
    listTemplate->InitialUpdateFrame(fresh, deck, true);
    LayoutEntry entry;
    entry.placement.rcNormalPosition = {30, 20, 330, 220};
    static_cast<CVokMDIC*>(fresh)->ApplyLayout(entry);
    QCoreApplication::processEvents();
    EXPECT_EQ(fresh->geometry(), QRect(30, 20, 300, 200));
}

} // namespace
