#pragma once
// Find in lists: the find dialog, the progress dialog of a running search, and
// the search through the cards of one document or of every open one.
#include "compose/listfind.h"

#include <QDialog>
#include <QFont>

class CDocument;
class CKadroDoc;
class CKeyComboBox;
class QButtonGroup;
class QCheckBox;
class QLabel;
class VWord;

// The find state of the run (not written to the settings file).
struct CListFindState {
    int matchCase = 0;
    int side = 0;       // 0 fronts, 1 backs
    int wholeWords = 0;
    int direction = 0;  // 0 down, 1 up
    int allDocuments = 0;
    FindHistory history;
    QString text;
    int inBoxes = 0;    // the walk's phase: 0 decks, 1 boxes
};
CListFindState& GetListFindState();

class CListFindDialog : public QDialog {
    Q_OBJECT
public:
    enum { IdFind = 1086, IdFindNext = 2001 };
    explicit CListFindDialog(QWidget* parent = nullptr);
    // Back to the keyboard layout the program started with.
    ~CListFindDialog() override;

    // The fonts of the text box for the front and the back side, and the
    // document whose keyboard the box shows (set before Load).
    void SetFonts(const QFont& front, const QFont& back);
    void SetDocument(CDocument* doc);
    // From the state to the controls (then the side's font and keyboard
    // layout), and back.
    void Load(const CListFindState& state);
    void Store(CListFindState& state) const;
    CKeyComboBox* TextBox() const { return m_text; }
    QButtonGroup* Direction() const { return m_direction; }
    QButtonGroup* Side() const { return m_side; }
    QCheckBox* MatchCase() const { return m_case; }
    QCheckBox* WholeWords() const { return m_whole; }
    QCheckBox* AllDocuments() const { return m_all; }

private:
    // The chosen side's keyboard, font and keyboard layout; the dialog grows
    // by what the font adds to the box's height.
    void applySide();

    CKeyComboBox* m_text;
    QFont m_fonts[2];
    QCheckBox* m_case;
    QCheckBox* m_whole;
    QButtonGroup* m_direction;
    QCheckBox* m_all;
    QButtonGroup* m_side;
};

// The progress of a search: the document and the cards examined, and Cancel.
// While it is up, input to every other window is dropped.
class CSearchProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSearchProgressDialog(QWidget* parent = nullptr);
    ~CSearchProgressDialog() override;
    void SetDocument(const QString& title);
    // Counts one card more; now and then lets the dialog's own events run.
    // Returns the cancel flag.
    bool Examined();
    bool Cancelled() const { return m_bCancelled; }
    void Cancel() { m_bCancelled = true; }
    int Count() const { return m_nCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_count;
    QLabel* m_title;
    int m_nCount = 0;
    bool m_bCancelled = false;
    qint64 m_lastPump = 0;
};

// The card of `doc` that holds the find text on the state's side, searched
// from card `start` (-1: the first or last card, by the direction), or -1.
// A cancel ends the search with the card examined before.
int SearchDocument(CKadroDoc* doc, int start, CSearchProgressDialog& progress, const CListFindState& state);
// The search from the selection of the document's list window (`next`: from
// the card after it); shows "Word or string not found." when nothing is found.
// Returns whether a card was found.
bool FindInLists(CKadroDoc* doc, bool next);
// The find command: the dialog over the state, then the search from `start`
// (the active document, or the project's pool).
void RunFindCommand(CKadroDoc* start);
