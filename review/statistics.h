#pragma once
// The figures of the statistics dialogs: how counts become the texts and the
// slices each dialog shows, and where the slices of the pie chart lie.
#include "platform/windowservices.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// count * 100 / total, cut toward zero; 0 when total is 0 or less.
int PercentTruncated(qint64 count, qint64 total);
// count * 100 / total to the nearest whole number (a half rounds up); 0 when
// total is 0 or less. Whole numbers only, so 29 of 100 is 29 and 23 of 40 is 58.
int PercentRounded(qint64 count, qint64 total);
QString PercentText(int percent);

// A time span as hours of its day part and minutes, "%H:%M": 3725 s is "01:02",
// 25 hours "01:00". A negative span (the clock was set back) counts as 0.
QString ElapsedText(qint64 seconds);

// The "Today" and "Current card" dialogs: six texts and two slices.
struct SessionFigures {
    // Today: time elapsed, right, right %, failed, failed %, cards reviewed.
    // Current card: reviews, right, right %, missed, missed %, highest box.
    std::array<QString, 6> texts;
    std::array<double, 2> slices = {0.0, 1.0}; // failed (missed), right
};
SessionFigures TodayFigures(int reviewed, int right, qint64 elapsedSeconds);
// `highestBox` as the card stores it (-1: never in a box), shown plus 1.
SessionFigures CardFigures(int reviews, int right, int highestBox);
// What the reset button shows.
SessionFigures ResetFigures(bool today);

// The "Mastery" and "Number of reviews" dialogs: four groups.
struct GroupFigures {
    std::array<QString, 4> counts;
    std::array<QString, 4> percents;
    QString total;
    std::array<double, 4> slices = {1.0, 0.0, 0.0, 0.0};
};
GroupFigures MakeGroupFigures(const CardClassCounts& counts);

// The mastery group of a card's current box, or of a box index of a project:
// 0 for 0 or less (the pool), 1 for 1 to 3, 2 for 4 to 7, 3 for 8 and more.
int MasteryGroup(int box);
// The group of a number of reviews: 0 for none, 1 for 1 to 3, 2 for 4 to 7,
// 3 for 8 and more or a negative count.
int ReviewGroup(int reviews);
// Mastery of a project from the number of cards of each box, by box index.
CardClassCounts ProjectMastery(const QList<int>& cardsPerBox);

// One slice of the pie chart, angles in radians growing clockwise on the
// screen from 3 o'clock (x = cos, y = sin with y downwards).
struct PieSlice {
    double start = 0;
    double end = 0;
    bool drawn = false;     // a sweep under 0.015 radians is not drawn
    bool side = false;      // part of the slice lies in the front half
    double sideStart = 0;   // the front part: start clamped to 0 or more,
    double sideEnd = 0;     // end clamped to pi or less
};
// The slices of the fractions, the first starting at -36 degrees. A negative
// fraction counts as 0.
QList<PieSlice> PieSlices(const QList<double>& fractions);
