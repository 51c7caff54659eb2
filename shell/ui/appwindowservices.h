#pragma once
// The window services of the running program: the dialogs and windows that the
// model asks for, shown over the main window.
#include "platform/windowservices.h"

class CKeyMiniFrameWnd;

class CAppWindowServices : public CWindowServices {
public:
    QString PromptSavePath(CDocument* doc) override;
    // Opens a review window for the deck or box in the main window's MDI area.
    void StartReview(CKadroDoc* doc) override;
    bool ActivateReview(CKadroDoc* doc) override;
    // The Export command: the save-file dialog, then the export.
    void ExportCards(CKadroDoc* doc) override;

    int AskMissingFile(const QString& message) override;
    QString ChooseFile(const FileRequest& request) override;
    QString ChooseSaveFile(const FileRequest& request) override;
    int AskDuplicate(DuplicateQuestion& question) override;
    SoundFileDialogResult ChooseSoundFile(const SoundFileDialogRequest& request, QString& chosen) override;

    int ChoosePasteFormat(const QStringList& choices) override;
    QString ChoosePictureFile() override;
    int AskPictureScale(int current) override;

    // The main frame's keyboard frame (not owned; null: none).
    void SetMainKeyboardFrame(CKeyMiniFrameWnd* frame) { m_pKeyboardFrame = frame; }
    CKeyboard* MainKeyboard() override;
    void DeckClosing(CDocument* deck) override;

private:
    CKeyMiniFrameWnd* m_pKeyboardFrame = nullptr;
};
