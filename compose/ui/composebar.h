#pragma once
// The card bar at the bottom of a compose window: buttons to append, insert
// and delete cards, to move through the deck and to work with the sound of the
// active side. Its buttons send their commands to the window; its places are
// those of a dialog template in dialog units of the bar's font.
#include <QWidget>

class CKadroMDIC;
class CUsrBitmapButton;
class QAbstractButton;
class QGroupBox;

class CComposeBar : public QWidget {
    Q_OBJECT
public:
    explicit CComposeBar(CKadroMDIC* owner);

    // Makes the group boxes and the twelve buttons; false when that fails.
    bool Create();
    // The prompt (status text) and the tooltip of a button.
    QString PromptOf(unsigned id) const;
    QString ToolTipOf(unsigned id) const;
    // Enables or disables the buttons by the window's command rules.
    void UpdateButtons();
    QAbstractButton* Button(unsigned id) const;
    QGroupBox* SoundGroup() const { return m_pSound; }
    // A rectangle of the template in pixels of the bar's font.
    QRect MapDialogRect(int x, int y, int w, int h) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QSize sizeHint() const override;

private:
    CKadroMDIC* m_pOwner;
    QList<CUsrBitmapButton*> m_buttons;
    QGroupBox* m_pSound = nullptr;
};
