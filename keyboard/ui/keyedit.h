#pragma once
// Text fields that a keyboard window types into by shortcut.
//
// CKeyEdit offers every key press to its keyboard window's shortcut lookup
// first; a press the lookup used (it typed a key) goes no further, so the
// character of that press never lands in the field. Its selection stays when
// the focus goes (to a key button, say) and shows while it is away.
//
// CKeyComboBox is an editable combo box whose edit part is a CKeyEdit and which
// owns a floating keyboard of its own (the find dialog's search box):
//   combo->CreateKeyboard();   // after the combo exists; -1 when it failed
//   combo->AttachKeyboard(side);
// Nothing attaches a key set to that keyboard: it stays hidden and finds no
// shortcut, so the edit behaves as an ordinary edit. The keyboard goes with
// the combo.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>

class CDocument;
class CKeyChildWnd;
class CKeyMiniFrameWnd;

class CKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CKeyEdit(QWidget* parent = nullptr);
    ~CKeyEdit() override;

    // The keyboard window whose shortcuts this field takes (null: none).
    void SetKeyboard(CKeyChildWnd* keyboard);
    CKeyChildWnd* GetKeyboard() const;
    // Whether the last key press went to the keyboard.
    bool Swallowed() const { return m_bSwallow; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_bSwallow = false;
    QPointer<CKeyChildWnd> m_pKeyboard;
};

class CKeyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CKeyComboBox(QWidget* parent = nullptr);
    ~CKeyComboBox() override;

    // The document the owner searches (set by the owner; not used here).
    CDocument* m_pDocument = nullptr;

    // Makes the edit part a CKeyEdit and the combo's own keyboard: a hidden
    // floating frame "Virtual keyboard" near the right edge of the screen, a
    // third down. The main keyboard is detached. 0, or -1 when the keyboard
    // could not be made (an unknown template).
    int CreateKeyboard(unsigned templateId = 255);
    // The edit takes the shortcuts of the combo's keyboard; the side is not used.
    void AttachKeyboard(int side);

    CKeyEdit* GetKeyEdit() const { return m_pEdit; }
    CKeyMiniFrameWnd* GetKeyboardFrame() const { return m_pFrame.get(); }

private:
    CKeyEdit* m_pEdit = nullptr; // the combo's line edit
    std::unique_ptr<CKeyMiniFrameWnd> m_pFrame;
};
