#pragma once
// Buttons of the child windows' dialog bars that tell the child frame above
// the bar when they get or lose the keyboard focus, so that the frame can show
// or hide the virtual keyboard and route keys accordingly.
//
// The report goes to the window that holds the bar (the first CChildFocusSink
// above the button's parent), after the focus change itself has been handled.
#include "platform/charformat.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

class CChildFocusSink {
public:
    virtual ~CChildFocusSink() = default;
    virtual void OnChildSetFocus(unsigned controlId) {}
    virtual void OnChildKillFocus(unsigned controlId) {}
};

// Loads a named bitmap with its magenta pixels in the given colour; a null
// image when there is none.
using NamedBitmapLoader = std::function<QImage(const QString& name, COLORREF face)>;

// A picture button with four state pictures: normal, selected (down), focused
// and disabled.
class CUsrBitmapButton : public QPushButton {
    Q_OBJECT
public:
    CUsrBitmapButton(unsigned controlId, const QString& pictureName, QWidget* parent = nullptr);

    unsigned ControlId() const { return m_nId; }
    // Loads the pictures "<name>U", "D", "F" and "X" through the loader with the
    // button face colour. False, loading nothing, when the normal picture is
    // missing; the button then shows its name as text.
    bool LoadBitmaps(const NamedBitmapLoader& loader);
    // Replaces the normal picture by the named bitmap.
    bool LoadFaceBitmap(const QString& name, const NamedBitmapLoader& loader);

    enum State { Up, Down, Focused, Disabled };
    const QImage& Picture(State s) const { return m_pictures[s]; }
    // The button face colour the pictures are made transparent with.
    static COLORREF FaceColour();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    QSize sizeHint() const override;

private:
    unsigned m_nId;
    QString m_strName;
    QImage m_pictures[4];
};

// A plain button (the bars use it as a radio button) with the same focus reports.
class CUsrButton : public QRadioButton {
    Q_OBJECT
public:
    CUsrButton(unsigned controlId, const QString& text, QWidget* parent = nullptr);
    unsigned ControlId() const { return m_nId; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    unsigned m_nId;
};
