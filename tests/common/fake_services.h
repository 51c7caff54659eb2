/*
 * Puts a scriptable object in place of the program's window layer while a test runs. The
 * constructor hands it to SetWindowServices and keeps the pointer that comes back, and the
 * destructor installs that pointer again, so nested instances must be destroyed in reverse order
 * of construction. A call from the model lands in an override, which passes it on to the matching
 * std::function slot if the test has filled it. With an empty slot, void calls do nothing and
 * questions give false, null, an empty string, -1 or Cancelled, except that the missing-file and
 * duplicate questions fall back to the base class.
 */
#pragma once
// Window services for tests: every question and window of the model is a slot
// that a test fills with a scripted answer; an empty slot answers as if the
// user had cancelled. Installed while the object lives.
#include "platform/windowservices.h"

#include <functional>

namespace kxtest {

class FakeWindowServices : public CWindowServices {
public:
    FakeWindowServices() { m_previous = SetWindowServices(this); }
    ~FakeWindowServices() override { SetWindowServices(m_previous); }
    // A copy would hold the same previous pointer and reinstall it when it dies, while the
    // original may still be meant to be active, so copying is ruled out.
    FakeWindowServices(const FakeWindowServices&) = delete;
    FakeWindowServices& operator=(const FakeWindowServices&) = delete;

    std::function<QString(CDocument*)> savePath;
    std::function<void(CDocument*)> attachTemplate;
    std::function<void(CKadroDoc*)> showList, startReview, exportCards, startSlideshow, composeInDeck,
        newDeckFromActive;
    std::function<bool(CKadroDoc*)> activateReview;
    // Slots for questions with several results follow the override: the bool says whether the user
    // confirmed, and the chosen values are written through the references.
    std::function<bool(CKadroDoc*, int& side, bool& descending)> askSortAlpha;
    std::function<bool(CKadroDoc*, int& direction)> askSortReviews, askSortMastery;
    std::function<void(CKadroDoc*, const CardClassCounts&)> showReviewCounts, showMastery;
    std::function<void()> showScheduleReminder;
    std::function<const CChecker*()> checker;
    std::function<void(int)> boxChanged;
    std::function<int(const QString&)> missingFile;
    std::function<QString(const FileRequest&)> chooseFile;
    std::function<int(DuplicateQuestion&)> duplicate;
    std::function<SoundFileDialogResult(const SoundFileDialogRequest&, QString&)> soundFile;
    std::function<void(unsigned)> help;
    std::function<bool(CHARFORMAT&, bool effects)> chooseFont;
    std::function<bool(const QString&)> clueCardWindow;
    std::function<int(const QStringList&)> pasteFormat;
    std::function<QString()> pictureFile;
    std::function<int(int)> pictureScale;
    std::function<bool(QPrinter&, int, int)> askPrint;
    std::function<QString(const FileRequest&)> chooseSaveFile;
    std::function<CKeyboard*()> mainKeyboard;
    std::function<void(CDocument*)> deckClosing;
    std::function<bool(CKeyStorage*, KeyContent&)> editKey;
    std::function<bool(int&, bool&)> keyboardWidth;
    std::function<bool()> charMapInFront;
    // Borrowed, not copied, so it may be read only while the caller's key still exists. It keeps
    // its value until the next EditKey call.
    const KeyContent* editedOriginal = nullptr; // the last EditKey's original key

    QString PromptSavePath(CDocument* doc) override { return savePath ? savePath(doc) : QString(); }
    void AttachTemplate(CDocument* doc) override { call(attachTemplate, doc); }
    void ShowList(CKadroDoc* doc) override { call(showList, doc); }
    void StartReview(CKadroDoc* doc) override { call(startReview, doc); }
    // The test for a filled slot must come first, since calling an empty std::function throws
    // std::bad_function_call. The same guard stands in the other bool answers.
    bool ActivateReview(CKadroDoc* doc) override { return activateReview && activateReview(doc); }
    void ExportCards(CKadroDoc* doc) override { call(exportCards, doc); }
    void StartSlideshow(CKadroDoc* doc) override { call(startSlideshow, doc); }
    void ComposeInDeck(CKadroDoc* doc) override { call(composeInDeck, doc); }
    bool AskSortAlpha(CKadroDoc* doc, int& side, bool& descending) override
    {
        // With an empty slot the result is false, and side and descending keep the values the
        // caller passed in.
        return askSortAlpha && askSortAlpha(doc, side, descending);
    }
    bool AskSortReviews(CKadroDoc* doc, int& direction) override
    {
        return askSortReviews && askSortReviews(doc, direction);
    }
    bool AskSortMastery(CKadroDoc* doc, int& direction) override
    {
        return askSortMastery && askSortMastery(doc, direction);
    }
    void ShowReviewCounts(CKadroDoc* doc, const CardClassCounts& c) override { call(showReviewCounts, doc, c); }
    void ShowMastery(CKadroDoc* doc, const CardClassCounts& c) override { call(showMastery, doc, c); }
    void ShowScheduleReminder() override { call(showScheduleReminder); }
    void NewDeckFromActive(CKadroDoc* doc) override { call(newDeckFromActive, doc); }
    const CChecker* Checker() override { return checker ? checker() : nullptr; }
    void BoxChanged(int index) override { call(boxChanged, index); }
    int AskMissingFile(const QString& message) override
    {
        return missingFile ? missingFile(message) : CWindowServices::AskMissingFile(message);
    }
    QString ChooseFile(const FileRequest& request) override { return chooseFile ? chooseFile(request) : QString(); }
    int AskDuplicate(DuplicateQuestion& q) override
    {
        return duplicate ? duplicate(q) : CWindowServices::AskDuplicate(q);
    }
    SoundFileDialogResult ChooseSoundFile(const SoundFileDialogRequest& r, QString& chosen) override
    {
        // An empty slot leaves chosen as the caller set it, so only the return value tells that
        // nothing was picked.
        return soundFile ? soundFile(r, chosen) : SoundFileDialogResult::Cancelled;
    }
    void ShowHelp(unsigned id) override { call(help, id); }
    bool ChooseFont(CHARFORMAT& f, bool effects) override { return chooseFont && chooseFont(f, effects); }
    bool ShowClueCardWindow(const QString& text) override { return clueCardWindow && clueCardWindow(text); }
    // -1 can't be mistaken for a choice, because 0 is already the index of the first entry in the
    // list.
    int ChoosePasteFormat(const QStringList& choices) override { return pasteFormat ? pasteFormat(choices) : -1; }
    QString ChoosePictureFile() override { return pictureFile ? pictureFile() : QString(); }
    // An empty slot answers -1 and not the current scale, so cancelling differs from confirming
    // the old value.
    int AskPictureScale(int current) override { return pictureScale ? pictureScale(current) : -1; }
    bool AskPrint(QPrinter& printer, int minPage, int maxPage) override
    {
        return askPrint && askPrint(printer, minPage, maxPage);
    }
    QString ChooseSaveFile(const FileRequest& r) override { return chooseSaveFile ? chooseSaveFile(r) : QString(); }
    CKeyboard* MainKeyboard() override { return mainKeyboard ? mainKeyboard() : nullptr; }
    void DeckClosing(CDocument* deck) override { call(deckClosing, deck); }
    bool EditKey(CKeyStorage* keys, KeyContent& key, const KeyContent* original) override
    {
        // Stored before the slot runs and even when the slot is empty. The slot's signature has no
        // parameter for the original key, so a script that needs it reads it from here.
        editedOriginal = original;
        return editKey && editKey(keys, key);
    }
    bool IsCharMapInFront() override { return charMapInFront && charMapInFront(); }
    bool AskKeyboardWidth(int& perRow, bool& store) override { return keyboardWidth && keyboardWidth(perRow, store); }

private:
    // Serves the slots without a result, for any number of arguments including none, as in
    // ShowScheduleReminder. Forwarding keeps references as references, so a CardClassCounts
    // reaches the slot without a copy made here.
    template <class F, class... A>
    static void call(const F& f, A&&... args)
    {
        if (f)
            f(std::forward<A>(args)...);
    }
    CWindowServices* m_previous = nullptr;
};

} // namespace kxtest
