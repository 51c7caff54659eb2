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
    // Brings the deck's compose window to the front, or opens one.
    void ComposeInDeck(CKadroDoc* doc) override;
    bool ChooseFont(CHARFORMAT& format, bool effects) override;
    // Opens a slideshow window for the deck or box in the main window's MDI area.
    void StartSlideshow(CKadroDoc* doc) override;
    // The document's list window, brought to the front or opened.
    void ShowList(CKadroDoc* doc) override;
    bool AskSortAlpha(CKadroDoc* doc, int& side, bool& descending) override;
    bool AskSortReviews(CKadroDoc* doc, int& direction) override;
    bool AskSortMastery(CKadroDoc* doc, int& direction) override;
    // The Export command: the save-file dialog, then the export.
    void ExportCards(CKadroDoc* doc) override;

    int AskMissingFile(const QString& message) override;
    QString ChooseFile(const FileRequest& request) override;
    QString ChooseSaveFile(const FileRequest& request) override;
    int AskDuplicate(DuplicateQuestion& question) override;
    SoundFileDialogResult ChooseSoundFile(const SoundFileDialogRequest& request, QString& chosen) override;

    void ShowReviewCounts(CKadroDoc* doc, const CardClassCounts& counts) override;
    void ShowMastery(CKadroDoc* doc, const CardClassCounts& counts) override;

    int ChoosePasteFormat(const QStringList& choices) override;
    QString ChoosePictureFile() override;
    int AskPictureScale(int current) override;
    bool AskPrint(QPrinter& printer, int minPage, int maxPage) override;

    // The application's part: the copy of a deck for Save As.
    void NewDeckFromActive(CKadroDoc* doc) override;
    // The application's checker.
    const CChecker* Checker() override;

    // What belongs to the main frame.
    void AttachTemplate(CDocument* doc) override;
    void BoxChanged(int boxIndex) override;
    bool ShowClueCardWindow(const QString& text) override;
    void ShowScheduleReminder() override;
    // Help goes to the application (CFrameApplication::ShowHelp).
    void ShowHelp(unsigned helpId) override;

    // The main frame's keyboard frame (not owned; null: none).
    void SetMainKeyboardFrame(CKeyMiniFrameWnd* frame) { m_pKeyboardFrame = frame; }
    CKeyboard* MainKeyboard() override;
    void DeckClosing(CDocument* deck) override;
    // The main frame's character-map program is in front.
    bool IsCharMapInFront() override;
    // The key-properties dialog and the keyboard-width dialog over the active window.
    bool EditKey(CKeyStorage* keys, KeyContent& key, const KeyContent* original) override;
    bool AskKeyboardWidth(int& keysPerRow, bool& storePositions) override;

private:
    CKeyMiniFrameWnd* m_pKeyboardFrame = nullptr;
};
