/*
 * The dialogs of the shell are driven here without a user: tests fill the fields, then call
 * accept, reject or a handler directly and read the result. Questions and warnings go to a message
 * recorder, whose queued answers decide how accept goes on. Calls that leave the program land in
 * the fixture's RecordingApplication, and file choice or list windows in its fake services. Tip
 * tests go through the frame, which holds one tip window at a time, so a test closes the first
 * before it opens the next.
 */
#include "tests/shell/ui/frame_fixture.h"

#include "keyboard/keystorage.h"
#include "platform/message.h"
#include "shell/cluecards.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/backgrounddialog.h"
#include "shell/ui/chooseboxdialog.h"
#include "shell/ui/newprojectdialog.h"
#include "shell/ui/shortcutsdialog.h"
#include "shell/ui/splashdialog.h"
#include "shell/ui/tipdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using framefix::FrameTest;

TEST_F(FrameTest, TipCheckBoxSwitchesTheTipsOfTheDay)
{
    CAppSettings& s = GetAppSettings();
    s.m_bShowTipOfDay = 1;
    s.m_nStartCounter = 3;
    ASSERT_TRUE(frame->ShowTipWindow(35466));
    CTipDialog* tip = frame->TipWindow();
    EXPECT_EQ(tip->GetKind(), CTipDialog::Tip);
    EXPECT_TRUE(tip->Text()->text().startsWith(QStringLiteral("Quick Help:")));
    EXPECT_FALSE(tip->Check()->isHidden());
    kxtest::MessageRecorder rec;
    // The box starts ticked because tips are on, so one click clears it.
    tip->Check()->click(); // off: the hint where to switch them on again
    EXPECT_TRUE(rec.Saw(59396));
    tip->reject();
    // The box decides the setting even when the window is dismissed with reject and not accept.
    EXPECT_EQ(s.m_bShowTipOfDay, 0);
    EXPECT_FALSE(frame->IsTipWindowOpen());

    // Ticked again before closing: no message, tips on from the next start.
    ASSERT_TRUE(frame->ShowTipWindow(35461));
    tip = frame->TipWindow();
    rec.Clear();
    // Tips are off by now, so the box opens unticked and this click ticks it.
    tip->Check()->click();
    EXPECT_TRUE(tip->Check()->isChecked());
    EXPECT_TRUE(rec.Messages().isEmpty());
    tip->accept();
    EXPECT_EQ(s.m_bShowTipOfDay, 1);
    // The counter was set to 3 above and the test does not touch it again; ticking the box and
    // closing leaves it at 8.
    EXPECT_EQ(s.m_nStartCounter, 8);
}

TEST_F(FrameTest, QuickHelpNoteLeavesTheTipSettingAlone)
{
    CAppSettings& s = GetAppSettings();
    // Off and 3 are the values to find unchanged at the end; the first test shows that a tip
    // window can change both.
    s.m_bShowTipOfDay = 0;
    s.m_nStartCounter = 3;
    ASSERT_TRUE(frame->ShowTipWindow(35495));
    CTipDialog* note = frame->TipWindow();
    EXPECT_EQ(note->GetKind(), CTipDialog::QuickHelp);
    EXPECT_TRUE(note->Check()->isHidden());
    // While a note is open no tip is shown.
    EXPECT_FALSE(frame->ShowTipWindow(35461));
    // The page goes to the recording application, so no browser starts.
    note->MoreButton()->click();
    ASSERT_EQ(app.opened.size(), 1);
    EXPECT_TRUE(app.opened[0].endsWith(QStringLiteral("help/share_dir_wop.htm"))) << app.opened[0].toStdString();
    note->accept();
    EXPECT_EQ(s.m_bShowTipOfDay, 0);
    EXPECT_EQ(s.m_nStartCounter, 3);
}

TEST_F(FrameTest, MoreOpensAWebPageOnlyForAnAddress)
{
    ASSERT_TRUE(frame->ShowTipWindow(35462));
    frame->TipWindow()->OnMore();
    ASSERT_EQ(app.opened.size(), 1);
    EXPECT_TRUE(app.opened[0].startsWith(QStringLiteral("http")));
    // Frees the one tip window, as the next ShowTipWindow would otherwise be refused.
    frame->CloseTipWindow();
    ASSERT_TRUE(frame->ShowTipWindow(35470));
    frame->TipWindow()->OnMore();
    // The recorder keeps adding, so the second page is entry 1.
    EXPECT_TRUE(app.opened[1].endsWith(QStringLiteral("help/gui.htm")));
    frame->CloseTipWindow();
}

TEST_F(FrameTest, WindowServicesOpenQuickHelpAndRepaintBoxes)
{
    CAppWindowServices real;
    // Replaces the fixture's fake services, because the path from ShowClueCard through the real
    // services to the frame is what is tested.
    CWindowServices* previous = SetWindowServices(&real);
    std::vector<qint32> flags(14, 0);
    // The flags are used in place and not copied: the checks below see the changes in this vector.
    SetClueCardFlags(flags);
    ShowClueCard(35499);
    ASSERT_TRUE(frame->IsTipWindowOpen());
    EXPECT_EQ(frame->TipWindow()->StringId(), 35499u);
    // Both notes here fit a flag index of id minus 35490: 35499 gives 9, and 35491 gives 1.
    EXPECT_EQ(flags[9], 1);
    ShowClueCard(35491); // another note is open: not shown, still pending
    // A note that could not be shown must not be marked, or it would never be shown later.
    EXPECT_EQ(flags[1], 0);
    frame->CloseTipWindow();
    // The vector is local to this test, so the clue cards must stop pointing at it.
    SetClueCardFlags({});

    MakeProject(3);
    // A false count of 7 is planted; the box has no cards, so a real refresh brings it back to 0.
    frame->BoxBar()->GetButton(2)->SetCounts(7, 0, false);
    GetWindowServices().BoxChanged(2); // the counts come from the box again
    EXPECT_EQ(frame->BoxBar()->GetButton(2)->Count(), 0);
    // `real` is about to go out of scope and must not stay installed.
    SetWindowServices(previous);
}

TEST_F(FrameTest, ChooseBoxListsTheBoxesAndDisablesReviewForThePool)
{
    {
        // Without a current project the dialog must still open, with an empty list.
        CChooseBoxDialog empty(frame.get());
        EXPECT_EQ(empty.List()->count(), 0);
    }
    // The count includes the pool, so 4 gives Pool and Box 1 to Box 3, and a row number equals the
    // box index.
    MakeProject(4);
    CChooseBoxDialog dialog(frame.get());
    ASSERT_EQ(dialog.List()->count(), 4);
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("Pool"));
    EXPECT_EQ(dialog.List()->item(3)->text(), QStringLiteral("Box 3"));
    dialog.List()->setCurrentRow(0);
    EXPECT_FALSE(dialog.ReviewButton()->isEnabled());
    CKadroDoc* listed = nullptr;
    // The lambda holds a reference to the local `listed`, so it must not be called after this
    // test.
    services.showList = [&](CKadroDoc* doc) { listed = doc; };
    dialog.OnList();
    EXPECT_EQ(listed, GetDocPool().GetCurrentProject()->GetBox(0));
    dialog.List()->setCurrentRow(2);
    EXPECT_TRUE(dialog.ReviewButton()->isEnabled());
}

TEST_F(FrameTest, BackgroundDialogTakesTheEditedPath)
{
    GetAppSettings().m_strBackgroundBitmap = QStringLiteral("/old.bmp");
    CBackgroundDialog dialog(frame.get());
    EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("/old.bmp"));
    // The scripted file choice also checks the extension the dialog asks for, then returns a path
    // as if the user had picked it.
    services.chooseFile = [](const FileRequest& r) {
        EXPECT_EQ(r.defaultExtension, QStringLiteral("bmp"));
        return QStringLiteral("/new.bmp");
    };
    dialog.OnBrowse();
    dialog.accept();
    // accept() passes on the text of the edit field, which OnBrowse has replaced by now.
    EXPECT_EQ(dialog.m_strPath, QStringLiteral("/new.bmp"));
}

TEST_F(FrameTest, SplashShowsTheVersion)
{
    CSplashDialog splash(frame.get());
    EXPECT_EQ(splash.VersionText(), QStringLiteral("Version 5.5 (Build 119)"));
    EXPECT_GE(splash.Elapsed(), 0);
}

TEST_F(FrameTest, NewProjectDialogChecksNameBoxesFolderAndOverwrite)
{
    kxtest::MessageRecorder rec;
    {
        CNewProjectDialog d(frame.get());
        EXPECT_EQ(d.FolderEdit()->text(), GetWorkingDirectory());
        EXPECT_EQ(d.BoxesEdit()->text(), QStringLiteral("3"));
        // The checks run inside accept(), so a failed one shows a message and leaves the dialog
        // open with its values. The steps below reuse the same dialog.
        d.accept(); // no name
        EXPECT_TRUE(rec.Saw(35403));
        EXPECT_NE(d.result(), QDialog::Accepted);

        d.NameEdit()->setText(QStringLiteral("Spanish"));
        d.BoxesEdit()->setText(QStringLiteral("100"));
        rec.Clear();
        // 100 boxes are too many; the single message shows that checking stops at the first
        // failure.
        d.accept(); // out of range: stays open
        EXPECT_EQ(rec.Messages().size(), 1);
        EXPECT_NE(d.result(), QDialog::Accepted);

        d.BoxesEdit()->setText(QStringLiteral("5"));
        d.FolderEdit()->clear(); // empty folder: the working directory
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // A name without an extension gets ".bsy", so "Spanish" becomes Spanish.bsy.
        EXPECT_EQ(d.m_strProjectPath, QDir(GetWorkingDirectory()).filePath(QStringLiteral("Spanish.bsy")));
        EXPECT_EQ(d.m_nBoxes, 5);
        EXPECT_FALSE(d.m_bOverwrite);
    }
    {
        // An existing project: No keeps the dialog open with the values.
        QFile f(Path(QStringLiteral("Old.BSY")));
        // An empty file is enough, since the dialog looks at whether the project exists.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        CNewProjectDialog d(frame.get());
        d.NameEdit()->setText(QStringLiteral("Old.BSY"));
        rec.Clear();
        rec.Answer(IDNO);
        d.accept();
        EXPECT_TRUE(rec.Saw(35402));
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Old.BSY"));
        // The second try on the same dialog is answered Yes, which accepts and sets m_bOverwrite
        // for the caller.
        rec.Answer(IDYES);
        d.accept();
        EXPECT_TRUE(d.m_bOverwrite);
        // The extension is recognised in capitals too: "Old.BSY" is kept and no second ".bsy" is
        // added.
        EXPECT_EQ(d.m_strProjectPath, Path(QStringLiteral("Old.BSY")));
    }
    {
        // A relative folder is made against the working directory; a nested
        // one whose parent is missing cannot be made.
        CNewProjectDialog d(frame.get());
        d.NameEdit()->setText(QStringLiteral("P"));
        d.FolderEdit()->setText(QStringLiteral("sub"));
        rec.Clear();
        // Yes to the question whether the missing folder should be made.
        rec.Answer(IDYES);
        d.accept();
        EXPECT_TRUE(rec.Saw(35400));
        EXPECT_EQ(d.m_strProjectPath, Path(QStringLiteral("sub/P.bsy")));
        EXPECT_TRUE(QDir(Path(QStringLiteral("sub"))).exists());
    }
    {
        CNewProjectDialog d(frame.get());
        d.NameEdit()->setText(QStringLiteral("P"));
        d.FolderEdit()->setText(QStringLiteral("a/b/c"));
        rec.Clear();
        rec.Answer(IDYES);
        d.accept();
        // "a/b" does not exist, so "c" cannot be made even after a Yes, and the dialog stays open.
        EXPECT_TRUE(rec.Saw(35401));
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
}

TEST_F(FrameTest, ShortcutsListsTheFixedRowsAndTheKeys)
{
    // The second argument is the key code and the third the modifier: 123 with 1 reads "Ctrl +
    // F12", and 101 with 2 reads "Shift" plus the keypad 5.
    CKeyStorage keys;
    keys.AddTail(new KeyContent(QStringLiteral("é"), 123, 1));
    keys.AddTail(new KeyContent(QStringLiteral("ß"), 101, 2));
    keys.AddTail(new KeyContent(QStringLiteral("␣"), 32, 0));
    CShortcutsDialog d(&keys, frame.get());
    QTreeWidget* fixed = d.FixedList();
    ASSERT_EQ(fixed->topLevelItemCount(), 68);
    EXPECT_EQ(fixed->topLevelItem(0)->text(0), QStringLiteral("Alt+1"));
    EXPECT_EQ(fixed->topLevelItem(22)->text(0), QStringLiteral("Alt+6"));
    EXPECT_EQ(fixed->topLevelItem(22)->text(1), QStringLiteral("Review: Skip this card"));
    EXPECT_EQ(fixed->topLevelItem(67)->text(1), QStringLiteral("Help"));
    QTreeWidget* keyList = d.KeyList();
    ASSERT_EQ(keyList->topLevelItemCount(), 3);
    EXPECT_EQ(keyList->topLevelItem(0)->text(0), QStringLiteral("Ctrl + F12"));
    EXPECT_EQ(keyList->topLevelItem(1)->text(0), QStringLiteral("Shift + Numeric keypad5"));
    // Key 32 without a modifier has no text in the list, yet it still takes a row.
    EXPECT_EQ(keyList->topLevelItem(2)->text(0), QString());

    // "Command" twice: sorted, then back in insertion order.
    d.OnHeaderClicked(0, 1);
    // The first argument picks the fixed list and the second its column 1, so the rows are now
    // ordered by command.
    EXPECT_EQ(fixed->topLevelItem(0)->text(1), QStringLiteral("Compose: Append card"));
    EXPECT_EQ(fixed->topLevelItem(67)->text(1), QStringLiteral("Window: System menu"));
    d.OnHeaderClicked(0, 1);
    EXPECT_EQ(fixed->topLevelItem(0)->text(0), QStringLiteral("Alt+1"));
    // -1 means that no column is sorted, which is the state after the second click.
    EXPECT_EQ(d.LastSorted(), -1);
    ClearObList(keys, true);

    // Without a key storage the dialog must still open, with an empty key list.
    CShortcutsDialog none(nullptr, frame.get());
    EXPECT_EQ(none.KeyList()->topLevelItemCount(), 0);
}
