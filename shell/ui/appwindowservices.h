#pragma once
// The window services of the running program: the dialogs and windows that the
// model asks for, shown over the main window.
#include "platform/windowservices.h"

class CAppWindowServices : public CWindowServices {
public:
    QString PromptSavePath(CDocument* doc) override;

    int AskMissingFile(const QString& message) override;
    QString ChooseFile(const FileRequest& request) override;
    int AskDuplicate(DuplicateQuestion& question) override;
    SoundFileDialogResult ChooseSoundFile(const SoundFileDialogRequest& request, QString& chosen) override;

    int ChoosePasteFormat(const QStringList& choices) override;
    QString ChoosePictureFile() override;
    int AskPictureScale(int current) override;

    // The application's part: the copy of a deck for Save As, and help.
    void NewDeckFromActive(CKadroDoc* doc) override;
    void ShowHelp(unsigned helpId) override;
};
