#pragma once
// The main keyboard window as the panes that type through it see it: the
// keyboard window implements this, the main frame installs it, and the compose
// and review panes attach it to themselves when they get the focus. With none
// installed the panes work without a keyboard.
#include <QtGlobal>

class CDocument;
class CView;
class CVokDoc;

class CKeyboardTarget {
public:
    virtual ~CKeyboardTarget() = default;
    // Shows the key set of the deck's side (no deck: none) and makes `target` the
    // pane that receives the keys' texts.
    virtual void Attach(CVokDoc* deck, int side, CView* target) = 0;
    // Inserts the key whose shortcut is `virtualKey` with the modifiers held
    // now; true when a key was found. Virtual keys are those the key sets store.
    virtual bool HandleShortcut(int virtualKey) = 0;
    // Detaches when `doc` is the attached deck or `view` the target.
    virtual void Disconnect(CDocument* doc, CView* view) = 0;
    // Re-reads the attached deck's key set and rebuilds the keys.
    virtual void Refresh() = 0;
};

// The main keyboard window, or null while there is none.
CKeyboardTarget* GetMainKeyboard();
// Installs the main keyboard window (not owned; null removes it); returns the previous one.
CKeyboardTarget* SetMainKeyboard(CKeyboardTarget* keyboard);

// The virtual key the key sets store for a Qt key: letters and digits as they
// are, keypad digits 0x60 to 0x69, F1 to F24 from 0x70; 0 for other keys.
int VirtualKeyFromQtKey(int qtKey, bool keypad);
