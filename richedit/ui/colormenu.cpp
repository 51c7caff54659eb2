/*
 * Builds the popup of colour commands and maps a command id back to its colour. The constructor
 * takes each swatch from GetColor, the same lookup a receiver of the command uses, so the picture
 * and the chosen colour come from one table. The automatic entry has no table slot and reads the
 * application palette instead.
 */
#include "richedit/ui/colormenu.h"

#include "platform/commands.h"
#include "platform/ui/commandbars.h"
#include "platform/strings.h"
#include "richedit/richeditids.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {

// The 16 fixed entries, in menu order, from the standard 20-colour palette.
constexpr COLORREF kColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),   RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

COLORREF windowText()
{
    return ToColorRef(QApplication::palette().color(QPalette::WindowText));
}

// The swatch drawn in front of an entry's name.
QPixmap swatch(COLORREF color)
{
    QPixmap pm(40, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    p.setBrush(ToQColor(color));
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return pm;
}

} // namespace

CColorMenu::CColorMenu(QWidget* parent) : QMenu(parent)
{
    for (int i = 0; i < kCount; ++i) {
        const unsigned id = ID_COLOR_FIRST + unsigned(i);
        QAction* a = CCommandBars::AddCommand(this, id, LoadString(id));
        a->setIcon(QIcon(swatch(GetColor(id))));
    }
}

COLORREF CColorMenu::GetColor(unsigned id)
{
    // The slot is the id's distance from ID_COLOR_FIRST: 31203 gives kColors[3], RGB(128, 128, 0).
    // The upper bound is exclusive, which keeps 31216 from indexing past the table.
    if (id >= ID_COLOR_FIRST && id < ID_COLOR_AUTOMATIC)
        return kColors[id - ID_COLOR_FIRST];
    return windowText();
}
