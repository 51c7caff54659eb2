/*
 * Turns review counts into the percentages, texts and pie fractions of the statistics dialogs, and
 * the fractions into angles. The session dialogs share one helper, so their right and failed
 * figures follow the same rules; the group dialogs pass a set of class counts to MakeGroupFigures.
 * PieSlices is the last step and takes plain fractions, whichever dialog they came from. Nothing
 * here keeps state between calls.
 */
#include "review/statistics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStartAngle = -0.6283185307;
constexpr double kFullCircle = 6.28318530718;
constexpr double kPi = 3.14159265358979;
constexpr double kSmallestSweep = 0.015;

// count / total, kept within 0 and 1.
double share(qint64 count, qint64 total)
{
    if (total <= 0)
        return 0.0;
    return std::clamp(double(count) / double(total), 0.0, 1.0);
}

SessionFigures sessionFigures(QString first, int reviewed, int right, QString last)
{
    SessionFigures f;
    const int failed = reviewed - right;
    f.texts[0] = std::move(first);
    f.texts[1] = QString::number(right);
    // Both percentages are cut separately, so they need not add up to 100: 2 right of 3 gives 66%
    // and 33%. Without reviews the text is 100%, matching the default slices.
    f.texts[2] = PercentText(reviewed > 0 ? PercentTruncated(right, reviewed) : 100);
    f.texts[3] = QString::number(failed);
    f.texts[4] = PercentText(reviewed > 0 ? PercentTruncated(failed, reviewed) : 0);
    f.texts[5] = std::move(last);
    if (reviewed > 0) {
        // More right answers than reviews (a damaged file) shows as all right.
        f.slices[1] = share(right, reviewed);
        f.slices[0] = 1.0 - f.slices[1];
    }
    return f;
}

} // namespace

int PercentTruncated(qint64 count, qint64 total)
{
    if (total <= 0)
        return 0;
    return int(count * 100 / total);
}

int PercentRounded(qint64 count, qint64 total)
{
    if (total <= 0)
        return 0;
    // Adding half before dividing does the rounding: 23 of 40 gives (4600 + 40) / 80 = 58.
    const qint64 twice = 200 * count + total;
    // Rounds half up also for a negative count.
    qint64 q = twice / (2 * total);
    // Division cuts toward zero, so a negative remainder needs one step down: -3 of 100 gives -500
    // / 200, cut to -2, then -3.
    if (twice % (2 * total) != 0 && twice < 0)
        --q;
    return int(q);
}

QString PercentText(int percent) { return QString::number(percent) + QLatin1Char('%'); }

QString ElapsedText(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = (seconds / 3600) % 24;
    const qint64 minutes = (seconds / 60) % 60;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

SessionFigures TodayFigures(int reviewed, int right, qint64 elapsedSeconds)
{
    return sessionFigures(ElapsedText(elapsedSeconds), reviewed, right, QString::number(reviewed));
}

SessionFigures CardFigures(int reviews, int right, int highestBox)
{
    // Widened first, so that adding 1 cannot overflow an int.
    return sessionFigures(QString::number(reviews), reviews, right, QString::number(qint64(highestBox) + 1));
}

SessionFigures ResetFigures(bool today)
{
    SessionFigures f = sessionFigures(today ? QStringLiteral("00:00") : QStringLiteral("0"), 0, 0,
                                      QStringLiteral("0"));
    return f;
}

GroupFigures MakeGroupFigures(const CardClassCounts& c)
{
    GroupFigures f;
    for (int i = 0; i < 4; ++i) {
        f.counts[i] = QString::number(c.counts[i]);
        f.percents[i] = PercentText(PercentRounded(c.counts[i], c.total));
    }
    f.total = QString::number(c.total);
    // With no cards the default slices stay, and the pie is one full slice of group 0 although its
    // percentage reads 0%.
    if (c.total > 0)
        for (int i = 0; i < 4; ++i)
            f.slices[i] = share(c.counts[i], c.total);
    return f;
}

int MasteryGroup(int box)
{
    if (box <= 0)
        return 0;
    if (box <= 3)
        return 1;
    if (box <= 7)
        return 2;
    return 3;
}

int ReviewGroup(int reviews)
{
    if (reviews == 0)
        return 0;
    if (reviews >= 1 && reviews <= 3)
        return 1;
    if (reviews >= 4 && reviews <= 7)
        return 2;
    return 3;
}

CardClassCounts ProjectMastery(const QList<int>& cardsPerBox)
{
    CardClassCounts c;
    for (int i = 0; i < cardsPerBox.size(); ++i) {
        c.counts[MasteryGroup(i)] += cardsPerBox[i];
        c.total += cardsPerBox[i];
    }
    return c;
}

QList<PieSlice> PieSlices(const QList<double>& fractions)
{
    QList<PieSlice> slices;
    double sum = 0;
    double start = kStartAngle;
    for (double fraction : fractions) {
        sum += std::max(fraction, 0.0);
        PieSlice s;
        s.start = start;
        // The end comes from the running sum, and the next slice starts there, so slices under the
        // drawing limit still take up their angle. Fractions 0.25 and 0.75 give ends of about 0.94
        // and 5.65.
        s.end = sum * kFullCircle + kStartAngle;
        s.drawn = s.end - s.start >= kSmallestSweep;
        s.sideStart = std::max(s.start, 0.0);
        s.sideEnd = std::min(s.end, kPi);
        // Only a slice that reaches into the front half shows its side.
        s.side = s.drawn && s.sideStart < s.sideEnd;
        slices.append(s);
        start = s.end;
    }
    return slices;
}
