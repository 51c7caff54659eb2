// The main frame's close sequence.
#include "cards/box.h"
#include "cards/docpool.h"
#include "cards/kadrodoc.h"
#include "cards/vokdoc.h"
#include "platform/frame.h"
#include "platform/view.h"
#include "platform/message.h"
#include "platform/ui/windowplacement.h"
#include "shell/appsettings.h"
#include "shell/shellids.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"

#include <QCloseEvent>
#include <QMdiArea>

// Qt closes the window when the event is accepted and keeps it open when it is ignored.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The flag starts as false and turns true only when CloseSequence returns true, so a sequence
    // that ends early leaves the window open.
    bool ok = false;
    CCommandRouter::Guard([&] { ok = CloseSequence(); });
    if (ok)
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::CloseSequence()
{
    // The list is started afresh on each run and a step is noted before its work is done, so after
    // a refusal the last entry names the step that refused.
    m_closeSteps.clear();
    auto step = [this](CloseStep s) { m_closeSteps.append(s); };
    CAppSettings& s = GetAppSettings();

    step(CloseStep::CloseTipWindow);
    CloseTipWindow();

    step(CloseStep::StorePlacement);
    s.m_MainPlacement = ReadWindowPlacement(*this);

    step(CloseStep::StoreComposeCards);
    for (QMdiSubWindow* w : ChildWindows())
        if (auto* keeper = dynamic_cast<CStoresCurrentCard*>(w))
            keeper->StoreCurrentCard();

    step(CloseStep::StoreKeyboardPosition);
    s.m_nKeyBarLeft = m_keyboardPos.x();
    s.m_nKeyBarTop = m_keyboardPos.y();

    // The placement, the cards and the keyboard position are already stored here and stay so after
    // a refusal. SetPreviewMode hides the bars, so their state is saved only once no preview is
    // shown.
    step(CloseStep::CheckPrintPreview);
    if (m_bInPreview) {
        AfxMessageBox(IDS_CLOSE_PREVIEW_FIRST);
        return false;
    }

    step(CloseStep::SaveBarState);
    saveBarState();

    CDocPool& pool = GetDocPool();
    step(CloseStep::ProjectQuestion);
    if (CBox* project = pool.GetCurrentProject(); project && !project->SaveModified())
        return false;

    step(CloseStep::CloseDecks);
    pool.Shown().clear();
    // Closing a deck may change the list under the loop. If the deck is still listed, the loop
    // goes on behind it; if it is gone, it starts again at 0. With decks A and B, removing A moves
    // B to index 0, and a plain increment would skip it.
    for (int i = 0; i < pool.Loaded().size();) {
        auto* deck = dynamic_cast<CVokDoc*>(pool.Loaded()[i]);
        if (!deck) {
            ++i;
            continue;
        }
        if (!deck->SaveModified()) {
            // The windows that stay open show their documents again.
            rebuildShownDocuments();
            return false;
        }
        // From here on the pointer is only compared with the list's entries and not followed.
        deck->OnCloseDocument();
        const qsizetype at = pool.Loaded().indexOf(deck);
        i = at >= 0 ? int(at) + 1 : 0;
    }

    step(CloseStep::CloseProject);
    if (pool.GetCurrentProject() && !GetFrameApplication().CloseProject(true, false))
        return false;

    step(CloseStep::DeleteDocuments);
    pool.DeleteAllDocuments();

    step(CloseStep::CloseCharMap);
    m_charMap.Close();
    return true;
}

// Collects the documents from the views of the open frames, in window order. The contains test
// adds a document once even when several views show it.
void CMainFrame::rebuildShownDocuments()
{
    CDocPool& pool = GetDocPool();
    for (QMdiSubWindow* w : ChildWindows()) {
        auto* frame = dynamic_cast<CFrameWnd*>(w);
        if (!frame)
            continue;
        for (CView* view : frame->Views())
            if (auto* doc = dynamic_cast<CKadroDoc*>(view->GetDocument()); doc && !pool.Shown().contains(doc))
                pool.AddShown(doc);
    }
}
