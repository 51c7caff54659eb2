/*
 * Lets a keyboard window act on key presses in a text field before the field does. CKeyEdit offers
 * a press to its keyboard and treats it as ordinary input only when that declines. CKeyComboBox
 * puts such an edit into a combo box and owns a floating keyboard for it; CreateKeyboard must come
 * before AttachKeyboard, which joins the two.
 */
#include "keyboard/ui/keyedit.h"

#include "keyboard/keyboardids.h"
#include "keyboard/ui/keychildwnd.h"
#include "keyboard/ui/keyminiframewnd.h"
#include "platform/strings.h"
#include "platform/windowservices.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

CKeyEdit::CKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    // The selection shows also while the field is in an inactive window.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

CKeyEdit::~CKeyEdit() = default;

void CKeyEdit::SetKeyboard(CKeyChildWnd* keyboard) { m_pKeyboard = keyboard; }

CKeyChildWnd* CKeyEdit::GetKeyboard() const { return m_pKeyboard.data(); }

void CKeyEdit::keyPressEvent(QKeyEvent* e)
{
    // Qt brings the key and its character in one event: a press the keyboard
    // used is consumed whole.
    if (m_pKeyboard && m_pKeyboard->HandleKeyEvent(*e)) {
        m_bSwallow = true;
        e->accept();
        return;
    }
    m_bSwallow = false;
    QLineEdit::keyPressEvent(e);
}

void CKeyEdit::focusOutEvent(QFocusEvent* e)
{
    const int start = selectionStart();
    const int length = int(selectedText().size());
    // With 3 to 7 selected and the cursor at 3, setSelection(7, -4) restores the range and the
    // cursor; a positive length would leave the cursor at 7.
    const bool cursorAtStart = start >= 0 && cursorPosition() == start;
    QLineEdit::focusOutEvent(e);
    if (start >= 0 && length > 0) {
        if (cursorAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
}

CKeyComboBox::CKeyComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
}

CKeyComboBox::~CKeyComboBox()
{
    // The frame (and its keyboard window) before the edit that points to it.
    m_pFrame.reset();
}

int CKeyComboBox::CreateKeyboard(unsigned templateId)
{
    if (!m_pEdit) {
        m_pEdit = new CKeyEdit(this);
        setLineEdit(m_pEdit);
    }
    const QSize size = ScreenSizeOf(this);
    auto frame = std::make_unique<CKeyMiniFrameWnd>();
    // On a 1920 x 1080 screen the frame goes to (1820, 360). On failure the local pointer frees it
    // and m_pFrame stays as it was.
    if (!frame->Create(this, LoadString(IDS_KEYBOARD_TITLE), templateId, size.width() - 100, size.height() / 3))
        return -1;
    frame->hide();
    m_pFrame = std::move(frame);
    if (CKeyboard* main = GetWindowServices().MainKeyboard())
        main->Detach();
    return 0;
}

void CKeyComboBox::AttachKeyboard(int)
{
    // Does nothing before CreateKeyboard has made the edit.
    if (m_pEdit)
        m_pEdit->SetKeyboard(m_pFrame ? m_pFrame->GetKeyboard() : nullptr);
}
