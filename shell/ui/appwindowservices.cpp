#include "shell/ui/appwindowservices.h"

#include "cards/kadrodoc.h"
#include "cards/ui/filedialogs.h"
#include "cards/ui/projectdialogs.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "platform/document.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"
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
#include <QMdiSubWindow>
#include <QFileDialog>
#include <memory>

QString CAppWindowServices::PromptSavePath(CDocument* doc)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                        doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName());
}

void CAppWindowServices::StartReview(CKadroDoc* doc)
{
    // The review document template: its frames show documents of the pool.
    static const std::unique_ptr<CMultiDocTemplate> reviewTemplate(NewReviewTemplate());
    OpenReviewWindow(*reviewTemplate, doc, CCommandBars::GetMdiArea());
}

void CAppWindowServices::StartSlideshow(CKadroDoc* doc)
{
    // The slideshow document template: its frames show documents of the pool.
    static const std::unique_ptr<CMultiDocTemplate> slideshowTemplate(NewSlideshowTemplate());
    OpenSlideshowWindow(*slideshowTemplate, doc, CCommandBars::GetMdiArea());
}

bool CAppWindowServices::ActivateReview(CKadroDoc* doc)
{
    QMdiArea* area = CCommandBars::GetMdiArea();
    if (!area || !doc)
        return false;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        auto* review = dynamic_cast<CQuestMDIC*>(sub);
        if (review && review->GetActiveDocument() == static_cast<CDocument*>(doc)) {
            area->setActiveSubWindow(review);
            return true;
        }
    }
    return false;
}

int CAppWindowServices::AskMissingFile(const QString& message)
{
    return RunMissingFileDialog(message);
}

QString CAppWindowServices::ChooseFile(const FileRequest& request)
{
    return RunFileDialog(request);
}

QString CAppWindowServices::ChooseSaveFile(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, QtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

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

CKeyboard* CAppWindowServices::MainKeyboard()
{
    return m_pKeyboardFrame ? m_pKeyboardFrame->GetKeyboard() : nullptr;
}

void CAppWindowServices::DeckClosing(CDocument* deck)
{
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
    if (!frame)
        return false;
    // The note is found by its text among the notes of the string table.
    for (unsigned id = kFirstClueCard; id <= kLastClueCard; ++id)
        if (LoadString(id) == text)
            return frame->ShowTipWindow(id);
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
    return app ? &app->Checker() : nullptr;
}

void CAppWindowServices::ShowHelp(unsigned helpId)
{
    GetFrameApplication().ShowHelp(helpId);
}
