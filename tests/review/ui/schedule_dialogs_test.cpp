// The review-schedule dialog and the notices of scheduling.
#include "review/ui/scheduledialogs.h"

#include "tests/cards/box_fixture.h"
#include "tests/review/ui/dialog_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using reviewtest::Ctl;
using reviewtest::OnNextModal;

namespace {

// A project of the pool and `boxes` boxes.
class Schedule : public boxfix::PoolTest {
protected:
    // The order of the AddBox calls fixes the numbering: the pool goes in first, so s.b1 becomes
    // box 1 and SetBoxInterval(2, ...) means s.b2. Scheduling is switched on, so a dialog opened
    // afterwards starts with DoNotSchedule unchecked.
    void MakeProject(int boxes)
    {
        OpenProject(Path("s.bsy"));
        project->AddBox(Path("s.bar"));
        for (int i = 1; i <= boxes; ++i)
            project->AddBox(Path(QStringLiteral("s.b%1").arg(i)));
        settings.m_bUseRepeat = 1;
    }
    // Icon labels have a pixmap and no text, so the filter on empty text leaves the row numbers.
    // Their order is that of the child widgets, which lets a test compare the whole list.
    QStringList Labels(CRepeatDialog& d)
    {
        QStringList texts;
        for (QLabel* l : d.Rows()->widget()->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts << l->text();
        return texts;
    }
    // The result indexes the unit buttons of a row: 0 for days, 1 for weeks, 2 for minutes, and -1
    // if no button is checked.
    static int Unit(CRepeatDialog& d, int box)
    {
        for (int u = 0; u < 3; ++u)
            if (d.Rows()->UnitButton(box, u)->isChecked())
                return u;
        return -1;
    }
    // A local object handed to each dialog by reference, so a test can read directly what OK
    // stored in it.
    CAppSettings settings;
};

TEST_F(Schedule, RowsForThePoolAndTwoBoxes)
{
    MakeProject(2);
    CRepeatDialog dialog(project.get(), settings);
    dialog.show();
    // The pool gets no row: a project of the pool and two boxes gives two.
    EXPECT_EQ(dialog.Rows()->RowCount(), 2);
    EXPECT_EQ(Labels(dialog), QStringList({"1.", "2."}));
    EXPECT_EQ(Ctl(&dialog, 1000), nullptr); // box 1 has no interval
    ASSERT_NE(dialog.Rows()->ValueEdit(2), nullptr);
    // Control ids run from a base plus the box number less one. For box 2 that is 1001 for the
    // value, 2001 for the days button and 4001 for the minutes button.
    EXPECT_EQ(dialog.Rows()->ValueEdit(2)->objectName(), "1001");
    EXPECT_EQ(dialog.Rows()->UnitButton(2, 0)->text(), "d");
    EXPECT_EQ(dialog.Rows()->UnitButton(2, 1)->text(), "wk");
    EXPECT_EQ(dialog.Rows()->UnitButton(2, 2)->text(), "min");
    EXPECT_EQ(Ctl(&dialog, 2001), dialog.Rows()->UnitButton(2, 0));
    EXPECT_EQ(Ctl(&dialog, 4001), dialog.Rows()->UnitButton(2, 2));
    // Box 1 has no value to edit, so the first field that can take the focus is that of box 2.
    EXPECT_EQ(dialog.focusWidget(), dialog.Rows()->ValueEdit(2));
    // Each row has the box icon, its magenta shown in the button colour.
    int icons = 0;
    for (QLabel* l : dialog.Rows()->widget()->findChildren<QLabel*>()) {
        if (l->pixmap().isNull())
            continue;
        ++icons;
        EXPECT_EQ(l->pixmap().toImage().pixelColor(0, 0), QApplication::palette().color(QPalette::Button));
    }
    EXPECT_EQ(icons, 2);
    EXPECT_FALSE(dialog.DoNotSchedule()->isChecked());
}

TEST_F(Schedule, UnitsOfTheIntervalsAndWhatOkStores)
{
    MakeProject(6);
    // Entry k - 2 belongs to box k, as box 1 has no interval. Whole weeks show as weeks (14 days
    // give 2 wk, 7 days give 1 wk), while 10 days stay in days. 90 minutes are less than a day and
    // show as minutes. 36 hours show as 1 day, the fraction being dropped.
    const qint32 seconds[] = {14 * 86400, 10 * 86400, 7 * 86400, 90 * 60, 36 * 3600};
    for (int k = 2; k <= 6; ++k)
        project->SetBoxInterval(k, seconds[k - 2]);
    CRepeatDialog dialog(project.get(), settings);
    dialog.show();
    const QStringList values = {"2", "10", "1", "90", "1"};
    const int units[] = {1, 0, 1, 2, 0};
    for (int k = 2; k <= 6; ++k) {
        EXPECT_EQ(dialog.Rows()->ValueEdit(k)->text(), values[k - 2]) << k;
        EXPECT_EQ(Unit(dialog, k), units[k - 2]) << k;
    }
    dialog.DoNotSchedule()->setChecked(true);
    // OK stores each value multiplied by its unit, so an interval comes back unchanged if the
    // dialog could show it exactly.
    Ctl<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(project->GetBoxInterval(2), 14 * 86400);
    EXPECT_EQ(project->GetBoxInterval(3), 10 * 86400);
    EXPECT_EQ(project->GetBoxInterval(5), 90 * 60);
    EXPECT_EQ(project->GetBoxInterval(6), 86400); // the 12 hours are lost
    // The check box is the negation of the setting: checked stores 0.
    EXPECT_EQ(settings.m_bUseRepeat, 0);
}

TEST_F(Schedule, AValueOutsideTheRangeNamesItsBoxAndChangesNothing)
{
    MakeProject(3);
    project->SetBoxInterval(2, 86400);
    project->SetBoxInterval(3, 2 * 86400);
    // 0 and 3001 lie just outside the accepted 1-3000, and "abc" has no number at all.
    for (const char* text : {"0", "3001", "abc"}) {
        SCOPED_TRACE(text);
        // A new recorder for each text keeps the count of messages at one per refused OK.
        kxtest::MessageRecorder messages;
        CRepeatDialog dialog(project.get(), settings);
        dialog.show();
        // Box 2 gets a valid new value on purpose. All rows must be checked before the first is
        // stored, or the 5 would reach the project although box 3 is refused.
        dialog.Rows()->ValueEdit(2)->setText("5");
        dialog.Rows()->ValueEdit(3)->setText(text);
        dialog.DoNotSchedule()->setChecked(true);
        Ctl<QPushButton>(&dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text,
                  "The value you set for Box 3 is not acceptable. Please enter an integer 1-3000.");
        EXPECT_EQ(project->GetBoxInterval(2), 86400);
        EXPECT_EQ(project->GetBoxInterval(3), 2 * 86400);
        EXPECT_EQ(settings.m_bUseRepeat, 1);
        // The focus moves to the refused field, so the user can correct it at once.
        EXPECT_EQ(dialog.focusWidget(), dialog.Rows()->ValueEdit(3));
    }
    CRepeatDialog dialog(project.get(), settings);
    dialog.show();
    // Digits at the start are enough: "12abc" is read as 12, and with the minutes button checked
    // 12 * 60 = 720 seconds are stored.
    dialog.Rows()->ValueEdit(3)->setText("12abc");
    dialog.Rows()->UnitButton(3, 2)->setChecked(true);
    Ctl<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(project->GetBoxInterval(3), 12 * 60);
}

TEST_F(Schedule, KeysOfTheDialog)
{
    // Thirty rows make the list long enough to scroll by two full pages, which the checks of Page
    // Down need.
    MakeProject(30);
    kxtest::FakeWindowServices services;
    QList<unsigned> help;
    services.help = [&](unsigned id) { help.append(id); };
    project->SetBoxInterval(2, 86400);
    {
        CRepeatDialog dialog(project.get(), settings);
        dialog.show();
        // Two jumps tie the rows into the Tab order: from the Help button to the first value
        // field, and from the last row to DoNotSchedule. For other controls PreTranslateKey
        // returns false and leaves the key to Qt.
        QTest::keyClick(dialog.HelpButton(), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), dialog.Rows()->ValueEdit(2));
        QTest::keyClick(dialog.Rows()->UnitButton(30, 1), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), dialog.DoNotSchedule());
        // Tab elsewhere is the ordinary focus chain.
        EXPECT_FALSE(dialog.PreTranslateKey(dialog.Rows()->UnitButton(29, 1), Qt::Key_Tab));

        QScrollBar* bar = dialog.Rows()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 40);
        // A page is 20 units of the scroll bar, so the position goes 0, 20, 40 and back to 20. The
        // keys work from a value field as well as from the dialog itself.
        QTest::keyClick(dialog.Rows()->ValueEdit(2), Qt::Key_PageDown);
        EXPECT_EQ(bar->value(), 20);
        QTest::keyClick(dialog.Rows()->ValueEdit(2), Qt::Key_PageDown);
        EXPECT_EQ(bar->value(), 40);
        QTest::keyClick(&dialog, Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), 20);

        Ctl<QPushButton>(&dialog, 9)->click();
        EXPECT_EQ(help, QList<unsigned>({0x20000 + 337}));

        dialog.Rows()->ValueEdit(2)->setText("9");
        dialog.DoNotSchedule()->setChecked(true);
        QTest::keyClick(dialog.Rows()->ValueEdit(2), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        // 0 is QDialog::Rejected, the result of Escape.
        EXPECT_EQ(dialog.result(), 0);
    }
    // Read after the dialog is destroyed, so neither closing nor destruction may have stored the
    // edited 9 or the check box.
    EXPECT_EQ(project->GetBoxInterval(2), 86400);
    EXPECT_EQ(settings.m_bUseRepeat, 1);

    // Through the run function: Cancel changes nothing, OK reports it.
    OnNextModal([](QDialog* d) { Ctl<QPushButton>(d, 2)->click(); });
    // The run function blocks until its dialog closes, so the handler that presses the button has
    // to be installed before the call.
    EXPECT_FALSE(RunRepeatDialog(nullptr, project.get(), settings));
    OnNextModal([](QDialog* d) { Ctl<QPushButton>(d, 1)->click(); });
    // The return value tells that OK was pressed, not that something changed: no field was edited
    // here.
    EXPECT_TRUE(RunRepeatDialog(nullptr, project.get(), settings));
}

// ---------------------------------------------------------------------------

TEST(ScheduleNotices, NoCardsDueSwitchesSchedulingAtOnce)
{
    kxtest::FakeWindowServices services;
    QList<unsigned> help;
    services.help = [&](unsigned id) { help.append(id); };
    CAppSettings settings;
    settings.m_bUseRepeat = 1;
    // The handler runs while the dialog is open, so the checks of its controls have to be made
    // inside it.
    OnNextModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "No cards due for review");
        EXPECT_FALSE(Ctl<QCheckBox>(d, 1153)->isChecked());
        bool found = false;
        for (QLabel* l : d->findChildren<QLabel*>())
            found |= l->text().startsWith("There are no cards due for repetition in this box.");
        EXPECT_TRUE(found);
        Ctl<QPushButton>(d, 9)->click();
        Ctl<QCheckBox>(d, 1153)->setChecked(true);
        QTest::keyClick(d, Qt::Key_Escape); // closed without OK
    });
    // Leaving by Escape returns false and drops the tick, so the setting keeps its 1.
    EXPECT_FALSE(RunNoCardsDueDialog(nullptr, settings));
    EXPECT_EQ(settings.m_bUseRepeat, 1);

    OnNextModal([](QDialog* d) {
        Ctl<QCheckBox>(d, 1153)->setChecked(true);
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunNoCardsDueDialog(nullptr, settings));
    EXPECT_EQ(settings.m_bUseRepeat, 0);

    OnNextModal([](QDialog* d) {
        EXPECT_TRUE(Ctl<QCheckBox>(d, 1153)->isChecked()); // shows NOT "UseRepeat"
        Ctl<QPushButton>(d, 9)->click();
        Ctl<QPushButton>(d, 1)->click();
    });
    // OK without touching the box returns true and stores the same state again.
    EXPECT_TRUE(RunNoCardsDueDialog(nullptr, settings));
    EXPECT_EQ(settings.m_bUseRepeat, 0);

    OnNextModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Workload completed");
        Ctl<QPushButton>(d, 9)->click();
        Ctl<QPushButton>(d, 1)->click();
    });
    RunWorkloadDialog(nullptr);
    // Help was pressed in the first and third opening of the notice and once in the workload
    // dialog, which gives two equal ids and then a different one.
    EXPECT_EQ(help, QList<unsigned>({0x20000 + 30754, 0x20000 + 30754, 0x20000 + 30755}));
}

TEST(ScheduleNotices, TheReminderAfterReordering)
{
    kxtest::MessageRecorder messages;
    CAppSettings settings;
    settings.m_bUseRepeat = 1;
    settings.m_bScheduleReminder = 1;

    OnNextModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Review schedule is active");
        Ctl<QCheckBox>(d, 1152)->setChecked(true);
        Ctl<QPushButton>(d, 1)->click();
    });
    // The result is false although OK was pressed, because it reports whether scheduling was
    // switched off. Check box 1152 clears just the reminder.
    EXPECT_FALSE(RunScheduleReminder(nullptr, settings));
    EXPECT_EQ(settings.m_bScheduleReminder, 0);
    EXPECT_EQ(settings.m_bUseRepeat, 1);
    EXPECT_TRUE(messages.Messages().isEmpty());

    // Cleared for the rest of the run: nothing opens.
    bool opened = false;
    OnNextModal([&](QDialog*) { opened = true; });
    EXPECT_FALSE(RunScheduleReminder(nullptr, settings));
    // Pending events are processed before the flag is read, so that a handler still waiting in the
    // queue would have had its turn.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    // The first part cleared the reminder, so it has to be set again before the dialog can open.
    settings.m_bScheduleReminder = 1;
    OnNextModal([](QDialog* d) {
        Ctl<QCheckBox>(d, 1153)->setChecked(true);
        Ctl<QPushButton>(d, 1)->click();
    });
    // Check box 1153 switches scheduling off. That returns true, leaves the reminder flag alone
    // and shows one message telling how to switch scheduling on again.
    EXPECT_TRUE(RunScheduleReminder(nullptr, settings));
    EXPECT_EQ(settings.m_bUseRepeat, 0);
    EXPECT_EQ(settings.m_bScheduleReminder, 1);
    ASSERT_EQ(messages.Ids(), QList<unsigned>({35417}));
    EXPECT_EQ(messages.Messages()[0].text,
              "You can activate the scheduling of reviews again from 'Project menu > Review schedule'.");

    // Scheduling off: no reminder.
    opened = false;
    OnNextModal([&](QDialog*) { opened = true; });
    // The reminder flag is still 1 here, so it is m_bUseRepeat = 0 that keeps the dialog closed.
    // Both flags must be set for it to open.
    EXPECT_FALSE(RunScheduleReminder(nullptr, settings));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

} // namespace
