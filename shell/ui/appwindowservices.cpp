#include "shell/ui/appwindowservices.h"

#include "cards/ui/filedialogs.h"
#include "cards/ui/projectdialogs.h"
#include "platform/document.h"
#include "review/ui/statsdialogs.h"
#include "richedit/ui/picturedialogs.h"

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
