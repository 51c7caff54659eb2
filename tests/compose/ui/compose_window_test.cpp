/*
 * Drives a compose window with command ids, key presses and typing, then compares the pane texts,
 * the status text in host.panes[1] and the deck itself. The tests share the fixture's five-card
 * deck, c0 to c4, and the `window` that Open() leaves for the helpers to act on. Typed text stays
 * in the panes until the window moves on, closes or is asked to store it. One position past the
 * last card shows a separate buffer, which becomes a deck card only if it holds something when it
 * is left. Later tests cover window placement, the saved layout entry and the button bar.
 */
#include "tests/compose/ui/compose_fixture.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "tests/cards/cards_support.h"
#include "tests/common/file_faults.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QSplitter>

using composefix::ComposeTest;

namespace {
class ComposeWindow : public ComposeTest {};
} // namespace

TEST_F(ComposeWindow, OpensOnTheFirstCardAndLeafingThroughLeavesTheDeckUnmodified)
{
    ASSERT_TRUE(Open(deck));
    EXPECT_EQ(window->windowTitle(), "Composing the deck deck.vok");
    EXPECT_EQ(Text(0), "c0");
    EXPECT_EQ(Text(1), "c0 (back)");
    EXPECT_EQ(host.panes[1], "Card 1 of 5");
    // From index 0 these steps lead to 1, 2, 4, 5, 5, 4, 0 and 0. Index 5 is the new-card
    // position, where a second NEXT with nothing typed has nowhere to go, and PREV on the first
    // card stays there.
    for (unsigned id : {ID_CARD_NEXT, ID_CARD_NEXT, ID_CARD_END, ID_CARD_NEXT, ID_CARD_NEXT, ID_CARD_PREV,
                        ID_CARD_POS1, ID_CARD_PREV})
        window->SendCommand(id);
    EXPECT_EQ(window->CurrentIndex(), 0);
    window->SendCommand(ID_CARD_END);
    window->SendCommand(ID_CARD_NEXT);
    // The status text shows the index plus one, so the new-card position, index 5 behind five
    // cards, reads 6 of 5.
    EXPECT_EQ(host.panes[1], "Card 6 of 5");
    EXPECT_FALSE(window->IsAtDeckCard());
    EXPECT_EQ(Text(0), "");
    EXPECT_FALSE(deck->IsModified());
    EXPECT_EQ(Count(), 5);
}

TEST_F(ComposeWindow, TypedEditsReachTheCardWhenTheWindowMovesOn)
{
    ASSERT_TRUE(Open(deck));
    Front()->moveCursor(QTextCursor::End);
    Type(0, "x");
    // Ctrl+Space is the key for the next card. Until it is pressed the "x" exists only in the
    // pane; leaving the card is what writes it to the deck, as plain text and as RTF.
    Key(0, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(deck->GetCard(0)->GetText(0), "c0x");
    EXPECT_EQ(deck->GetCard(0)->GetText(1), "c0 (back)"); // the untouched side stays
    EXPECT_NE(deck->GetCard(0)->GetRtf(0).GetLength(), 0u);
    EXPECT_TRUE(deck->IsModified());
    EXPECT_EQ(Text(0), "c1");
    window->SendCommand(ID_CARD_POS1);
    EXPECT_EQ(Text(0), "c0x");
}

TEST_F(ComposeWindow, ANewDeckStartsAtTheNewCardPositionAndNextAppendsTheTypedCard)
{
    auto* fresh = static_cast<CVokDoc*>(GetDocPool().CreateDocument(Path("new.vok"), RUNTIME_CLASS(CVokDoc)));
    // The helpers that read cards must see the new document, so the fixture's pointer is moved to
    // it before the window opens.
    deck = fresh;
    ASSERT_TRUE(Open(fresh));
    // With no cards, index 0 is already the new-card position, hence card 1 of 0.
    EXPECT_EQ(host.panes[1], "Card 1 of 0");
    // NEXT with nothing typed stays where it is; typing then NEXT must still commit.
    window->SendCommand(ID_CARD_NEXT);
    Type(0, "Haus");
    window->SendCommand(ID_CARD_NEXT);
    EXPECT_EQ(Fronts(), QStringList{"Haus"});
    EXPECT_EQ(host.panes[1], "Card 2 of 1");
    EXPECT_EQ(Text(0), "");
    EXPECT_FALSE(window->IsAtDeckCard());
    // The committed card now belongs to the deck, so the window needs another buffer. If it kept
    // the same object, the next typed card would overwrite "Haus".
    EXPECT_NE(window->NewCardBuffer(), static_cast<VokVWord*>(fresh->GetCard(0)));
}

TEST_F(ComposeWindow, LeavingTheNewCardPositionCommitsOnlyABufferThatHoldsSomething)
{
    ASSERT_TRUE(Open(deck));
    window->SendCommand(ID_CARD_END);
    window->SendCommand(ID_CARD_NEXT);
    window->SendCommand(ID_CARD_PREV);
    EXPECT_EQ(Count(), 5);
    window->SendCommand(ID_CARD_NEXT);
    // A sound path alone makes the buffer count as filled, although both texts are empty. It is
    // set directly in the buffer, so no pane edit is involved.
    window->NewCardBuffer()->GetSoundPath(1) = Path("only.wav");
    window->SendCommand(ID_CARD_PREV);
    ASSERT_EQ(Count(), 6);
    EXPECT_EQ(deck->GetCard(5)->GetSoundPath(1), Path("only.wav"));
    // The commit appends at index 5, yet PREV still counts from the position it left, so it lands
    // on index 4, the old last card.
    EXPECT_EQ(window->CurrentIndex(), 4);
}

TEST_F(ComposeWindow, InsertMakesAnEmptyCardBeforeTheShownOne)
{
    ASSERT_TRUE(Open(deck));
    window->GoToCard(2);
    window->SendCommand(ID_CARD_INSERT);
    // The empty card takes index 2 and c2 moves to 3. The shown index stays the same but now means
    // the new card, which is in the deck at once, unlike the buffer behind the last card.
    EXPECT_EQ(Fronts(), (QStringList{"c0", "c1", "", "c2", "c3", "c4"}));
    EXPECT_EQ(window->CurrentIndex(), 2);
    EXPECT_EQ(Text(0), "");
    EXPECT_TRUE(window->IsAtDeckCard());
    EXPECT_EQ(host.panes[1], "Card 3 of 6");
}

TEST_F(ComposeWindow, RemoveAsksUntilToldNotToForThisWindow)
{
    ASSERT_TRUE(Open(deck));
    // The answer is arranged before the command, because the command does not return until its
    // dialog has ended.
    AnswerDialog(QStringLiteral("Cancel"));
    window->SendCommand(ID_CARD_REMOVE);
    EXPECT_EQ(Count(), 5);
    AnswerDialog(QStringLiteral("GoAhead"), true);
    window->SendCommand(ID_CARD_REMOVE);
    EXPECT_EQ(Fronts(), (QStringList{"c1", "c2", "c3", "c4"}));
    EXPECT_EQ(Text(0), "c1"); // the new first card
    EXPECT_FALSE(window->AsksBeforeDelete());
    // Index 3 is c4, the last of four cards. Once it is removed no card has that index, so the
    // window falls back to index 2, which is c3.
    window->GoToCard(3);
    window->SendCommand(ID_CARD_REMOVE); // no dialog any more
    EXPECT_EQ(Fronts(), (QStringList{"c1", "c2", "c3"}));
    EXPECT_EQ(Text(0), "c3");
    // A new window asks again.
    rec.Answer(IDNO);
    window->close();
    // Closing only schedules the window's deletion. Sending the deferred deletes here finishes it
    // before the deck is opened again from its file, which still has its cards because the save
    // question was answered with No.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
    ASSERT_TRUE(deck);
    ASSERT_TRUE(Open(deck));
    EXPECT_TRUE(window->AsksBeforeDelete());
}

TEST_F(ComposeWindow, RemovingTheOnlyCardShowsTheNewCardPosition)
{
    // Taking index 0 four times leaves only c4, since the remaining cards move down after each
    // removal.
    for (int i = 0; i < 4; ++i)
        deck->RemoveCard(0, true);
    ASSERT_TRUE(Open(deck));
    AnswerDialog(QStringLiteral("GoAhead"));
    window->SendCommand(ID_CARD_REMOVE);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(window->IsAtDeckCard());
    EXPECT_EQ(host.panes[1], "Card 1 of 0");
    // END on an empty deck must give index 0, the new-card position, and not count minus one,
    // which would be -1.
    window->SendCommand(ID_CARD_END);
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_EQ(Text(0), "");
}

TEST_F(ComposeWindow, AWriteProtectedDeckTakesNoCardCommandByKey)
{
    // Only the deck's own path is refused. The deck was loaded before that, so
    // UpdateWriteProtection() has to look at the file again before the window opens.
    kxtest::RefuseWriting readOnly([&](const QString& p) { return p == deckPath; });
    deck->UpdateWriteProtection();
    ASSERT_TRUE(deck->IsWriteProtected());
    ASSERT_TRUE(Open(deck));
    EXPECT_TRUE(Front()->isReadOnly());
    // The keys go to the pane and so bypass the disabled buttons. The commands themselves have to
    // refuse, and without a message.
    Key(0, Qt::Key_3, Qt::AltModifier);
    Key(0, Qt::Key_Delete, Qt::ControlModifier);
    Key(0, Qt::Key_1, Qt::AltModifier);
    Key(0, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(Count(), 5);
    EXPECT_FALSE(window->Bar()->Button(ID_CARD_REMOVE)->isEnabled());
    EXPECT_TRUE(window->Bar()->Button(ID_CARD_NEXT)->isEnabled());
    EXPECT_TRUE(rec.Messages().isEmpty());
}

TEST_F(ComposeWindow, AFullDeckRefusesTheTypedCardWhichStaysInThePanes)
{
    for (int i = Count(); i < kMaxCards; ++i)
        deck->GetCardList()->AddTail(new VokVWord);
    // The cards above were added straight to the list, so the deck's index does not know of them
    // and has to be discarded before anything looks a card up by number.
    deck->InvalidateIndex();
    ASSERT_TRUE(Open(deck));
    window->SendCommand(ID_CARD_END);
    window->SendCommand(ID_CARD_NEXT);
    VokVWord* buffer = window->NewCardBuffer();
    Type(0, "one too many");
    window->SendCommand(ID_CARD_NEXT);
    EXPECT_TRUE(rec.Saw(IDS_CARD_LIMIT));
    EXPECT_EQ(Count(), kMaxCards);
    // The refused buffer is still the same object with its text, so the learner loses nothing and
    // can make room and try again.
    EXPECT_EQ(window->NewCardBuffer(), buffer);
    EXPECT_EQ(Text(0), "one too many");
    EXPECT_EQ(host.panes[1], "Card 32001 of 32000");
    // An inserted card the deck refuses goes too (the sanitizer sees a leak otherwise).
    rec.Clear();
    window->SendCommand(ID_CARD_POS1);
    window->SendCommand(ID_CARD_INSERT);
    // The earlier limit message was cleared first, as it would otherwise satisfy this check
    // without the insert being refused.
    EXPECT_TRUE(rec.Saw(IDS_CARD_LIMIT));
    EXPECT_EQ(Count(), kMaxCards);
}

TEST_F(ComposeWindow, SwapSidesStoresTheEditsBeforeTheSidesChange)
{
    ASSERT_TRUE(Open(deck));
    Back()->moveCursor(QTextCursor::End);
    Type(1, "!");
    // SwapSides() has the window store its panes first, so "!" goes to side 1 and then travels to
    // side 0 with the rest of the back. Stored after the swap, the old back text would land on the
    // wrong side.
    deck->SwapSides();
    EXPECT_EQ(deck->GetCard(0)->GetText(0), "c0 (back)!");
    EXPECT_EQ(deck->GetCard(0)->GetText(1), "c0");
    EXPECT_EQ(Text(0), "c0 (back)!");
    EXPECT_EQ(Text(1), "c0");
}

TEST_F(ComposeWindow, AfterSidesSwappedNoPaneStoresItsOldTextIntoTheSwappedCard)
{
    ASSERT_TRUE(Open(deck));
    Back()->moveCursor(QTextCursor::End);
    Type(1, "?");
    // The swap without the deck's request to store edits first.
    static_cast<VokVWord*>(deck->GetCard(0))->SwapSides();
    // The pane still holds "c0 (back)?" for side 1, which is now "c0". The window must reload from
    // the card and drop the "?", because storing it would overwrite the swapped text.
    deck->UpdateAllViews(nullptr, HINT_SIDES_SWAPPED);
    EXPECT_EQ(deck->GetCard(0)->GetText(0), "c0 (back)");
    EXPECT_EQ(deck->GetCard(0)->GetText(1), "c0");
    EXPECT_EQ(Text(0), "c0 (back)");
    EXPECT_EQ(Text(1), "c0");
}

TEST_F(ComposeWindow, RemovalElsewhereEmptiesTheShownCardAndClampsTheIndex)
{
    ASSERT_TRUE(Open(deck));
    window->SendCommand(ID_CARD_END);
    Front()->moveCursor(QTextCursor::End);
    Type(0, " lost");
    deck->RemoveCard(4, true); // a list window deleted the shown card
    // The pane text " lost" belonged to the removed card. It must neither be written to a
    // neighbour nor come back as a new card.
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Fronts(), (QStringList{"c0", "c1", "c2", "c3"}));
    // Hint 3 from a list window.
    deck->UpdateAllViews(nullptr, (quintptr(1) << 16) | HINT_SHOWCARD);
    // The hint carries the card index above its low 16 bits, so 1 << 16 combined with
    // HINT_SHOWCARD asks for index 1, which is c1.
    EXPECT_EQ(Text(0), "c1");
}

TEST_F(ComposeWindow, DeactivationCommitsANewCardWithText)
{
    ASSERT_TRUE(Open(deck));
    window->SendCommand(ID_CARD_END);
    window->SendCommand(ID_CARD_NEXT);
    Type(0, "neu");
    auto* other = new QMdiSubWindow;
    other->setWidget(new QWidget);
    area->addSubWindow(other);
    other->show();
    // Activating another subwindow takes the activation from the compose window; no card command
    // is sent, so the sixth card can only come from the deactivation.
    area->setActiveSubWindow(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(deck->GetCard(5)->GetText(0), "neu");
}

TEST_F(ComposeWindow, ClosingStoresEditsAndCommitsTheBuffer)
{
    ASSERT_TRUE(Open(deck));
    window->GoToCard(1);
    Front()->moveCursor(QTextCursor::End);
    Type(0, "+");
    window->SendCommand(ID_CARD_END);
    window->SendCommand(ID_CARD_NEXT);
    Type(1, "back only");
    rec.Answer(IDYES); // save the deck
    // The buffer has to be committed before the deck is saved, or the file would hold five cards.
    // "c1+" was already stored when END left that card.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
    // Dropping the documents makes the next open read the file, so the checks see what was really
    // saved.
    GetDocPool().DeleteAllDocuments();
    deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
    ASSERT_TRUE(deck);
    ASSERT_EQ(Count(), 6);
    EXPECT_EQ(deck->GetCard(1)->GetText(0), "c1+");
    EXPECT_EQ(deck->GetCard(5)->GetText(1), "back only");
    EXPECT_EQ(deck->GetCard(5)->GetText(0), "");
}

// ---- placements and the layout entry ------------------------------------------------------------

TEST_F(ComposeWindow, ASecondWindowOpensFifteenPixelsLowerAndRight)
{
    // The settings live as long as the process, and a stored placement would replace the default
    // position and size measured here.
    if (GetAppSettings().GetWindowPlacementCount(PlacementCompose) != 0)
        GTEST_SKIP() << "an earlier test of this process stored compose placements";
    ASSERT_TRUE(Open(deck));
    CKadroMDIC* first = window;
    const QPoint a = first->geometry().topLeft();
    EXPECT_EQ(first->geometry().size(), QSize(647, 261));
    auto* other = static_cast<CVokDoc*>(GetDocPool().CreateDocument(Path("b.vok"), RUNTIME_CLASS(CVokDoc)));
    ASSERT_TRUE(Open(other));
    EXPECT_EQ(window->geometry().topLeft(), a + QPoint(15, 15));
    EXPECT_EQ(window->SplitterWidth(), kDefaultComposeSplitter);
}

TEST_F(ComposeWindow, AStoredPlacementLargerThanTheClientIsIgnoredAndClosingStoresIt)
{
    CAppSettings& s = GetAppSettings();
    CChildPlacement* big = s.GetWindowPlacement(PlacementCompose, 0);
    if (!big) {
        big = new CChildPlacement;
        // The settings keep this very object, so the values written through `big` below are the
        // ones the window reads when it opens.
        ASSERT_TRUE(s.SetWindowPlacement(PlacementCompose, big, 0));
    }
    big->wp.rcNormalPosition = {0, 0, 3000, 200};
    big->split[0] = 100;
    ASSERT_TRUE(Open(deck));
    EXPECT_LT(window->width(), 3000);
    // The placement is rejected as a whole: its splitter width of 100 is not used either, though
    // it would fit.
    EXPECT_NE(window->SplitterWidth(), 100);
    // Closing stores this window's place as compose placement 0.
    window->setGeometry(20, 30, 500, 300);
    window->SetSplitterWidth(180);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const CChildPlacement* stored = s.GetWindowPlacement(PlacementCompose, 0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->wp.rcNormalPosition.ToQRect(), QRect(20, 30, 500, 300));
    EXPECT_EQ(stored->split[0], 180);
}

TEST_F(ComposeWindow, TheLayoutEntryRoundTripsAndAShortOneRaisesTheArchiveError)
{
    ASSERT_TRUE(Open(deck));
    window->setGeometry(40, 50, 600, 320);
    window->SetSplitterWidth(210);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        window->SaveLayout(ar);
        ar.Close();
    }
    // The first four bytes hold 0x2c, low byte first, which is 44. The 52 bytes are thus 8 more
    // than that number.
    EXPECT_EQ(file.GetLength(), 52u);
    const QByteArray bytes = file.Data();
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("\x2c\0\0\0", 4));
    // Other values are set first, so that only a real load can bring the saved ones back.
    window->setGeometry(0, 0, 400, 250);
    window->SetSplitterWidth(50);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        window->LoadLayout(ar);
    }
    EXPECT_EQ(window->geometry(), QRect(40, 50, 600, 320));
    EXPECT_EQ(window->SplitterWidth(), 210);

    // 20 bytes end inside the first 44, and 48 bytes end four short of the full entry, so the load
    // fails early in one case and near its end in the other.
    for (int cut : {20, 48}) {
        CMemFile shortFile(bytes.left(cut));
        CArchive ar(&shortFile, CArchive::load);
        EXPECT_THROW(window->LoadLayout(ar), CArchiveException) << cut;
    }
}

TEST_F(ComposeWindow, TheBarDrawsItsButtonsAndNamesTheSoundSide)
{
    ASSERT_TRUE(Open(deck));
    CComposeBar* bar = window->Bar();
    for (unsigned id : {ID_CARD_APPEND, ID_CARD_INSERT, ID_CARD_REMOVE, ID_CARD_POS1, ID_CARD_PREV, ID_CARD_NEXT,
                        ID_CARD_END, ID_CARD_PLAY, ID_CARD_STOP, ID_CARD_REC, ID_CARD_FILE, ID_CARD_FILEDISCONNECT}) {
        auto* b = dynamic_cast<CUsrBitmapButton*>(bar->Button(id));
        ASSERT_TRUE(b) << id;
        EXPECT_FALSE(b->Picture(CUsrBitmapButton::Up).isNull()) << id;
        EXPECT_EQ(b->size(), bar->MapDialogRect(0, 0, 21, 20).size());
    }
    EXPECT_EQ(bar->ToolTipOf(ID_CARD_APPEND), "Append a card (Alt+1)");
    EXPECT_EQ(bar->ToolTipOf(ID_CARD_NEXT), "Next card (Ctrl+Spacebar)");
    EXPECT_EQ(bar->PromptOf(ID_CARD_REMOVE), "Delete current card");
    // The enter event is sent by hand, so the prompt in the status line can be checked without a
    // real mouse move.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(bar->Button(ID_CARD_INSERT), &enter);
    EXPECT_EQ(host.panes[0], "Insert a card before this one");
    // The sound group follows the pane with the focus, and UpdateButtons() is called directly so
    // that the title is current when it is read.
    Back()->setFocus();
    bar->UpdateButtons();
    EXPECT_EQ(bar->SoundGroup()->title(), "Sound file (Back)");
    Front()->setFocus();
    bar->UpdateButtons();
    EXPECT_EQ(bar->SoundGroup()->title(), "Sound file (Front)");
    // No sound on either side: play and detach stay off, record and attach are on.
    EXPECT_FALSE(bar->Button(ID_CARD_PLAY)->isEnabled());
    EXPECT_FALSE(bar->Button(ID_CARD_FILEDISCONNECT)->isEnabled());
    EXPECT_FALSE(bar->Button(ID_CARD_STOP)->isEnabled());
    EXPECT_TRUE(bar->Button(ID_CARD_REC)->isEnabled());
    deck->GetCard(0)->GetSoundPath(0) = Path("s.wav");
    // The path was put into the card without any notice to the window, so the bar has to be told
    // to look again. The front pane has the focus, which makes side 0 the one that counts.
    bar->UpdateButtons();
    EXPECT_TRUE(bar->Button(ID_CARD_PLAY)->isEnabled());
    window->SendCommand(ID_CARD_FILEDISCONNECT);
    EXPECT_TRUE(deck->GetCard(0)->GetSoundPath(0).isEmpty());
    EXPECT_TRUE(deck->IsModified());
}
