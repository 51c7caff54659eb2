// Cut, copy and paste of cards between list windows, and drops within a list,
// between lists and onto box buttons.
#include "tests/compose/ui/list_fixture.h"

#include "cards/clippacket.h"
#include "compose/listids.h"
#include "compose/listmime.h"

#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using listfix::ListTest;

class DropHost : public listfix::RecordingHost {
public:
    int BoxButtonAt(QWidget* w) override { return w && w == button ? 1 : -1; }
    QWidget* button = nullptr;
};

class ListDrops : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        SetListHost(&dropHost);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ListTest::TearDown();
    }
    static QList<quint32> Ids(CKadroDoc* doc)
    {
        QList<quint32> ids;
        for (int i = 0; i < doc->GetCardList()->GetCount(); ++i)
            if (auto* c = dynamic_cast<VokVWord*>(doc->GetCard(i)))
                ids << c->m_id.m_guid.Data1;
        return ids;
    }
    static const CListMimeData* Clip()
    {
        return qobject_cast<const CListMimeData*>(QGuiApplication::clipboard()->mimeData());
    }
    // A drag with the mouse from a row of one view to a point of a widget.
    static void Drag(CVokView* from, int row, QWidget* to, const QPoint& at, Qt::KeyboardModifiers release = {})
    {
        QTest::mousePress(from->viewport(), Qt::LeftButton, {}, RowPoint(from, row));
        const QPoint global = to->mapToGlobal(at);
        QMouseEvent move(QEvent::MouseMove, QPointF(from->viewport()->mapFromGlobal(global)), QPointF(global),
                         Qt::NoButton, Qt::LeftButton, release);
        QApplication::sendEvent(from->viewport(), &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(from->viewport()->mapFromGlobal(global)), QPointF(global),
                       Qt::LeftButton, Qt::NoButton, release);
        QApplication::sendEvent(from->viewport(), &up);
    }
    DropHost dropHost;
};

TEST_F(ListDrops, CopyAndPasteBetweenDecksAndIntoABox)
{
    CVokView* a = Open(deck);
    CVokView* b = Open(other);
    a->SetSelection({2, 1});
    a->OnCmdMsg(ID_EDIT_COPY, nullptr);
    ASSERT_TRUE(Clip());
    EXPECT_EQ(Clip()->Renderings(), 0); // rendered only when asked for
    b->SetSelection({1, 1});
    b->OnCmdMsg(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(Fronts(other), (QStringList{"b0", "a1", "a2", "b1", "b2"}));
    EXPECT_EQ(b->GetSelection(), (ListSelection{1, 2}));
    EXPECT_EQ(Clip()->Renderings(), 1);
    const QList<quint32> ids = Ids(other);
    EXPECT_NE(ids[1], Ids(deck)[1]); // copies get ids of their own
    // Into a box: links to the deck's own cards.
    CVokView* x = Open(Box(1));
    x->SetSelection({-1, -1});
    x->OnCmdMsg(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a1", "a2", "a1", "b0", "a3"}));
    EXPECT_EQ(static_cast<BoxVWord*>(Box(1)->GetCard(0))->m_pCard, deck->GetCard(1));
    EXPECT_EQ(x->GetSelection(), (ListSelection{0, 1}));
    // The clipboard outlives the window that copied.
    ChildFrameOf(a)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    b->SetSelection({0, 0});
    b->OnCmdMsg(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(Fronts(other).mid(0, 2), (QStringList{"a1", "a2"}));
}

TEST_F(ListDrops, DamagedOrForeignClipboardPastesNothing)
{
    CVokView* a = Open(deck);
    a->SetSelection({0, 4});
    a->OnCmdMsg(ID_EDIT_COPY, nullptr);
    const QByteArray whole = Clip()->data(CListMimeData::Format());
    for (int cut : {0, 1, 7, int(whole.size()) / 2, int(whole.size()) - 1}) {
        auto* md = new QMimeData;
        md->setData(CListMimeData::Format(), whole.left(cut));
        QGuiApplication::clipboard()->setMimeData(md);
        a->SetSelection({0, 0});
        a->OnCmdMsg(ID_EDIT_PASTE, nullptr);
        EXPECT_EQ(deck->GetCardList()->GetCount(), 5) << cut;
    }
    auto* md = new QMimeData;
    md->setText("front\tback");
    QGuiApplication::clipboard()->setMimeData(md);
    a->OnCmdMsg(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(deck->GetCardList()->GetCount(), 5);
    // A box refuses text, and anything else that is not whole cards.
    CVokView* x = Open(Box(1));
    for (bool text : {true, false}) {
        if (!text)
            QGuiApplication::clipboard()->clear();
        rec.Clear();
        x->OnCmdMsg(ID_EDIT_PASTE, nullptr);
        ASSERT_EQ(rec.Messages().size(), 1);
        EXPECT_TRUE(rec.Messages()[0].text.startsWith("The clipboard contains text, no entire cards.\n"));
        EXPECT_EQ(Box(1)->GetCardList()->GetCount(), 3);
    }
}

TEST_F(ListDrops, CardsTravelAsTextToOtherProgramsAndBack)
{
    CVokView* a = Open(deck);
    a->SetSelection({1, 2});
    a->OnCmdMsg(ID_EDIT_COPY, nullptr);
    ASSERT_TRUE(Clip());
    // Other programs see the cards as the text export writes them.
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("a1=")));
    EXPECT_TRUE(text.contains(QStringLiteral("a2=")));
    // Text from another program becomes cards of a deck, selected.
    auto* md = new QMimeData;
    md->setText(QStringLiteral("Haus=house|Baum=tree|"));
    QGuiApplication::clipboard()->setMimeData(md);
    CVokView* b = Open(other);
    b->SetSelection({1, 1});
    b->OnCmdMsg(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(Fronts(other), (QStringList{"b0", "Haus", "Baum", "b1", "b2"}));
    EXPECT_EQ(other->GetCard(1)->GetText(1), QStringLiteral("house"));
    EXPECT_EQ(b->GetSelection(), (ListSelection{1, 2}));
}

TEST_F(ListDrops, CutTakesTheCardsAfterTheWarning)
{
    CVokView* a = Open(deck);
    a->SetSelection({3, 4});
    QTest::keyClick(a, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(dropHost.warnings, 1);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a1", "a2"}));
    a->SetSelection({0, 0});
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Fronts(deck), (QStringList{"a3", "a4", "a0", "a1", "a2"}));
}

TEST_F(ListDrops, DropsWithinOneList)
{
    CVokView* a = Open(deck);
    const QList<quint32> ids = Ids(deck);
    // Onto one of its own rows: nothing, the clipboard untouched.
    a->SetSelection({1, 2});
    a->DropCards(a, a->viewport()->mapToGlobal(RowPoint(a, 2)), true);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a1", "a2", "a3", "a4"}));
    EXPECT_FALSE(Clip());
    // Below the last row: to the end in their order, the last two selected.
    a->DropCards(a, a->viewport()->mapToGlobal(RowPoint(a, 8)), true);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a3", "a4", "a1", "a2"}));
    EXPECT_EQ(a->GetSelection(), (ListSelection{3, 4}));
    EXPECT_TRUE(Clip()); // a drop leaves the cards on the clipboard
    // Up: before the card at the row.
    a->DropCards(a, a->viewport()->mapToGlobal(RowPoint(a, 0)), true);
    EXPECT_EQ(Fronts(deck), (QStringList{"a1", "a2", "a0", "a3", "a4"}));
    EXPECT_EQ(a->GetSelection(), (ListSelection{0, 1}));
    const QList<quint32> now = Ids(deck);
    EXPECT_EQ(QSet<quint32>(now.begin(), now.end()), QSet<quint32>(ids.begin(), ids.end()));
    EXPECT_TRUE(deck->IsModified());
    // A copy (Ctrl) inserts copies with new ids at the row.
    a->DropCards(a, a->viewport()->mapToGlobal(RowPoint(a, 4)), false);
    EXPECT_EQ(Fronts(deck), (QStringList{"a1", "a2", "a0", "a3", "a1", "a2", "a4"}));
    EXPECT_EQ(a->GetSelection(), (ListSelection{4, 5}));
    EXPECT_NE(Ids(deck)[4], Ids(deck)[0]);
    // Two windows of one document: the same reordering, no copies.
    CVokView* second = nullptr;
    a->OnCmdMsg(ID_LIST_ANOTHER, nullptr);
    QCoreApplication::processEvents();
    for (CView* v : deck->GetViews())
        if (v != a && dynamic_cast<CVokView*>(v))
            second = static_cast<CVokView*>(v);
    ASSERT_TRUE(second);
    a->SetSelection({0, 1});
    a->DropCards(second, std::nullopt, true);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a3", "a1", "a2", "a4", "a1", "a2"}));
}

TEST_F(ListDrops, DropsBetweenDecksAndBoxes)
{
    CVokView* a = Open(deck);
    CVokView* b = Open(other);
    CVokView* x = Open(Box(1));
    CVokView* pool = Open(Box(0));
    // Deck to deck, moving: copies there, the originals go after the warning.
    a->SetSelection({0, 1});
    a->DropCards(b, b->viewport()->mapToGlobal(RowPoint(b, 1)), true);
    EXPECT_EQ(Fronts(other), (QStringList{"b0", "a0", "a1", "b1", "b2"}));
    EXPECT_EQ(Fronts(deck), (QStringList{"a2", "a3", "a4"}));
    EXPECT_EQ(dropHost.warnings, 1);
    EXPECT_EQ(a->GetSelection(), (ListSelection{-1, -1}));
    // The warning cancelled: the drop was a copy.
    dropHost.answer = IDCANCEL;
    a->SetSelection({0, 0});
    a->DropCards(b, std::nullopt, true);
    EXPECT_EQ(Fronts(other).last(), "a2");
    EXPECT_EQ(Fronts(deck), (QStringList{"a2", "a3", "a4"}));
    EXPECT_EQ(CVokView::DragState(), 0);
    // Deck to box, moving: links, the deck unchanged.
    dropHost.answer = IDOK;
    a->SetSelection({1, 2});
    a->DropCards(x, std::nullopt, true);
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"b0", "a3", "a3", "a4"}));
    EXPECT_EQ(Fronts(deck), (QStringList{"a2", "a3", "a4"}));
    EXPECT_EQ(static_cast<BoxVWord*>(Box(1)->GetCard(3))->m_pCard, deck->GetCard(2));
    // Box to box, moving: links there, gone from the source; no warning.
    const int warnings = dropHost.warnings;
    x->SetSelection({0, 0});
    x->DropCards(pool, std::nullopt, true);
    EXPECT_EQ(Fronts(Box(0)).last(), "b0");
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a3", "a3", "a4"}));
    // Box to box, copying: the source keeps them.
    x->SetSelection({2, 2});
    x->DropCards(pool, std::nullopt, false);
    EXPECT_EQ(Fronts(Box(0)).last(), "a4");
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a3", "a3", "a4"}));
    // Box to deck, moving: copies in the deck, the entry leaves the box.
    x->SetSelection({2, 2});
    x->DropCards(b, std::nullopt, true);
    EXPECT_EQ(Fronts(other).last(), "a4");
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a3", "a3"}));
    EXPECT_EQ(dropHost.warnings, warnings);
}

TEST_F(ListDrops, AMovingDropIntoAFullDeckDeletesNothing)
{
    CVokView* a = Open(deck);
    for (int i = other->GetCardList()->GetCount(); i < kMaxCards - 1; ++i)
        other->GetCardList()->AddTail(new VokVWord);
    other->InvalidateIndex();
    CVokView* b = Open(other);
    a->SetSelection({0, 1});
    a->DropCards(b, std::nullopt, true);
    EXPECT_TRUE(rec.Saw(IDS_CARD_LIMIT));
    EXPECT_EQ(other->GetCardList()->GetCount(), kMaxCards);
    EXPECT_EQ(Fronts(deck), (QStringList{"a0", "a1", "a2", "a3", "a4"})); // only one arrived
    EXPECT_EQ(dropHost.warnings, 0);
}

TEST_F(ListDrops, MouseDragsOntoListsAndBoxButtons)
{
    CVokView* a = Open(deck);
    CVokView* x = Open(Box(1));
    ChildFrameOf(a)->setGeometry(0, 0, 500, 400);
    ChildFrameOf(x)->setGeometry(520, 0, 500, 400);
    QPushButton button("Box 1");
    button.setGeometry(area->mapToGlobal(QPoint(0, 0)).x() + 100, area->mapToGlobal(QPoint(0, 0)).y() + 600, 80, 40);
    button.show();
    dropHost.button = &button;
    QCoreApplication::processEvents();
    // From the deck list onto the box list: a link appended below its last row.
    Click(a, 0);
    Drag(a, 0, x->viewport(), RowPoint(x, 6));
    EXPECT_EQ(Fronts(Box(1)), (QStringList{"a1", "b0", "a3", "a0"}));
    EXPECT_EQ(Fronts(deck).size(), 5);
    EXPECT_EQ(CVokView::DragState(), 0);
    // Onto the box button with the box's list open, copying with Ctrl.
    Click(a, 4);
    Drag(a, 4, &button, QPoint(10, 10), Qt::ControlModifier);
    EXPECT_EQ(Fronts(Box(1)).last(), "a4");
    // And with it closed: a hidden list takes the drop and goes.
    ChildFrameOf(x)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int frames = CountListFrames(area);
    Click(a, 2);
    Drag(a, 2, &button, QPoint(10, 10));
    EXPECT_EQ(Fronts(Box(1)).last(), "a2");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CountListFrames(area), frames);
    EXPECT_FALSE(GetDocPool().Shown().contains(Box(1)));
    // Over no drop target: no drop, and the list scrolls while the mouse is there.
    Click(a, 1);
    QTest::mousePress(a->viewport(), Qt::LeftButton, {}, RowPoint(a, 1));
    const QPoint outside = area->mapToGlobal(QPoint(300, 700));
    QMouseEvent move(QEvent::MouseMove, QPointF(a->viewport()->mapFromGlobal(outside)), QPointF(outside),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(a->viewport(), &move);
    EXPECT_TRUE(a->IsAutoScrolling());
    QTest::mouseRelease(a->viewport(), Qt::LeftButton, {}, a->viewport()->mapFromGlobal(outside));
    EXPECT_FALSE(a->IsAutoScrolling());
    EXPECT_EQ(Fronts(deck).size(), 5);
}

} // namespace
