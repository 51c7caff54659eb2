#pragma once
// The keyboard window: one button per key of the key set of a deck side. A click
// on a button types the key's text into the target pane, a shortcut typed on the
// physical keyboard does the same, and the context menu edits, inserts, deletes,
// loads, saves and resizes the keys. The window lives in a CKeyMiniFrameWnd.
#include "keyboard/keyboardtarget.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class CKeyMiniFrameWnd;
class CKeyStorage;
class KeyContent;
class QMenu;

// A child window laid out in dialog units of its template's font.
class CDialogChildWnd : public QWidget {
    Q_OBJECT
public:
    explicit CDialogChildWnd(QWidget* parent = nullptr);

    // Makes the window the child `id` of the parent, from the template: its
    // natural size becomes the template's size; the window itself is placed at
    // (0, 0) with no size until its owner sizes it. False for an unknown template.
    bool Create(QWidget* parent, unsigned templateId, unsigned id);
    unsigned GetDlgCtrlID() const { return m_nId; }

    // The dialog base units of the template's font, and dialog units in pixels.
    QSize BaseUnits() const;
    QRect MapDialogRect(const QRect& units) const;
    QSize MapDialogSize(const QSize& units) const;

    // The window's size as made from its template; later the size its owner computes.
    int m_nNaturalWidth = 0;
    int m_nNaturalHeight = 0;

protected:
    unsigned m_nId = 0;
};

// One key: a button that draws its text in a font of its own on the key bitmaps.
class CKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    CKeyButton(unsigned id, const QString& text, bool red, QWidget* parent);

    unsigned GetDlgCtrlID() const { return m_nId; }
    const QString& Text() const { return m_strText; }
    bool IsRed() const { return m_bRed; }
    bool OwnsFont() const { return m_bOwnsFont; }
    // A font made from the key's own format (weight, slant, lines and face; the
    // default size).
    void CreateOwnFont(const CHARFORMAT& format);
    void UseSharedFont(const QFont& font);

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    unsigned m_nId;
    bool m_bOwnsFont = false;
    QString m_strText;
    bool m_bRed = false;
};

class CKeyChildWnd : public CDialogChildWnd, public CKeyboard {
    Q_OBJECT
public:
    explicit CKeyChildWnd(QWidget* parent = nullptr);
    ~CKeyChildWnd() override;

    // CKeyboard.
    void Attach(CVokDoc* deck, int side, CKeyTarget* target) override;
    void Disconnect(CDocument* document, CKeyTarget* target) override;
    void Detach() override;
    void Refresh() override;
    bool HandleShortcut(qint32 virtualKey, qint32 modifierCode) override;

    // Stores the target and shows the deck side's key set (no deck: detaches).
    void SetKeyboard(CVokDoc* deck, int side, CKeyTarget* target);
    // Sizes and shows the frame while a key set is attached and the keyboard is
    // switched on ("KeyBar" "View it!"); hides it otherwise.
    void ShowKeyboard();
    void BuildKeys();
    void DestroyKeys();

    // The key of a button id (34000 + its place in the key set), or null.
    KeyContent* KeyAt(unsigned buttonId) const;
    // A click: the key's format when it pastes its font, its text, then the
    // format from before, so that typing goes on as before.
    void InsertKey(int index);
    // A shortcut: the key's format (whatever its paste-font flag), then its text.
    void TypeKey(const KeyContent& key);

    // The context menu's commands. Edit, Insert and Width run their dialogs
    // through the window services; every change marks the deck modified and
    // rebuilds the keys.
    void EditKey(unsigned buttonId);
    void DeleteKey(unsigned buttonId);
    void InsertKeyAt(unsigned buttonId);
    void LoadKeySet();
    void SaveKeySetAs();
    void EditWidth();
    // The frame moved there: the key set keeps the place.
    void SetPosition(int x, int y);

    // Runs a command of the context menu; `buttonId` is the button it was opened
    // on, 0 for the window's background.
    void OnCommand(unsigned commandId, unsigned buttonId);
    // The context menu (Edit and Delete greyed without a button).
    QMenu* MakeContextMenu(QWidget* owner, unsigned buttonId);

    CKeyStorage* GetKeySet() const { return m_pKeys; }
    CVokDoc* GetDeck() const { return m_pDeck; }
    int GetSide() const { return m_nSide; }
    CKeyTarget* GetTarget() const;
    const std::vector<CKeyButton*>& Buttons() const { return m_buttons; }
    QString Caption() const { return m_strCaption; }
    CKeyMiniFrameWnd* Frame() const;

    // The frame position copied from the key set, or set by a move (-1: none).
    int m_x = -1;
    int m_y = -1;
    // The keyboard's size in pixels, from the last BuildKeys with keys.
    int m_nKeyboardWidth = 0;
    int m_nKeyboardHeight = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void setCaption();
    void markDeckModified();

    CKeyStorage* m_pKeys = nullptr; // the deck's or the cache's
    CVokDoc* m_pDeck = nullptr;
    int m_nSide = 0;
    std::optional<QFont> m_sharedFont;
    std::vector<CKeyButton*> m_buttons;
    CKeyTarget* m_pTarget = nullptr;
    QPointer<QObject> m_targetObject; // set when the target names its object
    bool m_bTargetTracked = false;
    QString m_strCaption;
};
