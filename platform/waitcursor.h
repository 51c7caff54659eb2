#pragma once
// Shows the wait cursor while it lives (when the program has a screen).
class CWaitCursor {
public:
    CWaitCursor() { Resume(); }
    ~CWaitCursor() { Pause(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Takes the cursor away (for a question) and brings it back.
    void Pause();
    void Resume();

private:
    bool m_bShown = false;
};
