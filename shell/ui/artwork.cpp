/*
 * Supplies the shell's pictures, drawing with QPainter those for which no bitmap can be loaded.
 * ShellBitmap tries the bitmap first and then reads the name to choose a box, a dot or a backdrop,
 * with boxes and dots painted on the palette's button colour. CommandImage draws a small
 * transparent glyph for a command number, and CommandIcon joins its normal and greyed forms. The
 * numbers in hasGlyph and the cases in drawGlyph must be kept in step, because CommandImage asks
 * the first before it calls the second.
 */
#include "shell/ui/artwork.h"

#include "shell/bitmaps.h"

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

const QColor kInk(0x2b, 0x3a, 0x55);
const QColor kBlue(0x3d, 0x7c, 0xc9);
const QColor kPaper(0xfb, 0xfb, 0xf7);
const QColor kWood(0xc8, 0x8a, 0x3c);
const QColor kWoodDark(0x8f, 0x5a, 0x1e);
const QColor kGreen(0x3c, 0xa0, 0x4a);
const QColor kRed(0xc8, 0x3c, 0x32);
const QColor kYellow(0xe8, 0xc0, 0x2a);

QColor faceColour()
{
    // Asked anew for each drawing, since the palette can change while the program runs. An image
    // already made keeps the old colour.
    return QApplication::palette().color(QPalette::Button);
}

// A box seen from the front and a little above, with `cards` cards (4: full)
// standing in it. The pool is a wider grey-blue crate. The top left corner
// stays free for the due dot and number that a box button draws there, the
// front for the number of cards.
QImage drawBox(int cards, bool pressed, bool pool)
{
    QImage img(51, 47, QImage::Format_ARGB32);
    img.fill(faceColour());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One offset serves both directions. The front ends at x 47 and y 45, so a pressed box moved
    // by one pixel still fits the 51 by 47 image.
    const qreal dx = pressed ? 1 : 0;
    p.translate(dx, dx);
    const QColor body = pool ? QColor(0x6f, 0x8f, 0xb5) : kWood;
    const QColor dark = pool ? QColor(0x45, 0x5f, 0x80) : kWoodDark;
    // back rim
    QPainterPath back;
    // The painting order gives the depth: rim, then cards, then the front, which covers the lower
    // ends of the cards.
    back.addRect(QRectF(7, 17, 37, 6));
    p.fillPath(back, dark);
    // cards
    for (int i = 0; i < cards; ++i) {
        // Cards are 11 wide but only 5 apart, so each overlaps the one before, and odd ones sit 2
        // lower. Card 3 starts at 23 + 15 = 38 and ends at 49; a fifth card would end at 54,
        // beyond the image, so 4 is the most that fits. Zero draws an empty box.
        const QRectF card(23 + i * 5, 10 + (i % 2) * 2, 11, 15);
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(kPaper);
        p.drawRoundedRect(card, 1.5, 1.5);
        p.setPen(QPen(kBlue, 0.8));
        p.drawLine(card.topLeft() + QPointF(3, 5), card.topRight() + QPointF(-3, 5));
    }
    // front
    QLinearGradient g(0, 22, 0, 45);
    g.setColorAt(0, body.lighter(115));
    // The factors are percentages, so 125 makes the lower edge of a pressed box darker than 110
    // does.
    g.setColorAt(1, body.darker(pressed ? 125 : 110));
    p.setPen(QPen(dark, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 22, 43, 23), 3, 3);
    return img;
}

QImage drawDot(const QColor& fill)
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(faceColour());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // An invalid colour, as a default QColor is, asks for the hollow grey ring instead of a filled
    // dot.
    if (fill.isValid()) {
        p.setPen(QPen(fill.darker(140), 1));
        p.setBrush(fill);
    } else {
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.2));
        p.setBrush(Qt::NoBrush);
    }
    // Leaves 1.5 pixels free on each side, room for the outline and its smoothed edge.
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return img;
}

QImage drawBackdrop(const QSize& size, const QString& heading, bool withBox)
{
    QImage img(size, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xe9, 0xf1, 0xfb));
    g.setColorAt(1, QColor(0xfd, 0xfd, 0xfa));
    // A new QImage has undefined pixels, so the gradient has to cover the whole area before
    // anything else is drawn.
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 0, size.width(), 6), kBlue);
    if (withBox)
        p.drawImage(QPoint(size.width() - 70, 14), drawBox(3, false, false));
    QFont f = QApplication::font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    // For a width of 400 the heading may run from x 16 to 316, which keeps it clear of the box
    // that starts at 330.
    p.drawText(QRect(16, 14, size.width() - 100, 40), Qt::AlignLeft | Qt::AlignVCenter, heading);
    return img;
}

// The command images: small line drawings on a 16 x 16 grid.
void drawGlyph(QPainter& p, unsigned id)
{
    // The helpers below share one painter and its state. page and box leave the brush empty, star
    // restores everything, lines goes back to the ink pen, and text keeps its font set and writes
    // in the current pen. A case that changes pen or brush must allow for this in its order of
    // steps.
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    auto page = [&](QRectF r) {
        p.setBrush(kPaper);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    };
    auto box = [&] {
        p.setBrush(kWood);
        p.drawRect(QRectF(2.5, 7.5, 11, 6));
        p.setBrush(Qt::NoBrush);
    };
    auto star = [&](QPointF c) {
        p.save();
        p.setPen(QPen(kYellow.darker(120), 1.4));
        p.drawLine(c + QPointF(-2.5, 0), c + QPointF(2.5, 0));
        p.drawLine(c + QPointF(0, -2.5), c + QPointF(0, 2.5));
        p.restore();
    };
    auto arrow = [&](bool left) {
        QPainterPath a;
        if (left) {
            a.moveTo(13, 11);
            a.cubicTo(13, 5, 6, 4, 4, 8);
            p.drawPath(a);
            p.drawLine(QPointF(4, 8), QPointF(3, 4.5));
            p.drawLine(QPointF(4, 8), QPointF(7.5, 7.5));
        } else {
            // The left arrow mirrored about x 8, each x becoming 16 - x: 13 turns into 3, 4 into
            // 12 and 7.5 into 8.5. A change to one arrow needs the same change in the other.
            a.moveTo(3, 11);
            a.cubicTo(3, 5, 10, 4, 12, 8);
            p.drawPath(a);
            p.drawLine(QPointF(12, 8), QPointF(13, 4.5));
            p.drawLine(QPointF(12, 8), QPointF(8.5, 7.5));
        }
    };
    auto lines = [&](qreal x0, qreal x1, qreal y0, int n) {
        p.setPen(QPen(kBlue, 1));
        // Lines are 2.5 apart: four from y 4.5 lie at 4.5, 7, 9.5 and 12, inside the list page
        // that ends at 14.5.
        for (int i = 0; i < n; ++i)
            p.drawLine(QPointF(x0, y0 + i * 2.5), QPointF(x1, y0 + i * 2.5));
        p.setPen(ink);
    };
    auto text = [&](const QString& t, QRectF r, int px) {
        QFont f = QApplication::font();
        // A pixel size, unlike a point size, keeps the letters fitted to the 16 pixel grid
        // whatever the screen resolution.
        f.setPixelSize(px);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, t);
    };
    // Many coordinates end in .5 so that a thin line runs through the middle of a pixel; on whole
    // numbers smoothing would spread it over two.
    switch (id) {
    case 57600: page(QRectF(3.5, 1.5, 9, 13)); star(QPointF(12, 4)); break;            // new deck
    case 57601:                                                                       // open
        p.setBrush(kYellow);
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(1.5, 4.5), QPointF(5, 2.5));
        break;
    case 32776: box(); star(QPointF(12, 3.5)); break;                                 // new project
    case 32779: box(); p.drawLine(QPointF(8, 1.5), QPointF(8, 6)); p.drawLine(QPointF(6, 4), QPointF(8, 6)); p.drawLine(QPointF(10, 4), QPointF(8, 6)); break;
    case 32799:                                                                       // save all
        p.setBrush(kBlue); p.drawRect(QRectF(1.5, 1.5, 9, 9)); p.drawRect(QRectF(5.5, 5.5, 9, 9));
        p.setBrush(kPaper); p.drawRect(QRectF(7.5, 6, 5, 3)); break;
    case 57635:                                                                       // cut
        p.drawEllipse(QRectF(2, 10, 4, 4)); p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10), QPointF(11, 1.5)); p.drawLine(QPointF(11, 10), QPointF(5, 1.5)); break;
    // The second page is filled with paper colour and so hides the corner of the first; the order
    // makes them look stacked.
    case 57634: page(QRectF(1.5, 1.5, 8, 10)); page(QRectF(6.5, 4.5, 8, 10)); break;   // copy
    case 57637: case 57639:                                                            // paste
        p.setBrush(kWood); p.drawRect(QRectF(2.5, 2.5, 10, 12)); p.setBrush(Qt::NoBrush);
        page(QRectF(6.5, 6.5, 8, 8));
        // Both numbers share the drawing, and only 57639 gets the star on top.
        if (id == 57639) star(QPointF(4.5, 4));
        break;
    case 57856:                                                                        // insert object
        page(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(kGreen); p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(7, 6), QPointF(10, 10), QPointF(13, 12)}));
        p.setBrush(kYellow); p.drawEllipse(QRectF(10, 4, 3, 3)); break;
    case 33416: text(QStringLiteral("/*"), QRectF(0, 0, 16, 16), 11); break;           // comment
    case 32911: box(); p.setPen(QPen(kGreen, 1.8)); p.drawLine(QPointF(8, 0.5), QPointF(8, 6)); p.drawLine(QPointF(5.2, 3.2), QPointF(10.8, 3.2)); break;
    case 32962: case 32777: box(); page(QRectF(5.5, 1.5, 6, 7)); break;               // add decks
    case 57643: arrow(true); break;
    case 57644: arrow(false); break;
    case 32778:                                                                        // compose
        page(QRectF(1.5, 1.5, 10, 13));
        p.setPen(QPen(kWoodDark, 2.2)); p.drawLine(QPointF(14, 3), QPointF(7, 11)); break;
    // The pen is switched off for a disc without outline, then set to paper colour before text,
    // which writes in the current pen.
    case 1002: p.setBrush(kBlue); p.setPen(Qt::NoPen); p.drawEllipse(QRectF(1, 1, 14, 14)); p.setPen(kPaper); text(QStringLiteral("?"), QRectF(0, 0, 16, 16), 11); break;
    case 32967:                                                                        // slideshow
        p.setBrush(kPaper); p.drawRect(QRectF(1.5, 2.5, 13, 9)); p.drawLine(QPointF(8, 11.5), QPointF(8, 14.5));
        p.setBrush(kGreen); p.setPen(Qt::NoPen); p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11, 7), QPointF(6, 9.5)})); break;
    case 32775: page(QRectF(2.5, 1.5, 11, 13)); lines(4, 12, 4.5, 4); break;             // list
    case 32791: text(QStringLiteral("AZ"), QRectF(0, 0, 16, 16), 8); break;           // sort
    case 32793:                                                                        // shuffle
        p.drawLine(QPointF(2, 4), QPointF(14, 12)); p.drawLine(QPointF(2, 12), QPointF(14, 4));
        p.drawLine(QPointF(14, 12), QPointF(11, 12)); p.drawLine(QPointF(14, 4), QPointF(11, 4)); break;
    case 32804: case 57609:                                                            // find, print preview
        // The page has to come first so that the lens lies over it.
        if (id == 57609) page(QRectF(1.5, 1.5, 10, 13));
        p.setBrush(QColor(0xd8, 0xe8, 0xfa)); p.drawEllipse(QRectF(5, 4, 7, 7));
        p.setPen(QPen(kInk, 2.2)); p.drawLine(QPointF(11, 10), QPointF(14.5, 13.5)); break;
    case 57664: p.setBrush(kBlue); p.setPen(Qt::NoPen); p.drawEllipse(QRectF(1, 1, 14, 14)); p.setPen(kPaper); text(QStringLiteral("i"), QRectF(0, 0, 16, 16), 11); break;
    // The text area starts at x 4, leaving the upper left corner for the slanting line that only
    // 57669 adds.
    case 57669: case 57666: text(QStringLiteral("?"), QRectF(4, 0, 12, 16), 13); if (id == 57669) { p.drawLine(QPointF(1, 2), QPointF(5, 6)); } break;
    case 57696: text(QStringLiteral("A"), QRectF(0, 0, 16, 16), 13); break;
    case 32940:                                                                        // keyboard
        p.setBrush(kPaper); p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 1.5, 1.5);
        for (int i = 0; i < 4; ++i) p.drawPoint(QPointF(3 + i * 3.3, 7));
        p.drawLine(QPointF(4, 10), QPointF(12, 10)); break;
    case 33419: page(QRectF(1.5, 1.5, 13, 13)); text(QStringLiteral("Ω"), QRectF(0, 0, 16, 16), 10); break;
    case 33500: text(QStringLiteral("Aa"), QRectF(0, 0, 16, 16), 9); break;
    case 33403: box(); p.setPen(QPen(kGreen, 1.6)); p.drawLine(QPointF(3, 3), QPointF(12, 3)); p.drawLine(QPointF(12, 3), QPointF(9.5, 1)); p.drawLine(QPointF(12, 3), QPointF(9.5, 5)); break;
    case 32789:                                                                        // today
        p.setBrush(kPaper); p.drawRect(QRectF(1.5, 2.5, 13, 12)); p.setBrush(kRed); p.drawRect(QRectF(1.5, 2.5, 13, 3));
        // The text area starts at y 5, so that the digit is centred below the red strip.
        text(QStringLiteral("1"), QRectF(0, 5, 16, 10), 8); break;
    case 57650: page(QRectF(1.5, 1.5, 9, 8)); page(QRectF(5.5, 5.5, 9, 8)); break;
    case 57651: page(QRectF(1.5, 1.5, 13, 6)); page(QRectF(1.5, 8.5, 13, 6)); break;
    case 57652: page(QRectF(1.5, 1.5, 6, 13)); page(QRectF(8.5, 1.5, 6, 13)); break;
    case 32988: p.setBrush(kInk); p.drawRect(QRectF(1.5, 3.5, 13, 9)); p.setBrush(kPaper); p.setPen(Qt::NoPen); p.drawPolygon(QPolygonF({QPointF(6, 5.5), QPointF(11, 8), QPointF(6, 10.5)})); break;
    default: break;
    }
}

bool hasGlyph(unsigned id)
{
    // A number with a case above but not listed here gets no image at all; one listed here without
    // a case gets an image that is fully transparent yet not null.
    static const unsigned ids[] = {57600, 57601, 32776, 32779, 32799, 57635, 57634, 57637, 57639, 57856, 33416,
                                   32911, 32962, 32777, 57643, 57644, 32778, 1002,  32967, 32775, 32791, 32793,
                                   32804, 57609, 57664, 57669, 57666, 57696, 32940, 33419, 33500, 33403, 32789,
                                   57650, 57651, 57652, 32988};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

QImage ShellBitmap(const QString& name)
{
    const QColor face = faceColour();
    // A bitmap that loads under the name wins; the drawings below are used only when none does.
    QImage file = LoadTransparentBitmapByName(name, ToColorRef(face));
    if (!file.isNull())
        return file;
    if (name.startsWith(QStringLiteral("BOX"))) {
        // The character after BOX is the state, with D for pressed, and the rest tells the
        // contents: BOXD2 is a pressed box with two cards. The length test keeps a bare BOX from
        // being read past its end.
        const bool pressed = name.size() > 3 && name[3] == u'D';
        const QString rest = name.mid(4);
        // An A marks the pool. A3 draws three cards and is pressed whatever the state letter; any
        // other A name draws two and follows the letter.
        if (rest.startsWith(u'A'))
            return drawBox(rest == QStringLiteral("A3") ? 3 : 2, pressed || rest == QStringLiteral("A3"), true);
        // No rest means a full box of 4. A rest that isn't a number converts to 0 and draws an
        // empty one.
        const int cards = rest.isEmpty() ? 4 : rest.toInt();
        return drawBox(cards, pressed, false);
    }
    if (name == QStringLiteral("347"))
        return drawDot(QColor());
    if (name == QStringLiteral("345"))
        return drawDot(kGreen);
    if (name == QStringLiteral("344"))
        return drawDot(kYellow);
    if (name == QStringLiteral("346"))
        return drawDot(kRed);
    if (name == QStringLiteral("328"))
        return drawBackdrop(QSize(400, 280), QStringLiteral("Kadrix"), true);
    if (name == QStringLiteral("394"))
        return drawBackdrop(QSize(400, 280), QStringLiteral("Did you know..."), false);
    if (name == QStringLiteral("392"))
        return drawBackdrop(QSize(400, 280), QStringLiteral("Quick Help"), false);
    if (name == QStringLiteral("349"))
        return drawBox(3, false, false);
    // An unknown name gives a null image, which callers can test with isNull.
    return QImage();
}

QImage CommandImage(unsigned id, bool disabled)
{
    if (!hasGlyph(id))
        return QImage();
    QImage img(16, 16, QImage::Format_ARGB32);
    // Needed because a new QImage starts with undefined pixels; the glyphs cover only part of the
    // square.
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are changed directly or the image is
        // returned.
        QPainter p(&img);
        drawGlyph(p, id);
    }
    if (disabled) {
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Squeezes the brightness into a pale range, black to 128 and white to 128 + 85 =
                // 213, and halves the opacity. Transparent pixels stay transparent. Colour and
                // alpha can be set independently because the format isn't premultiplied.
                const int g = 128 + qGray(line[x]) / 3;
                line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
            }
        }
    }
    return img;
}

QIcon CommandIcon(unsigned id)
{
    const QImage normal = CommandImage(id);
    if (normal.isNull())
        return QIcon();
    QIcon icon(QPixmap::fromImage(normal));
    // Given explicitly so that Qt uses this greyed image and doesn't make a disabled one of its
    // own from the normal picture.
    icon.addPixmap(QPixmap::fromImage(CommandImage(id, true)), QIcon::Disabled);
    return icon;
}
