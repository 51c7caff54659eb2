#pragma once
// The 3-D pie chart of the statistics dialogs and its colour legend.
#include <QColor>
#include <QList>
#include <QRect>

class QPainter;
class QWidget;

class CPieChart {
public:
    static constexpr int kColors = 4;
    static constexpr int kDepth = 15; // the side, in pixels
    // The colour of slice i (and of legend box i); i from 0 to 3.
    static QColor Color(int i);

    // The fractions add up to 1; at most four are drawn in colour.
    explicit CPieChart(QList<double> fractions) : m_fractions(std::move(fractions)) {}

    // Draws the slices into the rectangle, without antialiasing.
    void Draw(QPainter& painter, const QRect& rect) const;
    // Fills the rectangle of each legend control (in the dialog's coordinates)
    // with the colour of its index, at most four.
    void DrawLegend(QPainter& painter, const QList<QWidget*>& legends, QWidget* dialog) const;

private:
    QList<double> m_fractions;
};
