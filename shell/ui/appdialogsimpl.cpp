/*
 * Connects the application's commands to the real dialogs. The calls that take a value struct load
 * it into a dialog or a settings record, run the dialog modally, and on OK copy the answer back
 * and return true. On cancel they return false before anything is copied back. The feedback
 * messages and the printer setup work directly on the program's own objects instead.
 */
#include "shell/ui/appdialogsimpl.h"

#include "port/ui/portoptionsdialog.h"
#include "review/statistics.h"
#include "review/ui/feedbackdialogs.h"
#include "review/ui/optionsheets.h"
#include "review/ui/statsdialogs.h"
#include "review/ui/throughdialogs.h"
#include "shell/appsettings.h"
#include "shell/ui/newprojectdialog.h"

#include <QPageSetupDialog>

// The dialogs of the review and the slideshow work on a settings record; the
// values travel through a scratch record so that nothing reaches the caller's
// record before OK, and then only what the caller copies back.

std::optional<NewProjectAnswer> CAppDialogsImpl::RunNewProject(QWidget* parent)
{
    CNewProjectDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Filled by position, in the order path, boxes, deckPath, overwrite.
    return NewProjectAnswer{dialog.m_strProjectPath, dialog.m_nBoxes, dialog.m_strDeckPath, dialog.m_bOverwrite};
}

QString CAppDialogsImpl::ChooseFolder(QWidget* parent, const QString& start)
{
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::ChooseFolder(parent, start);
}

bool CAppDialogsImpl::RunReviewOptions(QWidget* parent, ReviewOptionValues& v)
{
    CAppSettings s;
    s.m_bAutoUp = v.autoUp;
    s.m_bAutoDown = v.autoDown;
    s.m_bAutoSolve = v.autoSolve;
    s.m_bAutoDeleteDisp = v.autoDeleteDisp;
    s.m_bPlaySound = v.playSound;
    s.m_nDeleteDispAfter = v.deleteDispAfter;
    s.m_bKeepInLastBox = v.keepInLastBox;
    s.m_bTimeLimited = v.timeLimited;
    s.m_nWrongAfter = v.wrongAfter;
    // The struct says whether comments are shown, the record whether they are suppressed, so the
    // value is flipped here and flipped back below: commentsShown 1 gives m_bNoComments 0, which
    // returns as 1.
    s.m_bNoComments = v.commentsShown ? 0 : 1;
    s.m_nAutoSolveTime = v.autoSolveTime;
    s.m_bWaveAutoPlay = v.waveAutoPlay;
    s.m_bOleAutoPlay = v.oleAutoPlay;
    s.m_bAutoShuffle = v.autoShuffle;
    s.m_bOnAnswerShownFirstBox = v.onAnswerShownFirstBox;
    if (!::RunReviewOptionsSheet(parent, s))
        return false;
    // Filled by position, so the order must match the declaration of ReviewOptionValues. All its
    // fields are int; a swapped pair would compile and silently exchange two options.
    v = ReviewOptionValues{s.m_bAutoUp,       s.m_bAutoDown,          s.m_bAutoSolve,    s.m_bAutoDeleteDisp,
                           s.m_bPlaySound,    s.m_nDeleteDispAfter,   s.m_bKeepInLastBox, s.m_bTimeLimited,
                           s.m_nWrongAfter,   s.m_bNoComments ? 0 : 1, s.m_nAutoSolveTime, s.m_bWaveAutoPlay,
                           s.m_bOleAutoPlay,  s.m_bAutoShuffle,       s.m_bOnAnswerShownFirstBox};
    return true;
}

bool CAppDialogsImpl::RunSlideshowOptions(QWidget* parent, SlideshowOptionValues& v)
{
    CAppSettings s;
    s.m_bWaveAutoPlay = v.waveAutoPlay;
    s.m_bOleAutoPlay = v.oleAutoPlay;
    s.m_nDispLeft = v.dispLeft;
    s.m_nDispBoth = v.dispBoth;
    s.m_nDispNothing = v.dispNothing;
    s.m_nInitialWait = v.initialWait;
    s.m_bLoop = v.loop;
    if (!RunThroughOptionsDialog(parent, s))
        return false;
    // Also positional: the order is that of SlideshowOptionValues, not that of the dialog.
    v = SlideshowOptionValues{s.m_bWaveAutoPlay, s.m_bOleAutoPlay, s.m_nDispLeft, s.m_nDispBoth,
                              s.m_nDispNothing,  s.m_nInitialWait, s.m_bLoop};
    return true;
}

bool CAppDialogsImpl::RunFeedbackMessages(QWidget* parent)
{
    // No scratch record here: the dialog gets the program's own settings, since the call has no
    // values through which an answer could travel back.
    return ::RunFeedbackMessagesDialog(parent, GetAppSettings());
}

bool CAppDialogsImpl::RunTiming(QWidget* parent, SessionLimitValues& v)
{
    CAppSettings s;
    s.m_nLimitQuestions = v.questions;
    s.m_nLimitFailures = v.failures;
    s.m_nLimitMinutes = v.minutes;
    if (!::RunTimingDialog(parent, s))
        return false;
    v = SessionLimitValues{s.m_nLimitQuestions, s.m_nLimitFailures, s.m_nLimitMinutes};
    return true;
}

bool CAppDialogsImpl::RunToday(QWidget* parent, const TodayTexts& t, bool& reset)
{
    CTodayDialog dialog(parent);
    // The chart's slices come from the two counts the texts show.
    const SessionFigures f = TodayFigures(t.questions.toInt(), t.right.toInt(), 0);
    dialog.SetFigures({t.elapsed, t.right, t.rightShare, t.wrong, t.wrongShare, t.questions}, f.slices);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only on OK, so a cancelled dialog leaves the caller's flag unchanged.
    reset = dialog.m_bReset != 0;
    return true;
}

bool CAppDialogsImpl::RunCompareOptions(QWidget* parent, CompareOptionValues& v)
{
    CAppSettings s;
    s.m_crComment = v.commentColor;
    s.m_crCommentText = v.commentTextColor;
    s.m_strCommentString = v.commentString;
    // The checker is handed over directly, without a scratch copy, because the struct already
    // holds a copy of its own. Only the colours and the comment string pass through the record.
    if (!::RunAnswerCheckOptions(parent, v.checker, s))
        return false;
    v.commentColor = s.m_crComment;
    v.commentTextColor = s.m_crCommentText;
    v.commentString = s.m_strCommentString;
    return true;
}

bool CAppDialogsImpl::RunPortOptions(QWidget* parent, PortOptionValues& v)
{
    CPortOptionsDialog dialog(parent);
    // The first pair of codes ends the front and the back of a card, the second pair marks the
    // start and end tag. The cast to unsigned is undone below, so even a negative value survives:
    // -1 becomes 4294967295 and returns as -1.
    dialog.m_nCode[CPortOptionsDialog::EndOfFront] = unsigned(v.seperatorStart);
    dialog.m_nCode[CPortOptionsDialog::EndOfBack] = unsigned(v.seperatorEnd);
    dialog.m_nCode[CPortOptionsDialog::StartTag] = unsigned(v.voiceSeperatorStart);
    dialog.m_nCode[CPortOptionsDialog::EndTag] = unsigned(v.voiceSeperatorEnd);
    dialog.m_bPortFilenames = v.portFilenames != 0;
    dialog.m_bTrim = v.collectSeperators != 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    v.seperatorStart = int(dialog.m_nCode[CPortOptionsDialog::EndOfFront]);
    v.seperatorEnd = int(dialog.m_nCode[CPortOptionsDialog::EndOfBack]);
    v.voiceSeperatorStart = int(dialog.m_nCode[CPortOptionsDialog::StartTag]);
    v.voiceSeperatorEnd = int(dialog.m_nCode[CPortOptionsDialog::EndTag]);
    // The flags come back as exactly 0 or 1, whatever non-zero value went in.
    v.portFilenames = dialog.m_bPortFilenames ? 1 : 0;
    v.collectSeperators = dialog.m_bTrim ? 1 : 0;
    return true;
}

bool CAppDialogsImpl::RunPrintSetup(QWidget* parent, QPrinter& printer)
{
    // The dialog works on the caller's printer and applies the accepted settings to it, so nothing
    // is copied back.
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
