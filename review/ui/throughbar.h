#pragma once
// The slideshow bar: GO, HALT and the ask-mode radio buttons at the bottom of
// a slideshow window. Its buttons send their commands to the window.
#include <QWidget>

class CThroughMDI;
class CUsrBitmapButton;
class QAbstractButton;
class QButtonGroup;

class CThroughBar : public QWidget {
    Q_OBJECT
public:
    explicit CThroughBar(CThroughMDI* owner);

    // Makes the buttons; false when the bar could not be built.
    bool Create();
    // Checks the radio button of the ask mode (0 fronts, 1 backs, 2 flip-flop).
    void ShowAskMode(int mode);
    // The ask mode the radio buttons show.
    int AskModeShown() const;
    QAbstractButton* Button(unsigned id) const;

private:
    CThroughMDI* m_pOwner;
    QList<QAbstractButton*> m_buttons;
    QButtonGroup* m_pModes = nullptr;
};
