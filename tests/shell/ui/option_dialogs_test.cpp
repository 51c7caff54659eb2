// The application's own option dialogs: each runner opens the real dialog, and
// what the learner does there reaches the settings record only after OK.
#include "cards/box.h"
#include "cards/docpool.h"
#include "review/checker.h"
#include "review/ui/feedbackdialogs.h"
#include "review/ui/optionsheets.h"
#include "review/ui/optionsheetsparts.h"
#include "review/ui/statsdialogs.h"
#include "review/ui/throughdialogs.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "port/ui/portoptionsdialog.h"
#include "shell/ui/appdialogsimpl.h"
#include "shell/ui/newprojectdialog.h"
#include "shell/ui/optionrunners.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/shell/ui/app_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Works on the modal dialog of type D once it is shown, then ends it with OK
// or Cancel. Another dialog (or none) fails the test and is cancelled.
template <class D>
void WhenShown(std::function<void(D&)> work, bool ok, bool* seen = nullptr)
{
    // The runners do not return until their dialog is closed, so this has to be called before the
    // runner. The timer waits in the queue and fires inside the dialog's own event loop. What the
    // caller passes as seen is kept by address and must live until then.
    QTimer::singleShot(0, [work, ok, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<D*>(modal);
        // The cast also gives null when no modal dialog is up, so both cases end in the same
        // failure.
        if (!dialog) {
            ADD_FAILURE() << "not the expected dialog: " << (modal ? modal->metaObject()->className() : "none");
            // A foreign dialog has to be closed, or its runner would never return and the test
            // would hang.
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        if (seen)
            *seen = true;
        // The work comes before OK or Cancel, while the controls can still change what the dialog
        // hands over.
        work(*dialog);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
}

// Looks a control up by its id. A missing one is recorded with its id, but null is still returned
// and the callers use the result at once, so the id must exist in the dialog with the type W.
template <class W = QWidget>
W* Find(const QWidget* parent, int id)
{
    W* w = reviewui::Control<W>(parent, id);
    EXPECT_TRUE(w) << id;
    return w;
}

// The record s belongs to each test, so what the dialogs write to it does not reach the
// application's settings.
class OptionDialogsTest : public ::testing::Test {
protected:
    CAppDialogsImpl dialogs;
    CAppSettings s;
    kxtest::FakeWindowServices services;
};

} // namespace

TEST_F(OptionDialogsTest, ReviewOptionsShowTheRecordAndTakeTheSheetAfterOk)
{
    s.m_bAutoUp = 1;
    s.m_bNoComments = 1;
    s.m_nWrongAfter = 7;
    // Cancel comes first. It must leave the record alone, so the OK round finds the same starting
    // values and the same checks inside the sheet hold for both.
    for (bool ok : {false, true}) {
        bool seen = false;
        WhenShown<CQuestBehaviour>([](CQuestBehaviour& sheet) {
            EXPECT_TRUE(Find<QCheckBox>(&sheet.m_compare, 1034)->isChecked());
            EXPECT_EQ(Find<QLineEdit>(&sheet.m_compare, 1027)->text(), "7");
            QCheckBox* comments = Find<QCheckBox>(&sheet.m_auto, 1205);
            EXPECT_FALSE(comments->isChecked()) << "\"No Comments\" shows as not ticked";
            // The box is the reverse of the field: ticking it must give m_bNoComments = 0 after
            // OK.
            comments->setChecked(true);
            Find<QCheckBox>(&sheet.m_compare, 1034)->setChecked(false);
        }, ok, &seen);
        RunReviewOptionsSheet(dialogs, s, nullptr);
        EXPECT_TRUE(seen);
        EXPECT_EQ(s.m_bNoComments, ok ? 0 : 1);
        EXPECT_EQ(s.m_bAutoUp, ok ? 0 : 1);
        EXPECT_EQ(s.m_nWrongAfter, 7);
    }
}

TEST_F(OptionDialogsTest, AnswerCheckOptionsKeepTheOrTag)
{
    CChecker checker;
    checker.m_bIgnoreCase = 0;
    // The test changes only the case box, but OK takes over the whole sheet. The tag and the
    // comment string have to come through it unchanged.
    checker.m_strOrTag = QStringLiteral("/or/");
    s.m_strCommentString = QStringLiteral("Note:");
    bool seen = false;
    WhenShown<CCompareOptions>([](CCompareOptions& sheet) {
        QCheckBox* ignoreCase = Find<QCheckBox>(&sheet.m_basic, 1020);
        EXPECT_FALSE(ignoreCase->isChecked());
        ignoreCase->setChecked(true);
    }, true, &seen);
    RunAnswerCheckOptions(dialogs, s, checker, nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(checker.m_bIgnoreCase, 1);
    EXPECT_EQ(checker.m_strOrTag, "/or/");
    EXPECT_EQ(s.m_strCommentString, "Note:");
}

TEST_F(OptionDialogsTest, SlideshowOptionsTakeTheLengthsAndFlags)
{
    s.m_nDispLeft = 5;
    s.m_bLoop = 0;
    WhenShown<CThroughOptionsDialog>([](CThroughOptionsDialog& d) {
        // The field that shows m_nDispLeft, 5 at first; the 12 typed here must come back as a
        // number.
        QLineEdit* question = Find<QLineEdit>(&d, 1019);
        EXPECT_EQ(question->text(), "5");
        question->setText(QStringLiteral("12"));
        Find<QCheckBox>(&d, 1034)->setChecked(true);
    }, true);
    RunSlideshowOptionsDialog(dialogs, s, nullptr);
    EXPECT_EQ(s.m_nDispLeft, 12);
    EXPECT_EQ(s.m_bLoop, 1);
}

TEST_F(OptionDialogsTest, ImportExportOptionsShowTheRecordAndTakeTheDialogAfterOk)
{
    s.m_nSeperatorStart = 59; // ";"
    s.m_nSeperatorEnd = 13;
    s.m_bPortFilenames = 1;
    s.m_bCollectSeperators = 0;
    for (bool ok : {false, true}) {
        bool seen = false;
        WhenShown<CPortOptionsDialog>([](CPortOptionsDialog& d) {
            // The same separator is reachable in two ways, as a character and as its code. Code 59
            // shows as ";" in the character field, and the 9 typed into the code field below
            // arrives in the record as 9.
            EXPECT_EQ(d.CharEdit(CPortOptionsDialog::EndOfFront)->text(), ";");
            EXPECT_EQ(d.CodeEdit(CPortOptionsDialog::EndOfBack)->text(), "13");
            EXPECT_TRUE(d.PortFilenamesCheck()->isChecked());
            d.CodeEdit(CPortOptionsDialog::EndOfFront)->setText(QStringLiteral("9"));
            d.TrimCheck()->setChecked(true);
        }, ok, &seen);
        RunPortOptionsDialog(dialogs, s, nullptr);
        EXPECT_TRUE(seen);
        EXPECT_EQ(s.m_nSeperatorStart, ok ? 9 : 59);
        EXPECT_EQ(s.m_bCollectSeperators, ok ? 1 : 0);
        EXPECT_EQ(s.m_nSeperatorEnd, 13);
        // Both values are set back so that each round starts from the same record.
        s.m_nSeperatorStart = 59;
        s.m_bCollectSeperators = 0;
    }
}

TEST_F(OptionDialogsTest, TimingSetsTheLimitsAndStartsTodayAgain)
{
    s.m_nLimitMinutes = 15;
    s.m_nTodayQuestions = 4;
    WhenShown<CQuestTimingDialog>([](CQuestTimingDialog& d) {
        EXPECT_EQ(Find<QLineEdit>(&d, 1026)->text(), "15");
        Find<QLineEdit>(&d, 1019)->setText(QStringLiteral("30"));
    }, false);
    // Cancelled, so the 30 typed is dropped, the question limit stays at its initial 0 and today's
    // 4 questions still count.
    RunTimingDialog(dialogs, s, nullptr);
    EXPECT_EQ(s.m_nLimitQuestions, 0);
    EXPECT_EQ(s.m_nTodayQuestions, 4);
    WhenShown<CQuestTimingDialog>([](CQuestTimingDialog& d) {
        Find<QLineEdit>(&d, 1019)->setText(QStringLiteral("30"));
    }, true);
    RunTimingDialog(dialogs, s, nullptr);
    EXPECT_EQ(s.m_nLimitQuestions, 30);
    EXPECT_EQ(s.m_nLimitMinutes, 15);
    // Taking the limits with OK starts today's count again; the minutes, not touched in the
    // dialog, stay at 15.
    EXPECT_EQ(s.m_nTodayQuestions, 0);
}

TEST_F(OptionDialogsTest, TodayShowsTheCountersAndResetsOnlyOnOk)
{
    s.m_nTodayQuestions = 3;
    s.m_nTodayRight = 2;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as "01:02". That leaves 55 seconds
    // before the text would change, enough for a slow run.
    s.m_tSessionStart = QDateTime::currentSecsSinceEpoch() - 3725;
    for (bool ok : {false, true}) {
        WhenShown<CTodayDialog>([](CTodayDialog& d) {
            EXPECT_EQ(d.Text(0), "01:02");
            EXPECT_EQ(d.Text(1), "2");
            // 2 of 3 is 66.67 percent and is cut, not rounded, to 66. The wrong share is cut to
            // 33, so the two add up to 99.
            EXPECT_EQ(d.Text(2), "66%");
            EXPECT_EQ(d.Text(3), "1");
            EXPECT_EQ(d.Text(4), "33%");
            EXPECT_EQ(d.Text(5), "3");
            // If this fails, only the lambda is left. WhenShown still closes the dialog, so the
            // test goes on.
            ASSERT_EQ(d.m_slices.size(), 2);
            // The wrong answers come first in the slices, 1 of 3, and the right ones second, 2 of
            // 3.
            EXPECT_DOUBLE_EQ(d.m_slices[0], 1.0 / 3);
            EXPECT_DOUBLE_EQ(d.m_slices[1], 2.0 / 3);
            // Reset is pressed in both rounds, but the counters in the record go to 0 only in the
            // one that ends with OK.
            d.OnReset();
        }, ok);
        RunTodayDialog(dialogs, s, nullptr);
        EXPECT_EQ(s.m_nTodayQuestions, ok ? 0 : 3);
        EXPECT_EQ(s.m_nTodayRight, ok ? 0 : 2);
    }
}

TEST_F(OptionDialogsTest, FeedbackMessagesEditTheApplicationsRecord)
{
    // This runner is given no settings, so the test compares with the application's own record
    // instead of s. OK without an edit must leave the first message as it was.
    CAppSettings& record = GetAppSettings();
    const QString first = record.*FeedbackRows()[0].member;
    bool seen = false;
    WhenShown<CQuestStringsDialog>([&](CQuestStringsDialog& d) { EXPECT_EQ(d.RowText(0), first); }, true, &seen);
    RunFeedbackMessagesDialog(dialogs, nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(record.*FeedbackRows()[0].member, first);
}

// Started without dialogs of its own, the application runs the real ones.
TEST(AppOptionDialogs, TheApplicationRunsTheRealDialogs)
{
    apptest::Environment env;
    kxtest::FakeWindowServices services;
    // The frame is handed over to the application; this pointer only watches it and is good while
    // the application has it.
    apptest::StandInFrame* frame = nullptr;
    auto app = std::make_unique<CKadroApp>();
    // Both this and the frame factory have to be set before InitInstance, which does the starting.
    app->SetShellRegistration(false);
    app->SetFrameFactory([&frame] {
        auto f = std::make_unique<apptest::StandInFrame>();
        frame = f.get();
        return f;
    });
    ASSERT_EQ(app->InitInstance(QString()), CKadroApp::StartResult::Started);
    EXPECT_TRUE(dynamic_cast<CAppDialogsImpl*>(&app->Dialogs()));

    app->Settings().m_bAutoShuffle = 0;
    WhenShown<CQuestBehaviour>([](CQuestBehaviour& sheet) { Find<QCheckBox>(&sheet.m_auto, 2038)->setChecked(true); },
                               true);
    // The command returns only after the dialog has been closed, so the setting and the one redraw
    // can be checked right away.
    app->OnCmdMsg(ID_APP_REVIEW_OPTIONS, nullptr);
    EXPECT_EQ(app->Settings().m_bAutoShuffle, 1);
    EXPECT_EQ(frame->redraws, 1);

    // A new project through the dialog: the current project, with the dialog's path and boxes.
    WhenShown<CNewProjectDialog>([](CNewProjectDialog& d) {
        d.NameEdit()->setText(QStringLiteral("Spanish"));
        d.BoxesEdit()->setText(QStringLiteral("2"));
        // An empty folder means the working directory, which the expected path is built from.
        d.FolderEdit()->clear();
    }, true);
    app->OnCmdMsg(ID_APP_NEW_PROJECT, nullptr);
    ASSERT_TRUE(GetDocPool().GetCurrentProject());
    EXPECT_EQ(GetDocPool().GetCurrentProject()->GetPath(),
              QDir(GetWorkingDirectory()).filePath(QStringLiteral("Spanish.bsy")));
    // The dialog asks for the boxes without the pool. The project counts the pool as box 0, so 2
    // becomes 3.
    EXPECT_EQ(GetDocPool().GetCurrentProject()->GetBoxCount(), 3);
    // The application goes first, while the fake services and the environment it was started in
    // still exist.
    app.reset();
}
