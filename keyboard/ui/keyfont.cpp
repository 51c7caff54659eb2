/*
 * Lays a logical font's face, weight, slant and lines over a base font; an empty face or a weight
 * of 0 leaves the base's own.
 */
#include "keyboard/ui/keyfont.h"

#include <QStringList>
#include <QtGlobal>

QFont FontWithLogFontStyle(const LOGFONT& lf, const QFont& base)
{
    QFont font = base;
    const QString face = lf.FaceName();
    if (!face.isEmpty())
        font.setFamilies({face});
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(qBound(1, int(lf.lfWeight), 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}
