#pragma once
// The meeting point of the virtual keyboard and the panes it types into.
//
// A pane that the keyboard types into (a compose pane, the review window's
// response pane) offers CKeyTarget. The keyboard window offers CKeyboard: a pane
// attaches it to itself when it gets the focus, hands it the keys typed on the
// physical keyboard before handling them itself, and lets go of it when it goes
// away. The main keyboard (the main frame's) is GetWindowServices().MainKeyboard().
//
// Typical use in a pane:
//   focus in:  if (CKeyboard* k = GetWindowServices().MainKeyboard()) k->Attach(deck, side, this);
//   key press: if (k && k->HandleKeyEvent(*event)) { event->accept(); return; }
//   destroy:   if (k) k->Disconnect(nullptr, this);
#include "platform/keyevents.h"
#include "platform/charformat.h"

#include <QString>
#include <QtGlobal>

class CDocument;
class CVokDoc;
class QKeyEvent;
class QObject;

// What a pane must offer so that the keyboard can type into it.
class CKeyTarget {
public:
    virtual ~CKeyTarget() = default;

    // The character format of the selection (of the text typed next when nothing
    // is selected).
    virtual CHARFORMAT GetTargetCharFormat() = 0;
    // Applies the masked parts of the format to the selection (to the text typed
    // next when nothing is selected).
    virtual void SetTargetCharFormat(const CHARFORMAT& format) = 0;
    // Replaces the selection by the text, in the format set for the selection;
    // the cursor ends behind the text. Nothing happens when the pane has no room.
    virtual void ReplaceTargetSelection(const QString& text) = 0;
    // Gives the pane the keyboard focus.
    virtual void FocusTarget() = 0;
    // The pane as an object, so that the keyboard notices when it is gone even
    // if nobody disconnected it; null when the pane has none.
    virtual QObject* TargetObject() { return nullptr; }
};

// What the keyboard offers the panes.
class CKeyboard {
public:
    virtual ~CKeyboard() = default;

    // Shows the key set of the deck's side (0 front, 1 back) and types into the
    // target from now on, then gives the target the focus. No deck: detaches and
    // hides the keyboard (a review without a card).
    virtual void Attach(CVokDoc* deck, int side, CKeyTarget* target) = 0;
    // Detaches when the document is the attached deck or the target is the
    // attached target; otherwise nothing. Either may be null.
    virtual void Disconnect(CDocument* document, CKeyTarget* target) = 0;
    // Lets go of deck, key set and target and hides the keyboard.
    virtual void Detach() = 0;
    // Reads the attached deck side's key set again and rebuilds the keys.
    virtual void Refresh() = 0;
    // Types the key whose shortcut this is into the target: the key's format
    // (whatever its paste-font flag), then its text. True when the attached key
    // set has a key with the shortcut, also when there is no target.
    // `virtualKey` is a Windows virtual-key code, `modifierCode` a ModifierCode.
    virtual bool HandleShortcut(qint32 virtualKey, qint32 modifierCode) = 0;

    // HandleShortcut for a key press of the physical keyboard; false for a press
    // that is no shortcut key (see KeyEventToShortcut) and for Shift, Ctrl, Alt
    // or Alt Gr alone.
    bool HandleKeyEvent(const QKeyEvent& event)
    {
        qint32 vk = 0;
        qint32 code = 0;
        // A modifier key alone is no shortcut.
        return KeyEventToShortcut(event, vk, code) && (vk < 0x10 || vk > 0x12) && HandleShortcut(vk, code);
    }
};
