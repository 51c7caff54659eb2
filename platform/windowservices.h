#pragma once
// What the model asks of the windows: the questions, file choosers and windows
// that a document, the pool or a card command opens. The application installs
// the real services at start; tests install a fake. With none installed, every
// question is answered as if the user had cancelled and no window opens.
//
// Message boxes do not go through here: they have their own function and sink
// (platform/message.h).
#include "platform/charformat.h"
#include "platform/message.h"

#include <QString>
#include <QStringList>
#include <optional>

class CChecker;
class CDocument;
class CKadroDoc;
class CKeyboard;
class CKeyStorage;
class QPrinter;
class KeyContent;

// What a file dialog asks for.
struct FileRequest {
    QString defaultExtension; // without the dot
    QString initialPath;
    QString filter; // "Text|pattern|...||"
    QString title;
    QString folder; // where the dialog starts
    bool mustExist = false;
};

// The file dialog that chooses a card's sound file.
struct SoundFileDialogRequest {
    QString proposedName; // a file name or a full path
    QString folder;       // where the dialog starts
    QString title;
    QString filter;       // in the string table's form: "text|patterns|...||"
    QString defaultExtension;
    bool pathMustExist = true;
    bool promptOverwrite = false;
};
// Error: the dialog could not be shown with this request (for example an
// unusable proposed name).
enum class SoundFileDialogResult { Ok, Cancelled, Error };

// One duplicate pair as the removal of duplicates asks about it.
struct DuplicateQuestion {
    QString message;
    QString front;
    QString back;
    std::optional<LOGFONT> frontFont;
    std::optional<LOGFONT> backFont;
    bool doNotAsk = false; // the answer's check box
};
// The duplicate question's answer besides IDOK and IDCANCEL.
constexpr int kDuplicateDontDelete = 2004;

// Counts in four classes, as the statistics dialogs show them.
struct CardClassCounts {
    int counts[4] = {0, 0, 0, 0};
    int total = 0;
    QString heading; // mastery only: the dialog's heading text
    QString caption;
};

class CWindowServices {
public:
    virtual ~CWindowServices() = default;

    // ---- documents
    // The path to save a document to; "" when cancelled.
    virtual QString PromptSavePath(CDocument* doc) { return {}; }
    // Attaches a document the pool made to the application's document template.
    virtual void AttachTemplate(CDocument* doc) {}

    // ---- the windows and dialogs of the card commands
    virtual void ShowList(CKadroDoc* doc) {}       // 32775
    virtual void StartReview(CKadroDoc* doc) {}    // 1002 and 33401
    // Brings the document's open review window to the front: false when it has none.
    virtual bool ActivateReview(CKadroDoc* doc) { return false; }
    virtual void ExportCards(CKadroDoc* doc) {}    // 32786
    virtual void StartSlideshow(CKadroDoc* doc) {} // 58122
    virtual void ComposeInDeck(CKadroDoc* doc) {}  // 32778
    // The sort dialogs: true for OK. Alphabetic: side and descending flag;
    // reviews and mastery: the direction (0 ascending, 1 descending).
    virtual bool AskSortAlpha(CKadroDoc* doc, int& side, bool& descending) { return false; }
    virtual bool AskSortReviews(CKadroDoc* doc, int& direction) { return false; }
    virtual bool AskSortMastery(CKadroDoc* doc, int& direction) { return false; }
    // The statistics dialogs.
    virtual void ShowReviewCounts(CKadroDoc* doc, const CardClassCounts& counts) {}
    virtual void ShowMastery(CKadroDoc* doc, const CardClassCounts& counts) {}
    // The main frame's schedule reminder, after sorting a box.
    virtual void ShowScheduleReminder() {}
    // Save As of a deck that boxes link, answered "keep the links": a new deck
    // with copies of the active window's cards, saved under a new name.
    virtual void NewDeckFromActive(CKadroDoc* doc) {}
    // The program's answer checker (its comment delimiters serve the
    // alphabetic sort); null: a checker with the settings file's options.
    virtual const CChecker* Checker() { return nullptr; }
    // A box of the project changed its cards or its due count (the project bar
    // repaints its button).
    virtual void BoxChanged(int boxIndex) {}

    // ---- project questions
    // A deck or box is missing: IDOK to search for it, IDCANCEL to drop the links.
    virtual int AskMissingFile(const QString& message) { return IDCANCEL; }
    // A file-open dialog; "" when cancelled.
    virtual QString ChooseFile(const FileRequest& request) { return {}; }
    // A file-save dialog that asks before replacing a file; "" when cancelled.
    virtual QString ChooseSaveFile(const FileRequest& request) { return {}; }
    // IDOK, kDuplicateDontDelete or IDCANCEL; may set the question's doNotAsk.
    virtual int AskDuplicate(DuplicateQuestion& question) { return IDCANCEL; }
    // The sound file dialog; on Ok `chosen` holds the full path.
    virtual SoundFileDialogResult ChooseSoundFile(const SoundFileDialogRequest& request, QString& chosen)
    {
        return SoundFileDialogResult::Cancelled;
    }
    // The font dialog on a character format (screen fonts, no vector fonts; with
    // `effects` also colour, underline and strike-out): true for OK, and the
    // format then holds the choice.
    virtual bool ChooseFont(CHARFORMAT& format, bool effects) { return false; }
    // The help of a help id; a dialog's Help button asks for 0x20000 + the
    // dialog's template id (ShowDialogHelp).
    virtual void ShowHelp(unsigned helpId) {}
    void ShowDialogHelp(unsigned templateId) { ShowHelp(kDialogHelpBase + templateId); }
    static constexpr unsigned kDialogHelpBase = 0x20000;

    // ---- quick help
    // Opens the quick-help window with the text; false, opening nothing, when
    // that window is already on screen or there is none.
    virtual bool ShowClueCardWindow(const QString& text) { return false; }

    // ---- pictures in rich-text panes
    // Paste special: the index of the chosen format, -1 when cancelled.
    virtual int ChoosePasteFormat(const QStringList& choices) { return -1; }
    // Insert object: a picture file; "" when cancelled.
    virtual QString ChoosePictureFile() { return {}; }
    // Object properties: the new scale in percent (10 to 500), -1 when cancelled.
    virtual int AskPictureScale(int current) { return -1; }

    // ---- printing
    // The print dialog on `printer` for pages `minPage` to `maxPage` (from 1);
    // true when the user chose to print, with the choices in the printer.
    virtual bool AskPrint(QPrinter& printer, int minPage, int maxPage) { return false; }

    // ---- the virtual keyboard
    // The main frame's keyboard, which the panes attach to themselves; null while
    // there is none.
    virtual CKeyboard* MainKeyboard() { return nullptr; }
    // A deck is going away: every keyboard attached to it lets go of it.
    virtual void DeckClosing(CDocument* deck) {}
    // The key-properties dialog on a key of the set (a copy, or a new key): true
    // for OK, and the key then holds what the user set. `original` is the key of
    // the set the copy came from (null for a new key): its shortcut is free.
    virtual bool EditKey(CKeyStorage* keys, KeyContent& key, const KeyContent* original) { return false; }
    // The keyboard-width dialog with the keys per row and whether keyboard
    // positions are remembered: true for OK, and both then hold the user's choice.
    virtual bool AskKeyboardWidth(int& keysPerRow, bool& storePositions) { return false; }
    // Whether the character map is the window in front (the key dialog then
    // takes what is copied there); false while there is none.
    virtual bool IsCharMapInFront() { return false; }
};

// The services installed, or the null ones.
CWindowServices& GetWindowServices();
// Installs services (not owned; null removes them) and returns the previous ones.
CWindowServices* SetWindowServices(CWindowServices* services);
