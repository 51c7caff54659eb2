/*
 * Picture and radio buttons that pass their focus changes on to a window above their bar. Both
 * classes let the Qt base handle the event and then call report, which climbs the parent chain to
 * a sink. The picture button draws itself from four images filled by its loaders, and stays an
 * ordinary text button as long as the normal image is null.
 */
#include "platform/ui/usrbuttons.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

void report(QWidget* button, unsigned id, bool got)
{
    // The window that holds the bar: the first sink above the bar.
    QWidget* bar = button->parentWidget();
    // The climb starts above the bar, so a bar that is itself a sink is passed over. Without a bar
    // or a sink the report is dropped.
    for (QWidget* w = bar ? bar->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* sink = dynamic_cast<CChildFocusSink*>(w)) {
            if (got)
                sink->OnChildSetFocus(id);
            else
                sink->OnChildKillFocus(id);
            // Only the nearest sink hears of the change; sinks further up are not told.
            return;
        }
    }
}

} // namespace

CUsrBitmapButton::CUsrBitmapButton(unsigned controlId, const QString& pictureName, QWidget* parent)
    : QPushButton(pictureName, parent), m_nId(controlId), m_strName(pictureName)
{
}

COLORREF CUsrBitmapButton::FaceColour()
{
    return ToColorRef(QApplication::palette().color(QPalette::Button));
}

bool CUsrBitmapButton::LoadBitmaps(const NamedBitmapLoader& loader)
{
    if (!loader)
        return false;
    const COLORREF face = FaceColour();
    const QImage up = loader(m_strName + u'U', face);
    if (up.isNull())
        return false;
    // Indexed by State, so the order must match the enum: for the name "Play", Down loads "PlayD"
    // and Disabled loads "PlayX".
    static const char suffix[4] = {'U', 'D', 'F', 'X'};
    m_pictures[Up] = up;
    // These three may come back null; paintEvent then falls back to another picture.
    for (int s = Down; s <= Disabled; ++s)
        m_pictures[s] = loader(m_strName + QLatin1Char(suffix[s]), face);
    setText(QString());
    updateGeometry();
    update();
    return true;
}

bool CUsrBitmapButton::LoadFaceBitmap(const QString& name, const NamedBitmapLoader& loader)
{
    const QImage image = loader ? loader(name, FaceColour()) : QImage();
    if (image.isNull())
        return false;
    m_pictures[Up] = image;
    update();
    return true;
}

QSize CUsrBitmapButton::sizeHint() const
{
    if (m_pictures[Up].isNull())
        return QPushButton::sizeHint();
    return m_pictures[Up].size();
}

void CUsrBitmapButton::paintEvent(QPaintEvent* e)
{
    if (m_pictures[Up].isNull()) {
        QPushButton::paintEvent(e);
        return;
    }
    // The first state that applies and has a picture wins: disabled, then down, then focused. A
    // pressed button without a down picture but with the focus shows the focused one.
    State s = Up;
    if (!isEnabled() && !m_pictures[Disabled].isNull())
        s = Disabled;
    else if (isDown() && !m_pictures[Down].isNull())
        s = Down;
    else if (hasFocus() && !m_pictures[Focused].isNull())
        s = Focused;
    QPainter p(this);
    // Drawing into rect() stretches the picture when the layout gives a size other than sizeHint.
    p.drawImage(rect(), m_pictures[s]);
}

void CUsrBitmapButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    report(this, m_nId, true);
}

void CUsrBitmapButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    report(this, m_nId, false);
}

CUsrButton::CUsrButton(unsigned controlId, const QString& text, QWidget* parent)
    : QRadioButton(text, parent), m_nId(controlId)
{
}

void CUsrButton::focusInEvent(QFocusEvent* e)
{
    QRadioButton::focusInEvent(e);
    report(this, m_nId, true);
}

void CUsrButton::focusOutEvent(QFocusEvent* e)
{
    QRadioButton::focusOutEvent(e);
    report(this, m_nId, false);
}
