// Writes a picture of the main window with a project bar when
// KADRIX_SCREENSHOT names the file (run on a real display server).
#include "tests/shell/ui/frame_fixture.h"

#include "shell/ui/aboutdlg.h"
#include "shell/ui/backgrounddialog.h"
#include "shell/ui/backgroundwnd.h"
#include "shell/ui/chooseboxdialog.h"
#include "shell/ui/newprojectdialog.h"
#include "shell/ui/shortcutsdialog.h"
#include "shell/ui/splashdialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

using framefix::FrameTest;

// Builds a frame with a known state, lets it paint, then grabs it twice: once as a whole and once
// for the tip window alone. Without the variable the test counts as skipped, so a normal run
// writes no files.
TEST_F(FrameTest, Screenshot)
{
    const QString file = qEnvironmentVariable("KADRIX_SCREENSHOT");
    if (file.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT not set";
    GetAppSettings().m_bUseRepeat = 1;
    GetAppSettings().m_bBoxbar = 1;
    frame->Background()->LoadImage(MakeProgramPath(QStringLiteral("wolken4.bmp")));
    MakeProject(6, QStringLiteral("Spanish vocabulary.bsy"));
    // One pair of counts per box, in box order. The third argument of SetCounts turns true from
    // index 2 on, so the last box is drawn with it set although both its counts are 0.
    const int counts[][2] = {{23, 0}, {3, 0}, {12, 3}, {8, 4}, {5, 4}, {0, 0}};
    for (int i = 0; i < 6; ++i)
        frame->BoxBar()->GetButton(i)->SetCounts(counts[i][0], counts[i][1], i >= 2);
    // Neither object is deleted here: setWidget hands the editor to the sub window, and
    // addSubWindow hands that to the MDI area.
    auto* child = new QMdiSubWindow;
    auto* text = new QPlainTextEdit(QStringLiteral("la casa — the house\nel perro — the dog\nel libro — the book"));
    child->setWidget(text);
    child->setWindowTitle(QStringLiteral("Spanish.vok"));
    frame->MdiArea()->addSubWindow(child);
    child->resize(420, 260);
    child->move(30, 30);
    frame->resize(1000, 680);
    frame->show();
    child->show();
    // Runs the event loop so that layout and paint events are handled before the grab.
    QTest::qWait(600);
    ASSERT_TRUE(frame->grab().save(file));
    // The tip window beside it.
    ASSERT_TRUE(frame->ShowTipWindow(35478));
    QTest::qWait(300);
    QString tipFile = file;
    // The variable has to name a .png file, since this step gives the tip picture its own name:
    // shot.png becomes shot-tip.png.
    tipFile.replace(QStringLiteral(".png"), QStringLiteral("-tip.png"));
    ASSERT_TRUE(frame->TipWindow()->grab().save(tipFile));
    frame->CloseTipWindow();
}

// Pictures of the small dialogs beside the main window's picture.
TEST_F(FrameTest, DialogScreenshots)
{
    const QString file = qEnvironmentVariable("KADRIX_SCREENSHOT");
    if (file.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT not set";
    // Just the folder of the named file is used here, so /tmp/main.png leads to /tmp/about.png and
    // so on.
    const QString dir = QFileInfo(file).absolutePath();
    MakeProject(6, QStringLiteral("Spanish vocabulary.bsy"));
    frame->show();
    // Uses show() and not exec(), which would block until someone closed the dialog. EXPECT_TRUE
    // lets the other dialogs still be taken when one save fails, and the streamed name tells which
    // one it was.
    const auto shoot = [&](QWidget* dialog, const char* name) {
        dialog->show();
        QTest::qWait(300);
        EXPECT_TRUE(dialog->grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"))) << name;
        dialog->hide();
    };
    // The dialogs live on the stack and are destroyed when the test body ends, while the fixture's
    // frame still exists.
    CNewProjectDialog newProject(frame.get());
    shoot(&newProject, "new-project");
    CShortcutsDialog shortcuts(nullptr, frame.get());
    shoot(&shortcuts, "shortcuts");
    CChooseBoxDialog chooseBox(frame.get());
    shoot(&chooseBox, "choose-box");
    CBackgroundDialog background(frame.get());
    shoot(&background, "background-image");
    CSplashDialog splash(frame.get());
    shoot(&splash, "splash");
    CAboutDlg about(frame.get());
    shoot(&about, "about");
}
