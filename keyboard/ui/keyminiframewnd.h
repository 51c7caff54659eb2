#pragma once
// The floating frame of a keyboard window: a small tool window with a caption
// that floats over its parent window and never takes the focus from the pane
// being typed in. The main frame owns one (the main keyboard); the find
// dialog's combo box owns another.
#include <QWidget>

class CAppSettings;
class CKeyChildWnd;

class CKeyMiniFrameWnd : public QWidget {
    Q_OBJECT
public:
    CKeyMiniFrameWnd();
    ~CKeyMiniFrameWnd() override;

    // Makes the frame over `parent` with the title, its top-left corner at (x, y),
    // and the keyboard window inside it from the template; false when the
    // template is unknown. The frame stays hidden.
    bool Create(QWidget* parent, const QString& title, unsigned templateId, int x, int y);
    // Sizes the frame around the keyboard window's natural size; moves it to the
    // keyboard's position (or the stored "KeyBar" "Left" and "Top", or two thirds
    // across and a third down the screen) only when "StoreWinPos" is on.
    void Relayout();

    CKeyChildWnd* GetKeyboard() const { return m_pKeyboard; }

protected:
    // Closing switches the keyboard off ("KeyBar" "View it!" 0) and hides the frame.
    void closeEvent(QCloseEvent* e) override;
    // A move becomes the position of the attached key set.
    void moveEvent(QMoveEvent* e) override;

private:
    CKeyChildWnd* m_pKeyboard = nullptr; // a child: deleted with the frame
};

// The main frame's keyboard: made over the main frame with the title "Virtual
// keyboard" at the stored "KeyBar" "Left" and "Top" (a value of 0, or one off the
// screen, moved to two thirds across or a third down), and hidden.
bool CreateMainKeyboard(CKeyMiniFrameWnd& frame, QWidget* mainFrame, CAppSettings& settings);
// The size of the screen a widget is on (the primary one for none); 1024 x 768
// when there is no screen.
QSize ScreenSizeOf(const QWidget* widget);
// Stores the frame's top-left corner as "KeyBar" "Left" and "Top" (the main frame
// does this when it closes).
void StoreKeyboardPosition(const CKeyMiniFrameWnd& frame, CAppSettings& settings);
