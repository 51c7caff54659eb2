/*
 * Answers the model's requests by passing them to a dialog function, a Qt dialog, the main frame
 * or the application object. Review, slideshow and compose windows come from the application's
 * templates where it has them, and otherwise from a template that the method builds on first need
 * and keeps. The application and the main frame are looked up again on each call, so most methods
 * also work, with a neutral result, before these exist. The only state is the keyboard frame
 * pointer, which has to be set before MainKeyboard and DeckClosing have any effect.
 */
#include "shell/ui/appwindowservices.h"

#include "cards/kadrodoc.h"
#include "cards/ui/filedialogs.h"
#include "cards/vokdoc.h"
#include "compose/ui/composeframe.h"
#include "platform/charformatbridge.h"
#include "cards/ui/projectdialogs.h"
#include "compose/ui/listdialogs.h"
#include "compose/ui/listhost.h"
#include "compose/ui/listview.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "keyboard/ui/keypropertiesdialog.h"
#include "keyboard/ui/keywidthdialog.h"
#include "platform/document.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"
#include "port/portfilter.h"
#include "review/ui/questframe.h"
#include "review/ui/throughframe.h"
#include "review/ui/statsdialogs.h"
#include "richedit/ui/picturedialogs.h"
#include "shell/cluecards.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/tipdialog.h"

#include "platform/strings.h"
#include "shell/ui/kadroapp.h"

#include <QApplication>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QMdiSubWindow>
#include <QFileDialog>
#include <QFontDialog>
#include <memory>

QString CAppWindowServices::PromptSavePath(CDocument* doc)
{
    // A document that has a path starts the dialog on that path, one without on its title as the
    // proposed file name. Cancelling gives an empty string, so callers must test for it.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                        doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName());
}

void CAppWindowServices::StartReview(CKadroDoc* doc)
{
    // The application's review template; without the application (tests of the
    // review command alone) one of its own.
    if (CKadroApp* app = CKadroApp::Instance())
        if (app->ShowInNewWindow(TemplateReview, doc))
            return;
    // Also reached when the application is there but could not show the window. The template is
    // static so that it outlives the windows opened from it and later calls share it.
    static const std::unique_ptr<CMultiDocTemplate> reviewTemplate(NewReviewTemplate());
    OpenReviewWindow(*reviewTemplate, doc, CCommandBars::GetMdiArea());
}

void CAppWindowServices::StartSlideshow(CKadroDoc* doc)
{
    // The application's slideshow template; without the application one of its
    // own. Its frames show documents of the pool.
    if (CKadroApp* app = CKadroApp::Instance())
        if (app->GetTemplate(TemplateSlideshow)) {
            // The template's presence alone decides here, not the result of the call as in
            // StartReview.
            app->ShowInNewWindow(TemplateSlideshow, doc);
            return;
        }
    static const std::unique_ptr<CMultiDocTemplate> slideshowTemplate(NewSlideshowTemplate());
    OpenSlideshowWindow(*slideshowTemplate, doc, CCommandBars::GetMdiArea());
}

bool CAppWindowServices::ActivateReview(CKadroDoc* doc)
{
    QMdiArea* area = CCommandBars::GetMdiArea();
    if (!area || !doc)
        return false;
    // Compares document pointers, so only a window on this very object counts. With several review
    // windows on it, the first in the list is taken. False tells the caller that none is open.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        auto* review = dynamic_cast<CQuestMDIC*>(sub);
        if (review && review->GetActiveDocument() == static_cast<CDocument*>(doc)) {
            area->setActiveSubWindow(review);
            return true;
        }
    }
    return false;
}

void CAppWindowServices::ComposeInDeck(CKadroDoc* doc)
{
    // The application's compose template in its main window; without the
    // application one of its own.
    auto* deck = DynamicDowncast<CVokDoc>(doc);
    CKadroApp* app = CKadroApp::Instance();
    const bool appWindows = app && app->GetTemplate(TemplateCompose);
    // The area goes with the template: the search below and the opening must use the same one, or
    // an open compose window would be missed and a second one made.
    QMdiArea* area = appWindows ? app->MdiArea() : CCommandBars::GetMdiArea();
    if (!deck || !area)
        return;
    // Searching first keeps a deck from getting a second compose window through this call.
    if (CKadroMDIC* open = FindComposeWindow(deck, area)) {
        area->setActiveSubWindow(open);
        return;
    }
    if (appWindows) {
        app->ShowInNewWindow(TemplateCompose, deck);
        return;
    }
    static const std::unique_ptr<CMultiDocTemplate> composeTemplate(NewComposeTemplate());
    OpenComposeWindow(*composeTemplate, deck, area);
}

bool CAppWindowServices::ChooseFont(CHARFORMAT& format, bool effects)
{
    QTextCharFormat current;
    // Puts the caller's format into a Qt format so that the dialog opens on the present font.
    MergeCharFormat(current, format);
    // Qt's dialog has no effects box: underline and strike-out come with the font.
    const QFontDialog::FontDialogOptions options = QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current.font(), QApplication::activeWindow(), QString(), options);
    if (!ok)
        return false;
    QTextCharFormat chosen;
    chosen.setFont(font);
    // The mask names what the caller may apply. Without effects, underline and strike-out stay out
    // of it even if the chosen font has them.
    const CHARFORMAT picked = FromTextCharFormat(chosen, CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC |
                                                             (effects ? CFM_UNDERLINE | CFM_STRIKEOUT : 0u));
    // The assignment below replaces the whole structure, and a font carries no colour. Colour and
    // its mask bit are therefore saved first and put back only with effects; a format whose colour
    // bit was clear does not gain one.
    const COLORREF colour = format.crTextColor;
    const quint32 colourMask = format.dwMask & CFM_COLOR;
    format = picked;
    if (effects) {
        format.dwMask |= colourMask;
        format.crTextColor = colour;
    }
    return true;
}

void CAppWindowServices::ShowList(CKadroDoc* doc)
{
    // The card to show: a compose window's current one, a review window's first.
    int index = -1;
    QMdiArea* area = CCommandBars::GetMdiArea();
    // The index must be read before the list is shown, since showing it can change the active
    // window.
    if (QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr) {
        if (auto* compose = qobject_cast<CKadroMDIC*>(active))
            index = compose->CurrentIndex();
        else if (qobject_cast<CQuestMDIC*>(active))
            index = 0;
    }
    CVokView* view = GetListHost().ShowListWindow(doc);
    // With any other active window, or none, the index is still -1 and the list opens without a
    // move to a card.
    if (view && index >= 0)
        CVokView::PostShowCardInList(view, index, doc);
}

bool CAppWindowServices::AskSortAlpha(CKadroDoc*, int& side, bool& descending)
{
    return RunSortAlphaDialog(side, descending);
}

bool CAppWindowServices::AskSortReviews(CKadroDoc*, int& direction) { return RunSortReviewsDialog(direction); }

bool CAppWindowServices::AskSortMastery(CKadroDoc*, int& direction) { return RunSortMasteryDialog(direction); }

void CAppWindowServices::ExportCards(CKadroDoc* doc)
{
    ExportCardsWithDialog(doc);
}

int CAppWindowServices::AskMissingFile(const QString& message)
{
    return RunMissingFileDialog(message);
}

QString CAppWindowServices::ChooseFile(const FileRequest& request)
{
    return RunFileDialog(request);
}

// Opening and saving share one dialog function; the flag selects saving.
QString CAppWindowServices::ChooseSaveFile(const FileRequest& request) { return RunFileDialog(request, true); }

int CAppWindowServices::AskDuplicate(DuplicateQuestion& question)
{
    return RunDuplicateDialog(question);
}

SoundFileDialogResult CAppWindowServices::ChooseSoundFile(const SoundFileDialogRequest& request, QString& chosen)
{
    return RunSoundFileDialog(request, chosen);
}

void CAppWindowServices::ShowReviewCounts(CKadroDoc* doc, const CardClassCounts& counts)
{
    RunReviewCountDialog(QApplication::activeWindow(), counts);
}

void CAppWindowServices::ShowMastery(CKadroDoc* doc, const CardClassCounts& counts)
{
    RunMasteryDialog(QApplication::activeWindow(), counts);
}

int CAppWindowServices::ChoosePasteFormat(const QStringList& choices)
{
    return RunPasteSpecialDialog(choices);
}

QString CAppWindowServices::ChoosePictureFile()
{
    return RunPictureFileDialog();
}

int CAppWindowServices::AskPictureScale(int current)
{
    return RunPictureScaleDialog(current);
}

bool CAppWindowServices::AskPrint(QPrinter& printer, int minPage, int maxPage)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The same two numbers set the limits and the range first offered: with 1 and 12 the user sees
    // 1 to 12 and can't go outside it. The dialog stores its choices in the caller's printer, so
    // only the yes or no is returned.
    dialog.setMinMax(minPage, maxPage);
    dialog.setFromTo(minPage, maxPage);
    return dialog.exec() == QDialog::Accepted;
}

CKeyboard* CAppWindowServices::MainKeyboard()
{
    // Null until SetMainKeyboardFrame has been called. The frame isn't owned, so the pointer has
    // to be reset before the frame is destroyed.
    return m_pKeyboardFrame ? m_pKeyboardFrame->GetKeyboard() : nullptr;
}

void CAppWindowServices::DeckClosing(CDocument* deck)
{
    // Takes the closing deck off the keyboard; without a keyboard there is nothing to undo.
    if (CKeyboard* keyboard = MainKeyboard())
        keyboard->Disconnect(deck, nullptr);
}

void CAppWindowServices::AttachTemplate(CDocument* doc)
{
    GetFrameApplication().AttachTemplate(doc);
}

void CAppWindowServices::BoxChanged(int boxIndex)
{
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->RedrawBoxButton(boxIndex);
}

bool CAppWindowServices::ShowClueCardWindow(const QString& text)
{
    CMainFrame* frame = CMainFrame::Instance();
    // False covers both a missing main frame and a text that matches no note.
    if (!frame)
        return false;
    // The note is found by its text among the notes of the string table.
    for (unsigned id = kFirstClueCard; id <= kLastClueCard; ++id)
        if (LoadString(id) == text)
            return frame->ShowTipWindow(id);
    // The whole text must match a note in the range, both ends included; if two notes had the same
    // text, the lower number would be shown.
    return false;
}

void CAppWindowServices::ShowScheduleReminder()
{
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->ShowScheduleReminder();
}

void CAppWindowServices::NewDeckFromActive(CKadroDoc* doc)
{
    if (CKadroApp* app = CKadroApp::Instance())
        app->NewDeckFromActive(doc);
}

const CChecker* CAppWindowServices::Checker()
{
    CKadroApp* app = CKadroApp::Instance();
    // Points into the application object, so it must not be kept longer than the application
    // lives.
    return app ? &app->Checker() : nullptr;
}

void CAppWindowServices::ShowHelp(unsigned helpId)
{
    GetFrameApplication().ShowHelp(helpId);
}

bool CAppWindowServices::EditKey(CKeyStorage* keys, KeyContent& key, const KeyContent* original)
{
    CKeyPropertiesDialog dialog(QApplication::activeWindow());
    // The dialog gets the address of the caller's key, not a copy, so the key, the storage and the
    // original must all stay alive until exec returns.
    dialog.SetKey(keys, &key, original);
    return dialog.exec() == QDialog::Accepted;
}

bool CAppWindowServices::AskKeyboardWidth(int& keysPerRow, bool& storePositions)
{
    CKeyWidthDialog dialog(QApplication::activeWindow());
    // Works on the dialog's own members and copies them back only after OK, so cancelling leaves
    // both of the caller's values as they were.
    dialog.m_nKeysPerRow = keysPerRow;
    dialog.m_bStorePositions = storePositions ? 1 : 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    keysPerRow = dialog.m_nKeysPerRow;
    storePositions = dialog.m_bStorePositions != 0;
    return true;
}

bool CAppWindowServices::IsCharMapInFront()
{
    CMainFrame* frame = CMainFrame::Instance();
    return frame && frame->IsCharMapInFront();
}
