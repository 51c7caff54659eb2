#include "shell/ui/appwindowservices.h"

#include "cards/ui/filedialogs.h"
#include "cards/ui/projectdialogs.h"
#include "platform/document.h"
#include "richedit/ui/picturedialogs.h"
#include "shell/ui/kadroapp.h"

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

void CAppWindowServices::NewDeckFromActive(CKadroDoc* doc)
{
    if (CKadroApp* app = CKadroApp::Instance())
        app->NewDeckFromActive(doc);
}

void CAppWindowServices::ShowHelp(unsigned helpId)
{
    if (CKadroApp* app = CKadroApp::Instance())
        app->WinHelp(helpId);
}
