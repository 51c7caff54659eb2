/*
 * Runs the option dialogs on copies of the settings. Most runners fill a values structure from the
 * record, hand it to CAppDialogs and return at once when the dialog reports false, so cancelling
 * leaves the record untouched. The review sheet uses one field list for both directions, while the
 * other runners name their fields once on the way in and once on the way back. The timing and
 * today dialogs can also restart today's counters.
 */
#include "shell/ui/optionrunners.h"

#include "shell/appsettings.h"
#include "shell/ui/appdialogs.h"
#include "shell/ui/mainframelink.h"

#include <QDateTime>
#include <QMainWindow>

namespace {

qint64 Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Copies between the record and a dialog's values, in either direction.
template <class A, class B>
void Exchange(bool toDialog, A& record, B& dialog)
{
    // The explicit conversions let the two sides differ in type. A number that passes through a
    // bool comes back as 0 or 1, so a 2 would return as 1.
    if (toDialog)
        dialog = B(record);
    else
        record = A(dialog);
}

// One list serves both directions: true fills the dialog's values, false writes them back. An
// option added here is therefore copied both ways.
void ExchangeReview(bool toDialog, CAppSettings& s, ReviewOptionValues& v)
{
    Exchange(toDialog, s.m_bAutoUp, v.autoUp);
    Exchange(toDialog, s.m_bAutoDown, v.autoDown);
    Exchange(toDialog, s.m_bAutoSolve, v.autoSolve);
    Exchange(toDialog, s.m_bAutoDeleteDisp, v.autoDeleteDisp);
    Exchange(toDialog, s.m_bPlaySound, v.playSound);
    Exchange(toDialog, s.m_nDeleteDispAfter, v.deleteDispAfter);
    Exchange(toDialog, s.m_bKeepInLastBox, v.keepInLastBox);
    Exchange(toDialog, s.m_bTimeLimited, v.timeLimited);
    Exchange(toDialog, s.m_nWrongAfter, v.wrongAfter);
    // The record holds the opposite of what the dialog shows, so this pair cannot go through
    // Exchange. A stored 1 becomes 0 in the dialog and is written back as 1.
    if (toDialog)
        v.commentsShown = s.m_bNoComments ? 0 : 1;
    else
        s.m_bNoComments = v.commentsShown ? 0 : 1;
    Exchange(toDialog, s.m_nAutoSolveTime, v.autoSolveTime);
    Exchange(toDialog, s.m_bWaveAutoPlay, v.waveAutoPlay);
    Exchange(toDialog, s.m_bOleAutoPlay, v.oleAutoPlay);
    Exchange(toDialog, s.m_bAutoShuffle, v.autoShuffle);
    Exchange(toDialog, s.m_bOnAnswerShownFirstBox, v.onAnswerShownFirstBox);
}

} // namespace

// Zeroes the three limits that RunTimingDialog edits, but unlike that dialog leaves today's
// counters alone.
void ClearSessionLimits(CAppSettings& settings)
{
    settings.m_nLimitQuestions = 0;
    settings.m_nLimitFailures = 0;
    settings.m_nLimitMinutes = 0;
}

void RunPortOptionsDialog(CAppDialogs& dialogs, CAppSettings& s, QWidget* parent)
{
    // The values are matched by position, so their order must follow the members of
    // PortOptionValues; swapping two of the same type would still compile.
    PortOptionValues v{s.m_nSeperatorStart, s.m_nSeperatorEnd, s.m_nVoiceSeperatorStart,
                       s.m_nVoiceSeperatorEnd, s.m_bPortFilenames, s.m_bCollectSeperators};
    if (!dialogs.RunPortOptions(parent, v))
        return;
    s.m_nSeperatorStart = v.seperatorStart;
    s.m_nSeperatorEnd = v.seperatorEnd;
    s.m_nVoiceSeperatorStart = v.voiceSeperatorStart;
    s.m_nVoiceSeperatorEnd = v.voiceSeperatorEnd;
    s.m_bPortFilenames = v.portFilenames;
    s.m_bCollectSeperators = v.collectSeperators;
}

void RunReviewOptionsSheet(CAppDialogs& dialogs, CAppSettings& s, CMainFrameLink* frame)
{
    ReviewOptionValues v;
    ExchangeReview(true, s, v);
    // Without a frame the sheet runs with no parent and the repaint below is skipped.
    if (!dialogs.RunReviewOptions(frame ? static_cast<QWidget*>(frame->Window()) : nullptr, v))
        return;
    ExchangeReview(false, s, v);
    if (frame)
        frame->RedrawAllChildren();
}

void RunSlideshowOptionsDialog(CAppDialogs& dialogs, CAppSettings& s, QWidget* parent)
{
    // The two auto-play settings are the same ones the review options edit, so a change in either
    // dialog shows up in the other.
    SlideshowOptionValues v{s.m_bWaveAutoPlay, s.m_bOleAutoPlay, s.m_nDispLeft, s.m_nDispBoth,
                            s.m_nDispNothing, s.m_nInitialWait, s.m_bLoop};
    if (!dialogs.RunSlideshowOptions(parent, v))
        return;
    s.m_bWaveAutoPlay = v.waveAutoPlay;
    s.m_bOleAutoPlay = v.oleAutoPlay;
    s.m_nDispLeft = v.dispLeft;
    s.m_nDispBoth = v.dispBoth;
    s.m_nDispNothing = v.dispNothing;
    s.m_nInitialWait = v.initialWait;
    s.m_bLoop = v.loop;
}

void RunFeedbackMessagesDialog(CAppDialogs& dialogs, QWidget* parent)
{
    // This dialog gets no settings record, so there is nothing to copy back.
    dialogs.RunFeedbackMessages(parent);
}

void RunTimingDialog(CAppDialogs& dialogs, CAppSettings& s, QWidget* parent)
{
    SessionLimitValues v{s.m_nLimitQuestions, s.m_nLimitFailures, s.m_nLimitMinutes};
    if (!dialogs.RunTiming(parent, v))
        return;
    s.m_nLimitQuestions = v.questions;
    s.m_nLimitFailures = v.failures;
    s.m_nLimitMinutes = v.minutes;
    // Runs after every OK, even when the limits were left as they were.
    s.RestartToday();
}

void RunTodayDialog(CAppDialogs& dialogs, CAppSettings& s, QWidget* parent)
{
    // The texts are made once, before the dialog opens, so they show the state at that moment.
    const TodayTexts texts = MakeTodayTexts(s.m_nTodayQuestions, s.m_nTodayRight, s.m_tSessionStart, Now());
    bool reset = false;
    // The reset counts only when the dialog also returned true.
    if (dialogs.RunToday(parent, texts, reset) && reset)
        s.RestartToday();
}

void RunAnswerCheckOptions(CAppDialogs& dialogs, CAppSettings& s, CChecker& checker, QWidget* parent)
{
    CompareOptionValues v{checker, s.m_crComment, s.m_crCommentText, s.m_strCommentString};
    if (!dialogs.RunCompareOptions(parent, v))
        return;
    // The assignment below replaces the whole checker, so its OR tag is set aside first and put
    // back afterwards.
    const QString orTag = checker.m_strOrTag;
    checker = v.checker;
    checker.m_strOrTag = orTag;
    s.m_crComment = v.commentColor;
    s.m_crCommentText = v.commentTextColor;
    s.m_strCommentString = v.commentString;
}
