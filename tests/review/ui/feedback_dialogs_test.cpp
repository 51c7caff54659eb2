// The feedback messages dialog and the timing dialog.
#include "review/ui/feedbackdialogs.h"

#include "platform/profile.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"
#include "tests/review/ui/dialog_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using reviewtest::Ctl;
using reviewtest::OnNextModal;

namespace {

// A settings file of its own, loaded into a record.
class FeedbackMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Numbers the directories, so that no two tests of one run share a settings file.
        static int counter = 0;
        m_root = QDir(kxtest::TempDir()).filePath(QStringLiteral("feedback%1").arg(++counter));
        QDir().mkpath(m_root + "/prog");
        QDir().mkpath(m_root + "/work");
        SetProgramDirectory(m_root + "/prog");
        m_ini = m_root + "/kadro.ini";
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[WorkingDirectory]\nWorkingDirectory=" + (m_root + "/work").toUtf8() + "\n");
        // The file must be closed before LoadSettings, otherwise the text could still be in the
        // buffer. The profile name must be set first as well, since it selects the file that is
        // loaded.
        f.close();
        SetProfileName(m_ini);
        settings.LoadSettings();
        ASSERT_TRUE(settings.IsLoaded());
    }
    // The profile name and the program directory are global to the process, so they are put back
    // for the tests that follow.
    void TearDown() override
    {
        SetProfileName({});
        SetProgramDirectory(DefaultProgramDirectory());
    }
    QString Stored(const QString& key) const
    {
        CIniFile ini(m_ini);
        ini.Load();
        return ini.GetString("Question Strings", key, "<none>");
    }
    // Edits row `row` in place and ends the edit with `key`.
    static void EditRow(CQuestStringsDialog& d, int row, const QString& text, int key)
    {
        // Opens the in-place editor, which is then found as a child of the list. A key of 0 ends
        // the edit by loss of focus instead of a key press.
        d.EditRow(row);
        auto* editor = d.List()->findChild<QLineEdit*>();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        if (key) {
            QTest::keyClick(editor, Qt::Key(key));
        } else {
            // The event is sent straight to the editor, so the test does not depend on which
            // window really has the focus.
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(editor, &out);
        }
        // Return commits through a queued call.
        QCoreApplication::processEvents();
    }

    CAppSettings settings;
    QString m_root;
    QString m_ini;
};

TEST_F(FeedbackMessages, RowsFollowTheTableOrderWithTheirDescriptions)
{
    CQuestStringsDialog dialog(settings);
    QTreeWidget* list = dialog.List();
    // One row for each feedback message. The row numbers used in the other tests rely on this
    // fixed order.
    ASSERT_EQ(list->topLevelItemCount(), 17);
    EXPECT_EQ(list->headerItem()->text(0), "Prompt");
    EXPECT_EQ(list->headerItem()->text(1), "Description");
    EXPECT_EQ(dialog.RowText(0), "Question:");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Answer this question");
    EXPECT_EQ(dialog.RowText(3), "Exactly, that's the right answer.");
    EXPECT_EQ(dialog.RowText(5), "Well... %d word(s) are missing or wrong.");
    EXPECT_EQ(dialog.RowText(13), "The card was found in box %d of the current project.");
    EXPECT_EQ(list->topLevelItem(16)->text(1),
              "The answer is right, but not valid, since the solution was displayed");
}

TEST_F(FeedbackMessages, AnEditedRowReachesTheFileOnOkOnly)
{
    {
        CQuestStringsDialog dialog(settings);
        dialog.show();
        EditRow(dialog, 5, "Oops: %d missing, %s stays", Qt::Key_Return);
        // The edit is visible in the list at once, although the record changes only on OK.
        EXPECT_EQ(dialog.RowText(5), "Oops: %d missing, %s stays");
        dialog.reject();
    }
    EXPECT_EQ(settings.m_strShowBadWordNo, "Well... %d word(s) are missing or wrong.");
    // Saving after the cancel writes the record as it is, so the check of the file shows that the
    // dropped text did not reach it by that way either.
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(Stored("Show Bad Word No"), "Well... %d word(s) are missing or wrong.");

    CQuestStringsDialog dialog(settings);
    dialog.show();
    // Three ways to end an edit: Return takes the text, while Escape and loss of focus both bring
    // back the old one.
    EditRow(dialog, 5, "Oops: %d missing, %s stays", Qt::Key_Return);
    EditRow(dialog, 0, "cancelled", Qt::Key_Escape);
    EditRow(dialog, 1, "focus lost", 0);
    EXPECT_EQ(dialog.RowText(0), "Question:");
    EXPECT_EQ(dialog.RowText(1), "Well done!");
    // 1 is the id of the OK button, which carries the rows over into the record.
    Ctl<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(settings.m_strShowBadWordNo, "Oops: %d missing, %s stays");
    EXPECT_EQ(settings.m_strQuestion, "Question:");
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(Stored("Show Bad Word No"), "Oops: %d missing, %s stays");
}

TEST_F(FeedbackMessages, HelpAsksForTheDialogsContext)
{
    kxtest::FakeWindowServices services;
    QList<unsigned> help;
    // Records the context of each help request instead of opening any help, in the order of the
    // clicks.
    services.help = [&](unsigned id) { help.append(id); };
    CQuestStringsDialog dialog(settings);
    Ctl<QPushButton>(&dialog, 57670)->click();
    CQuestTimingDialog timing;
    Ctl<QPushButton>(&timing, 9)->click();
    // Both contexts are dialog numbers added to 0x20000: 131311 is 0x20000 + 239.
    EXPECT_EQ(help, QList<unsigned>({0x20000 + 303, 131311}));
}

// ---------------------------------------------------------------------------

TEST(TimingDialog, FieldsTakeZeroTo32000)
{
    // Message 61712 answers text that is not a number, including an empty field, and 61713 a
    // number outside the range. Rows that are taken expect no message, so their 0 is not compared.
    struct Case {
        const char* text;
        bool taken;
        unsigned message;
    } const cases[] = {
        {"0", true, 0}, {"32000", true, 0}, {"32001", false, 61713}, {"-1", false, 61713},
        {"abc", false, 61712}, {"", false, 61712},
    };
    for (int field : {1019, 1027, 1026}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << field << " " << c.text);
            // The recorder and the dialog are new for each pass, so the recorded ids can be
            // compared with exactly one message.
            kxtest::MessageRecorder rec;
            CQuestTimingDialog dialog;
            dialog.show();
            auto* edit = Ctl<QLineEdit>(&dialog, field);
            edit->setText(c.text);
            dialog.accept();
            // A refused value keeps the dialog open.
            EXPECT_EQ(dialog.isVisible(), !c.taken);
            if (c.taken) {
                EXPECT_TRUE(rec.Messages().isEmpty());
            } else {
                ASSERT_EQ(rec.Ids(), QList<unsigned>({c.message}));
                if (c.message == 61713)
                    EXPECT_EQ(rec.Messages()[0].text, "Please enter an integer between 0 and 32000.");
                // The refused text is selected as a whole, so that typing replaces it. For the
                // empty field both sides are empty.
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
        }
    }
}

TEST(TimingDialog, OkStoresTheLimitsAndRestartsTodayCancelDoesNothing)
{
    CAppSettings settings;
    settings.m_nLimitQuestions = 10;
    settings.m_nLimitFailures = 3;
    settings.m_nLimitMinutes = 0;
    settings.m_nTodayQuestions = 7;
    settings.m_nTodayRight = 4;
    // A start far in the past makes a restart of the session easy to tell from an untouched value.
    settings.m_tSessionStart = 1000;

    // Must be set up before RunTimingDialog, which does not return until the dialog closes; the
    // action runs from a timer inside the dialog's own event loop.
    OnNextModal([](QDialog* d) {
        EXPECT_EQ(Ctl<QLineEdit>(d, 1019)->text(), "10");
        EXPECT_EQ(Ctl<QLineEdit>(d, 1027)->text(), "3");
        Ctl<QLineEdit>(d, 1026)->setText("45");
        d->reject();
    });
    EXPECT_FALSE(RunTimingDialog(nullptr, settings));
    EXPECT_EQ(settings.m_nLimitMinutes, 0);
    EXPECT_EQ(settings.m_nTodayQuestions, 7);
    EXPECT_EQ(settings.m_tSessionStart, 1000);

    OnNextModal([](QDialog* d) { Ctl<QPushButton>(d, 1)->click(); }); // no change
    // Taken before the dialog runs, so the comparison below holds even if the clock moves on to
    // the next second meanwhile.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(RunTimingDialog(nullptr, settings));
    EXPECT_EQ(settings.m_nLimitQuestions, 10);
    EXPECT_EQ(settings.m_nLimitFailures, 3);
    // OK alone restarts today's counts; no limit has to change for that.
    EXPECT_EQ(settings.m_nTodayQuestions, 0);
    EXPECT_EQ(settings.m_nTodayRight, 0);
    EXPECT_GE(settings.m_tSessionStart, before);

    OnNextModal([](QDialog* d) {
        // 0 is a valid limit and has to replace the earlier 10 and 3.
        for (int id : {1019, 1027, 1026})
            Ctl<QLineEdit>(d, id)->setText("0");
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunTimingDialog(nullptr, settings));
    EXPECT_EQ(settings.m_nLimitQuestions, 0);
    EXPECT_EQ(settings.m_nLimitFailures, 0);
    EXPECT_EQ(settings.m_nLimitMinutes, 0);
}

} // namespace
