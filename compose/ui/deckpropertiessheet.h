#pragma once
// The deck-properties sheet: five pages per side of a deck (question prompts,
// virtual keyboards, keyboard layouts, default fonts, word wrap), OK and
// Cancel. It works on a copy of the deck's properties; the caller writes them
// back after OK.
#include "compose/deckproperties.h"
#include "keyboard/ui/keyboardpages.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class CVokDoc;

// Page 1: the question prompt of each side, shown in its side's font.
class CKadroQuestionsPage : public QWidget {
    Q_OBJECT
public:
    explicit CKadroQuestionsPage(QWidget* parent = nullptr);
    // The fonts of the deck's sides for the two edits.
    void SetFonts(CVokDoc& deck);
    void Load(const DeckProperties& p);
    void Store(DeckProperties& p) const;
    QLineEdit* Edit(int side) const { return m_pEdit[side]; }

private:
    QLineEdit* m_pEdit[2];
};

// Page 4: the default character format of each side, named in a sample
// written in that very format; "..." changes it through the font dialog.
class CKadroDefaultFontPage : public QWidget {
    Q_OBJECT
public:
    explicit CKadroDefaultFontPage(QWidget* parent = nullptr);
    void Load(const DeckProperties& p);
    void Store(DeckProperties& p) const;
    void UpdateSamples();
    // The "..." button of a side.
    void ChooseFormat(int side);
    QTextEdit* Sample(int side) const { return m_pSample[side]; }

private:
    QTextEdit* m_pSample[2];
    CHARFORMAT m_format[2];
};

// Page 5: word wrap per side.
class CKadroOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit CKadroOptionsPage(QWidget* parent = nullptr);
    void Load(const DeckProperties& p);
    void Store(DeckProperties& p) const;
    QCheckBox* Check(int side) const { return m_pCheck[side]; }

private:
    QCheckBox* m_pCheck[2];
};

class CKadroOptions : public QDialog {
    Q_OBJECT
public:
    CKadroOptions(CVokDoc& deck, QWidget* parent = nullptr);

    // The properties the pages show; after OK, what they were set to.
    DeckProperties m_props;
    // Writes the pages' values into m_props (OK).
    void StorePages();

    QTabWidget* Tabs() const { return m_pTabs; }
    CKadroQuestionsPage* QuestionsPage() const { return m_pQuestions; }
    CKadroDefaultFontPage* FontPage() const { return m_pFonts; }
    CKadroOptionsPage* WrapPage() const { return m_pWrap; }
    CKadroKeysPage* KeysPage() const { return m_pKeys; }
    CKadroKeyboardLayoutPage* LayoutPage() const { return m_pLayouts; }

    void accept() override;

private:
    QTabWidget* m_pTabs;
    CKadroQuestionsPage* m_pQuestions;
    CKadroKeysPage* m_pKeys;
    CKadroKeyboardLayoutPage* m_pLayouts;
    CKadroDefaultFontPage* m_pFonts;
    CKadroOptionsPage* m_pWrap;
};

// The deck-properties command of a compose pane: fills the sheet from the
// deck, runs it and, on OK, writes it back. True after OK.
bool RunDeckProperties(CVokDoc& deck, QWidget* parent);
