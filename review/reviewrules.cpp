/*
 * Decides where a reviewed card goes, which feedback follows and how its counters change, and
 * derives the ask modes, captions, timer periods and clock texts. Both move rules only read their
 * input and return a new result, so carrying out the move is left to the caller. They share one
 * target calculation, whose result also selects the feedback and updates the box counters. The
 * time functions take the current time as a parameter and read no clock.
 */
#include "review/reviewrules.h"

#include "platform/strings.h"
#include "review/reviewids.h"

#include <algorithm>

namespace {

// Differs from -1, which the move structures use for no box.
constexpr int kDropped = -2;

// The box a card of box `box` goes to: the next one when known (after the last
// box the same box, or dropped), box 1 when missed (the same box when the
// project has no box 1). A full target leaves the card where it is.
int targetOf(int box, bool known, const ReviewProject& project, bool keepInLastBox)
{
    const int count = project.BoxCount();
    int target;
    // With five boxes, a known card in box 4 stays at 4 or is dropped, since 4 + 1 < 5 fails.
    if (known)
        target = box + 1 < count ? box + 1 : (keepInLastBox ? box : kDropped);
    else
        target = count > 1 ? 1 : box;
    // A card's own box is exempt from the capacity test because staying adds nothing to it.
    if (target >= 0 && target != box && project.IsFull(target))
        target = box;
    return target;
}

MoveFeedback feedbackOf(int box, int target, bool known)
{
    if (target == kDropped)
        return MoveFeedback::KilledVok;
    // Tested before `known`, so a missed card already in box 1, or one held back by a full target,
    // reads as staying.
    if (target == box)
        return MoveFeedback::StayInBox;
    return known ? MoveFeedback::BoxUp : MoveFeedback::FirstBox;
}

void count(ReviewStats& stats, bool known)
{
    ++stats.reviews;
    if (known)
        ++stats.right;
}

void enter(ReviewStats& stats, int box)
{
    // The highest box never falls: a card missed in box 3 gets current box 1 but keeps 3 as its
    // highest.
    stats.currentBox = box;
    stats.highestBox = std::max(stats.highestBox, box);
}

} // namespace

BoxMove DecideBoxMove(const BoxMoveInput& in)
{
    BoxMove m;
    m.stats = in.stats;
    if (!in.project.open || in.box < 0 || in.box >= in.project.BoxCount()) {
        // Not a box of the project: the card goes to the end of its own box.
        m.target = BoxMove::Same;
        m.feedback << MoveFeedback::StayInBox;
        m.countCard = true;
        // Only the review counts change here; without a valid project index, the box counters keep
        // their values.
        count(m.stats, in.known);
        return m;
    }
    const int target = targetOf(in.box, in.known, in.project, in.keepInLastBox);
    m.feedback << feedbackOf(in.box, target, in.known);
    if (target == kDropped) {
        m.target = BoxMove::Drop;
        return m;
    }
    m.target = target == in.box ? BoxMove::Same : BoxMove::Other;
    m.targetBox = target;
    m.countCard = true;
    count(m.stats, in.known);
    enter(m.stats, target);
    return m;
}

DeckMove DecideDeckMove(const DeckMoveInput& in)
{
    DeckMove m;
    m.stats = in.stats;
    // Counted before the link is examined, so even a deleted link leaves the review counted,
    // unlike a drop in DecideBoxMove.
    count(m.stats, in.known);
    const ReviewProject& p = in.project;
    if (p.open && in.linkBox < 0) {
        // A known card without a link stays unlinked; only a missed one enters box 1, if that
        // exists and has room.
        if (!in.known && p.BoxCount() > 1 && !p.IsFull(1)) {
            m.link = DeckMove::Insert;
            m.toBox = 1;
            m.feedback << MoveFeedback::NewPutInBox;
            enter(m.stats, 1);
        }
    } else if (p.open && in.linkBox < p.BoxCount()) {
        const int b = in.linkBox;
        const int target = targetOf(b, in.known, p, in.keepInLastBox);
        m.foundBox = b;
        m.fromBox = b;
        m.feedback << MoveFeedback::FoundInBox << feedbackOf(b, target, in.known);
        if (target == kDropped) {
            m.link = DeckMove::Delete;
        } else {
            m.link = DeckMove::Move;
            m.toBox = target;
            enter(m.stats, target);
        }
    }
    m.feedback << MoveFeedback::StayInVok;
    return m;
}

int NormalizeAskMode(int stored)
{
    return stored >= 0 && stored <= 2 ? stored : 0;
}

int AskedSideOfMode(int mode)
{
    return mode == 1 ? 1 : 0;
}

int NextAskMode(int mode)
{
    return (NormalizeAskMode(mode) + 1) % 3;
}

unsigned AskModeCommand(int mode)
{
    switch (NormalizeAskMode(mode)) {
    case 1:
        return ID_QUEST_BACKS;
    case 2:
        return ID_QUEST_EITHER;
    default:
        return ID_QUEST_FRONTS;
    }
}

QString BoxCaptionPrefix(bool isDeck, int boxIndex)
{
    if (isDeck)
        return QString();
    return boxIndex >= 1 ? LoadString(IDS_CAPTION_BOX) + QString::number(boxIndex) + QStringLiteral(" - ")
                         : LoadString(IDS_CAPTION_NO_BOX);
}

QString ReviewCaption(bool isDeck, int boxIndex, const QString& title)
{
    return BoxCaptionPrefix(isDeck, boxIndex) + LoadString(IDS_CAPTION_REVIEWING) + title;
}

int TimerPeriodMs(int seconds)
{
    // The product is formed in 64 bits, so a setting above 2147483 seconds reaches the clamp
    // instead of overflowing int.
    if (seconds <= 0)
        return 0;
    // A period beyond what a timer takes is clamped to about 24 days.
    return int(std::min<qint64>(qint64(seconds) * 1000, 0x7fffffff));
}

qint64 SecondsLeft(int limitSeconds, qint64 start, qint64 now)
{
    return std::max<qint64>(0, qint64(limitSeconds) - (now - start));
}

QString ClockText(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    // Two digits are a minimum: 75 gives "01:15" and 6000 gives "100:00".
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString IdleClockText()
{
    return QStringLiteral("00:01");
}

QString TodayStatusText(int reviewed, int right, qint64 sessionStart, qint64 now)
{
    // Division drops the started minute, so 119 seconds count as 1; a clock set back before the
    // start gives 0.
    const qint64 minutes = std::max<qint64>(0, now - sessionStart) / 60;
    return FormatString(IDS_TODAY_STATUS,
                        {QString::number(reviewed), QString::number(right), QString::number(minutes)});
}
