/*
 * Functions without state of their own for the slideshow: timer ids become clamped durations, and
 * card counts, box counts and dialog entries become the next step, the texts and the chosen box.
 */
#include "review/slideshowrules.h"

#include "platform/strings.h"
#include "review/reviewids.h"
#include "review/reviewrules.h"

#include <algorithm>

int ClampSlideSeconds(int seconds)
{
    return std::clamp(seconds, 0, kMaxSlideSeconds);
}

int SlidePhaseSeconds(int timerId, const SlideDurations& d)
{
    switch (timerId) {
    case kThroughQuestionTimer:
        return ClampSlideSeconds(d.question);
    case kThroughAnswerTimer:
        return ClampSlideSeconds(d.both);
    case kThroughPauseTimer:
        return ClampSlideSeconds(d.pause);
    case kThroughWaitTimer:
        return ClampSlideSeconds(d.initialWait);
    default:
        return 0;
    }
}

int SlideTimerPeriodMs(int timerId, const SlideDurations& d)
{
    if (timerId == kThroughClockTimer)
        return 1000;
    // Clamping comes before the product, so it is at most 600 * 1000 = 600000 ms; an unknown timer
    // gives 0.
    return SlidePhaseSeconds(timerId, d) * 1000;
}

int SlideQuestionSide(int askMode, int random)
{
    switch (askMode) {
    case 1:
        return 1;
    case 2:
        return random & 1;
    default:
        return 0;
    }
}

SlideNext NextSlideStep(int cardCount, bool backAtRemembered, bool loop)
{
    if (cardCount <= 0)
        return SlideNext::NoCards;
    // With Loop off the show ends once the remembered card is back in front; with Loop on the same
    // card starts another round.
    return backAtRemembered && !loop ? SlideNext::End : SlideNext::Question;
}

QString SlideshowTitle(bool isDeck, int boxIndex, const QString& title)
{
    return BoxCaptionPrefix(isDeck, boxIndex) + LoadString(IDS_SLIDESHOW_IN) + title;
}

QString SlideCounterText(int counter, int cardCount)
{
    return FormatString(IDS_SLIDE_CARD_OF, {QString::number(counter), QString::number(cardCount)});
}

QStringList SlideshowStartEntries(int boxCount, bool activeWindow)
{
    QStringList entries;
    for (int i = 1; i < boxCount; ++i)
        entries << LoadString(IDS_CAPTION_BOX) + QStringLiteral(" %1").arg(i);
    if (activeWindow)
        entries << LoadString(IDS_ACTIVE_CHILD_WINDOW);
    return entries;
}

int SlideshowChosenBox(int entry, int boxCount)
{
    // With 4 boxes, entries 0 to 2 are boxes 1 to 3; entry 3 and -1 both give -1.
    return entry >= 0 && entry < boxCount - 1 ? entry + 1 : -1;
}

bool SlideshowActiveWindowChosen(int entry, int boxCount, bool activeWindow)
{
    return activeWindow && SlideshowChosenBox(entry, boxCount) < 0;
}

SlidePlacement DefaultSlidePlacement(int n)
{
    // Each window lies 15 units right of and below the one before, with a constant size of 632 by
    // 438.
    return {15 * n + 25, 15 * n + 25, 15 * n + 657, 15 * n + 463, 308};
}
