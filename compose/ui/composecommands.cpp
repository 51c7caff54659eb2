// The compose window's card-bar commands and the rules that enable them:
// append, insert, remove, the moves and the sound of the active side.
#include "compose/ui/composeframe.h"

#include "cards/sound.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "compose/composeids.h"
#include "compose/composerules.h"
#include "compose/ui/composebar.h"
#include "compose/ui/composeview.h"
#include "compose/ui/deletewarning.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "richedit/ui/panetext.h"

#include <QGroupBox>

// Serves two purposes: SendCommand passes a CCmdUI to ask for a command's state, and null to carry
// it out. The table is built once, on the first call, and shared by all compose windows.
bool CKadroMDIC::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    static const CommandMap<CKadroMDIC> map =
        CommandMap<CKadroMDIC>()
            .On(ID_CARD_APPEND, &CKadroMDIC::onAppend, &CKadroMDIC::onUpdateWritable)
            .On(ID_CARD_INSERT, &CKadroMDIC::onInsert, &CKadroMDIC::onUpdateWritable)
            .On(ID_CARD_REMOVE, &CKadroMDIC::onRemove, &CKadroMDIC::onUpdateWritable)
            .OnRange(ID_CARD_NEXT, ID_CARD_PREV, &CKadroMDIC::onMove, &CKadroMDIC::onUpdateAlways)
            .OnRange(ID_CARD_POS1, ID_CARD_END, &CKadroMDIC::onMove, &CKadroMDIC::onUpdateAlways)
            .On(ID_CARD_PLAY, &CKadroMDIC::onPlay, &CKadroMDIC::onUpdatePlay)
            .On(ID_CARD_STOP, &CKadroMDIC::onStop, &CKadroMDIC::onUpdateStop)
            .On(ID_CARD_REC, &CKadroMDIC::onRecord, &CKadroMDIC::onUpdateRecord)
            .On(ID_CARD_FILE, &CKadroMDIC::onAttach, &CKadroMDIC::onUpdateAttach)
            .On(ID_CARD_FILEDISCONNECT, &CKadroMDIC::onDetach, &CKadroMDIC::onUpdateDetach);
    // The handlers use m_pDoc without testing it, so nothing is dispatched before a deck is
    // attached or after the window has let go of it.
    if (!m_pDoc)
        return false;
    return map.Dispatch(*this, id, ui) || CMDIChildWnd::OnCmdMsg(id, ui);
}

void CKadroMDIC::SendCommand(unsigned id)
{
    // A key sends its command as a button would: only while it is enabled.
    CCmdUI ui(id);
    // Only a command that reports itself disabled is dropped; one without a state rule still runs.
    if (OnCmdMsg(id, &ui) && ui.m_bEnableSet && !ui.m_bEnabled)
        return;
    CCommandRouter::Guard([&] { OnCmdMsg(id, nullptr); });
    if (m_pBar)
        m_pBar->UpdateButtons();
}

// ---- enable rules --------------------------------------------------------------------

void CKadroMDIC::onUpdateWritable(CCmdUI* ui)
{
    ui->Enable(!writeProtected());
}

void CKadroMDIC::onUpdateAlways(CCmdUI* ui)
{
    ui->Enable(true);
}

// Besides the state of the play button, this keeps the title of the sound group in step with the
// active side. It is set only when it differs, and with no active side the old title stays.
void CKadroMDIC::onUpdatePlay(CCmdUI* ui)
{
    const int side = ActiveSide();
    ui->Enable(m_pCurrentCard && !IsWaveBusy() && side >= 0 && !m_pCurrentCard->GetSoundPath(side).isEmpty());
    if (m_pBar && m_pBar->SoundGroup() && side >= 0) {
        const QString title = LoadString(side == 0 ? IDS_SOUND_FRONT : IDS_SOUND_BACK);
        if (m_pBar->SoundGroup()->title() != title)
            m_pBar->SoundGroup()->setTitle(title);
    }
}

void CKadroMDIC::onUpdateStop(CCmdUI* ui)
{
    ui->Enable(IsWaveBusy());
}

void CKadroMDIC::onUpdateRecord(CCmdUI* ui)
{
    ui->Enable(!IsWaveBusy() && ActiveSide() >= 0 && !writeProtected());
}

void CKadroMDIC::onUpdateAttach(CCmdUI* ui)
{
    ui->Enable(!IsWaveBusy() && !writeProtected());
}

void CKadroMDIC::onUpdateDetach(CCmdUI* ui)
{
    const int side = ActiveSide();
    ui->Enable(m_pCurrentCard && side >= 0 && !m_pCurrentCard->GetSoundPath(side).isEmpty() && !IsWaveBusy() &&
               !writeProtected());
}

// ---- cards ----------------------------------------------------------------------------

void CKadroMDIC::onAppend()
{
    // No card has index -1, so ShowCard cannot take its shortcut for a card that is already on
    // display.
    m_nShown = -1;
    // The panes hold a card that is not in the deck yet. ShowCard tries to add it, and success
    // leaves an empty buffer behind, so a buffer that is still filled means refusal.
    if (!m_bDeckCard) {
        ShowCard();
        if (!m_bDeckCard && bufferHoldsSomething())
            return; // the deck refused the card: it stays in the panes
    }
    // The count is the index after the last card: with 12 cards, numbered 0 to 11, this asks for
    // 12, where no card exists yet.
    m_nCurrent = int(m_pDoc->GetCardList()->GetCount());
    m_nShown = -1;
    ShowCard();
    focusFront();
    showInList();
}

void CKadroMDIC::onInsert()
{
    // Runs first so that pending edits are saved and a typed card joins the deck before the
    // indices shift. The new card then takes the current index.
    RedisplayCard();
    SaveCardEdits();
    InsertCardAt(m_nCurrent);
}

void CKadroMDIC::onRemove()
{
    if (m_bAskBeforeDelete) {
        bool doNotShow = false;
        if (RunDeleteCardsWarning(this, doNotShow) != IDOK) {
            focusFront();
            return;
        }
        // Reached only after OK, so cancelling the warning never switches it off.
        m_bAskBeforeDelete = doNotShow ? 0 : 1;
    }
    m_nShown = -1;
    // The panes are emptied and the current card is set to the buffer before the deck removes the
    // card. Otherwise ShowCard could save edits into a card that is gone.
    clearPanes();
    m_pCurrentCard = m_pBuffer.get();
    m_bDeckCard = 0;
    // An index equal to the count means the panes held a card outside the deck, so there is
    // nothing to remove from it.
    if (m_nCurrent < int(m_pDoc->GetCardList()->GetCount()))
        m_pDoc->RemoveCard(m_nCurrent, true);
    // Steps back to the card before: 5 becomes 4, while 0 stays 0.
    m_nCurrent = qMax(0, m_nCurrent - 1);
    ShowCard();
    focusFront();
    showInList();
}

void CKadroMDIC::onMove(unsigned id)
{
    m_nCurrent = MoveCardIndex(id, m_nCurrent, int(m_pDoc->GetCardList()->GetCount()));
    ShowCard();
    focusFront();
    showInList();
}

// ---- sound -----------------------------------------------------------------------------

VWord* CKadroMDIC::lookUpCard()
{
    // The card is fetched again by its index, since the deck may have changed after it was shown.
    // If the index no longer fits, the window falls back to its buffer.
    if (m_bDeckCard) {
        VWord* card = m_nCurrent >= 0 && m_nCurrent < int(m_pDoc->GetCardList()->GetCount())
                          ? m_pDoc->GetCard(m_nCurrent)
                          : nullptr;
        m_pCurrentCard = card ? card : m_pBuffer.get();
        if (!card)
            m_bDeckCard = 0;
    }
    return m_pCurrentCard;
}

void CKadroMDIC::onPlay()
{
    VWord* card = lookUpCard();
    const int side = ActiveSide();
    if (!IsWaveBusy() && card && side >= 0 && !card->GetSoundPath(side).isEmpty())
        if (OpenWaveDevice(card->GetSoundPath(side)))
            PlayWave();
    focusActive();
}

void CKadroMDIC::onStop()
{
    VWord* card = lookUpCard();
    if (!IsWaveBusy())
        return;
    // A recording has to be stored with its card; plain playback is just stopped.
    if (card && GetRecordingSide() >= 0)
        StopAndSaveSound(*card);
    else
        StopWave();
}

void CKadroMDIC::onRecord()
{
    VWord* card = lookUpCard();
    const int side = ActiveSide();
    if (!card || side < 0 || IsWaveBusy())
        return;
    if (card->GetSoundPath(side).isEmpty()) {
        // Saved edits may lag behind the pane, so the card gets the text as it stands now before
        // ChooseSoundFile receives it.
        card->GetText(side) = GetPaneText(*GetPane(side));
        if (!ChooseSoundFile(*card, side, true))
            return;
    }
    if (OpenWaveDevice(QString())) {
        RecordSound(*card, side);
        m_pDoc->SetModifiedFlag(true);
    }
    focusActive();
}

void CKadroMDIC::onAttach()
{
    VWord* card = lookUpCard();
    const int side = ActiveSide();
    // The enable rule of this command does not ask for an active side, so the handler has to test
    // for one itself.
    if (side < 0 || !card) {
        AfxMessageBox(IDS_NO_ACTIVE_PANE);
        focusFront();
        return;
    }
    ChooseSoundFile(*card, side, false);
    m_pDoc->SetModifiedFlag(true);
    focusActive();
}

void CKadroMDIC::onDetach()
{
    VWord* card = lookUpCard();
    const int side = ActiveSide();
    if (side < 0 || !card) {
        focusFront();
        return;
    }
    // Only the path in the card is emptied; the sound file itself is not touched here.
    card->GetSoundPath(side).clear();
    m_pDoc->SetModifiedFlag(true);
    focusActive();
}
