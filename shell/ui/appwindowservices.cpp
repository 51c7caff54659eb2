#include "shell/ui/appwindowservices.h"

#include "cards/ui/filedialogs.h"
#include "cards/ui/projectdialogs.h"
#include "platform/document.h"
#include "richedit/ui/picturedialogs.h"
#include "shell/cluecards.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/tipdialog.h"

#include "platform/strings.h"

#include <QApplication>
#include <QFileDialog>

QString CAppWindowServices::PromptSavePath(CDocument* doc)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                        doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName());
}

int CAppWindowServices::AskMissingFile(const QString& message)
{
    return RunMissingFileDialog(message);
}

QString CAppWindowServices::ChooseFile(const FileRequest& request)
{
    return RunFileDialog(request);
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

void CAppWindowServices::ShowHelp(unsigned helpId)
{
    GetFrameApplication().ShowHelp(helpId);
}
