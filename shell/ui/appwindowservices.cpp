#include "shell/ui/appwindowservices.h"

#include "cards/kadrodoc.h"
#include "cards/ui/filedialogs.h"
#include "cards/vokdoc.h"
#include "compose/ui/composeframe.h"
#include "platform/charformatbridge.h"
#include "cards/ui/projectdialogs.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "platform/document.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"
#include "review/ui/questframe.h"
#include "richedit/ui/picturedialogs.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFileDialog>
#include <QFontDialog>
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

void CAppWindowServices::ComposeInDeck(CKadroDoc* doc)
{
    auto* deck = DynamicDowncast<CVokDoc>(doc);
    QMdiArea* area = CCommandBars::GetMdiArea();
    if (!deck || !area)
        return;
    if (CKadroMDIC* open = FindComposeWindow(deck, area)) {
        area->setActiveSubWindow(open);
        return;
    }
    static const std::unique_ptr<CMultiDocTemplate> composeTemplate(NewComposeTemplate());
    OpenComposeWindow(*composeTemplate, deck, area);
}

bool CAppWindowServices::ChooseFont(CHARFORMAT& format, bool effects)
{
    QTextCharFormat current;
    MergeCharFormat(current, format);
    // Qt's dialog has no effects box: underline and strike-out come with the font.
    const QFontDialog::FontDialogOptions options = QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current.font(), QApplication::activeWindow(), QString(), options);
    if (!ok)
        return false;
    QTextCharFormat chosen;
    chosen.setFont(font);
    const CHARFORMAT picked = FromTextCharFormat(chosen, CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC |
                                                             (effects ? CFM_UNDERLINE | CFM_STRIKEOUT : 0u));
    const COLORREF colour = format.crTextColor;
    const quint32 colourMask = format.dwMask & CFM_COLOR;
    format = picked;
    if (effects) {
        format.dwMask |= colourMask;
        format.crTextColor = colour;
    }
    return true;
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
