#include "shell/ui/appwindowservices.h"

#include "cards/kadrodoc.h"
#include "cards/ui/filedialogs.h"
#include "cards/ui/projectdialogs.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "platform/document.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"
#include "port/portfilter.h"
#include "review/ui/questframe.h"
#include "richedit/ui/picturedialogs.h"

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
