/*
 * A test derived from FrameTest gets a working CMainFrame whose outside calls are caught by
 * recorders and fakes. SetUp points the working directory at a temporary folder and registers the
 * recording application before it creates the frame; TearDown undoes this in the opposite sense,
 * project and frame first. The working directory, the document pool and the settings are shared by
 * the whole process, so whatever a test changes there beyond the five saved settings is its own to
 * restore.
 */
#pragma once
// A real main frame over a project whose boxes are made in a folder of their
// own; the frame's dialogs and the application's calls are scripted.
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "shell/ui/boxbar.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace framefix {

// The application as the tests see it: what it was asked to open.
class RecordingApplication : public CFrameApplication {
public:
    void OpenWithShell(QWidget*, const QString& target) override { opened.append(target); }
    void ShowHelp(unsigned id) override { helpIds.append(id); }
    QStringList opened;
    QList<unsigned> helpIds;
};

// Replaces the pool-to-box dialog by a scripted answer, so no modal window blocks the test.
class TestFrame : public CMainFrame {
public:
    bool RunPoolToBoxDialog(int& count) override
    {
        ++poolDialogs;
        // Sampled while the dialog would be open, since the button's look may have changed back
        // when the command returns. Without a button 0 the result is false.
        pressedDuringDialog = BoxBar()->GetButton(0) && BoxBar()->GetButton(0)->PressedLook();
        // A negative answer stands for Cancel and leaves `count` untouched; 0 or more is handed
        // back as the count.
        if (poolAnswer < 0)
            return false;
        count = poolAnswer;
        return true;
    }
    int poolAnswer = -1;
    int poolDialogs = 0;
    bool pressedDuringDialog = false;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>(kxtest::TempDir() + QStringLiteral("/frame-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        m_oldWork = GetWorkingDirectory();
        SetWorkingDirectory(m_dir->path());
        SetFrameApplication(&app);
        // The order matters: TearDown puts the values back by index, so a new entry needs its
        // place there and a larger m_saved.
        m_saved = {GetAppSettings().m_bUseRepeat, GetAppSettings().m_bBoxbar, GetAppSettings().m_bShowTipOfDay,
                   GetAppSettings().m_nStartCounter, GetAppSettings().m_nTipNo};
        frame = std::make_unique<TestFrame>();
        frame->resize(900, 700);
    }

    void TearDown() override
    {
        // The project goes while the frame still lives, then the frame, then the documents its
        // windows may show. The application pointer is cleared last of these, as the frame may use
        // it until it is gone.
        CloseProject();
        frame.reset();
        GetDocPool().DeleteAllDocuments();
        SetFrameApplication(nullptr);
        SetWorkingDirectory(m_oldWork);
        CAppSettings& s = GetAppSettings();
        s.m_bUseRepeat = m_saved[0];
        s.m_bBoxbar = m_saved[1];
        s.m_bShowTipOfDay = m_saved[2];
        s.m_nStartCounter = m_saved[3];
        s.m_nTipNo = m_saved[4];
    }

    QString Path(const QString& name) const { return m_dir->path() + u'/' + name; }

    // A new project of `boxes` boxes (the pool included), made current and shown.
    CBox* MakeProject(int boxes, const QString& name = QStringLiteral("French.words.bsy"))
    {
        // Allocated with new because it outlives this call; CloseProject() deletes it unless the
        // frame's close sequence has already closed it.
        auto* project = new CBox;
        project->SetPath(Path(name));
        // Counts from 0 with the pool included: 3 boxes give p.b0, p.b1 and p.b2, with p.b0 as the
        // pool.
        for (int i = 0; i < boxes; ++i)
            project->AddBox(Path(QStringLiteral("p.b%1").arg(i)));
        GetDocPool().SetCurrentProject(project);
        // The bar has to be told about the new project, or its buttons would not match the boxes.
        frame->RefreshProjectBar();
        return project;
    }

    void CloseProject()
    {
        // With no current project this does nothing, so a test may close the project itself before
        // TearDown.
        if (CBox* p = GetDocPool().GetCurrentProject()) {
            // The pool lets go of the project before the delete, so it does not hold a dangling
            // pointer. The changes are dropped unsaved.
            GetDocPool().SetCurrentProject(nullptr);
            p->SetModifiedFlag(false);
            delete p;
        }
    }

    kxtest::FakeWindowServices services;
    RecordingApplication app;
    std::unique_ptr<TestFrame> frame;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldWork;
    std::array<int, 5> m_saved{};
};

} // namespace framefix
