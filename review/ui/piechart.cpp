/*
 * Paints a pie with a visible front edge and the matching colour boxes. Draw turns the stored
 * fractions into slices through PieSlices, lays them on an ellipse fitted into the rectangle and
 * paints them in index order. DrawLegend uses the same Color(i), so the index alone ties a slice
 * to its box.
 */
#include "review/ui/piechart.h"

#include "review/statistics.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Qt's angles: sixteenths of a degree, counter-clockwise; ours run clockwise.
int qtAngle(double radians) { return int(std::lround(-radians * kDegreesPerRadian * 16)); }

// Screen y grows downwards, so a growing angle runs clockwise: with cx 100, cy 60, rx 50, ry 30,
// angle 0 gives (150, 60) and a quarter turn gives (100, 90). A non-zero down moves the shape to
// the lower rim.
struct Ellipse {
    int cx, cy, rx, ry;
    QPoint at(double angle, int down = 0) const
    {
        return QPoint(int(cx + rx * std::cos(angle)), int(cy + ry * std::sin(angle)) + down);
    }
    QRect bounds(int down = 0) const { return QRect(cx - rx, cy - ry + down, 2 * rx, 2 * ry); }
};

} // namespace

// An index outside 0 to 3 falls back to the first colour instead of reading past the table.
QColor CPieChart::Color(int i)
{
    static const QColor colors[kColors] = {QColor(128, 0, 128), QColor(0, 0, 128), QColor(0, 128, 128),
                                           QColor(128, 0, 0)};
    return colors[i >= 0 && i < kColors ? i : 0];
}

void CPieChart::Draw(QPainter& painter, const QRect& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The bottom margin of 20 is the usual 5 plus the 15 pixels of kDepth, which leaves room for
    // the side below the ellipse.
    const QRect top(QPoint(rect.left() + 5, rect.top() + 5), QPoint(rect.right() - 5, rect.bottom() - 20));
    Ellipse e;
    e.rx = top.width() / 2;
    e.ry = top.height() / 2;
    e.cx = top.left() + e.rx;
    e.cy = top.top() + e.ry;
    const QPen black(Qt::black, 1);

    const QList<PieSlice> slices = PieSlices(m_fractions);
    // Only the four colours of the table exist: further slices are not drawn.
    for (int i = 0; i < slices.size() && i < kColors; ++i) {
        const PieSlice& s = slices[i];
        if (!s.drawn)
            continue;
        const QColor color = Color(i);
        // The coloured pen hides the seam between polygon and chord. The side comes before the top
        // face, whose black outline must stay visible.
        if (s.side) {
            // The front side: the band between the two ellipses under the slice.
            const QPoint a = e.at(s.sideStart), b = e.at(s.sideEnd);
            const QPoint a2 = e.at(s.sideStart, kDepth), b2 = e.at(s.sideEnd, kDepth);
            painter.setPen(QPen(color, 1));
            painter.setBrush(color);
            painter.drawPolygon(QPolygon({a, b, b2, a2}));
            painter.drawChord(e.bounds(kDepth), qtAngle(s.sideStart), qtAngle(s.sideEnd - s.sideStart));
        }
        painter.setPen(black);
        painter.setBrush(color);
        painter.drawPie(e.bounds(), qtAngle(s.start), qtAngle(s.end - s.start));
        if (s.side) {
            painter.setBrush(Qt::NoBrush);
            const QPoint a = e.at(s.sideStart), b = e.at(s.sideEnd);
            painter.drawLine(a, a + QPoint(0, kDepth));
            painter.drawLine(b, b + QPoint(0, kDepth));
            painter.drawArc(e.bounds(kDepth), qtAngle(s.sideStart), qtAngle(s.sideEnd - s.sideStart));
        }
    }
    painter.restore();
}

void CPieChart::DrawLegend(QPainter& painter, const QList<QWidget*>& legends, QWidget* dialog) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < legends.size() && i < kColors; ++i) {
        QWidget* w = legends[i];
        if (!w)
            continue;
        // mapTo needs dialog to be an ancestor of the control. A null entry is skipped but keeps
        // its index, so later boxes keep their colours.
        const QRect r(w->mapTo(dialog, QPoint(0, 0)), w->size());
        painter.setPen(QPen(Color(i), 1));
        painter.setBrush(Color(i));
        // A one-pixel pen paints one pixel beyond the rectangle's size, so a 20 by 10 control is
        // drawn as 19 by 9 to fill it exactly.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
