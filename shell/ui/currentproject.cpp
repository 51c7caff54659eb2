/*
 * Replaces and closes the one current project, which both the settings record and the document
 * pool point to. Opening or making a project first closes the present one with the save question,
 * and a refusal ends the call with nothing changed. The project bar is reached through a plain
 * pointer that is not owned here.
 */
#include "shell/ui/currentproject.h"

#include "cards/box.h"
#include "cards/docpool.h"
#include "shell/appsettings.h"
#include "shell/apprules.h"
#include "shell/ui/mainframelink.h"

#include <QFileInfo>

namespace {

CMainFrameLink*& ProjectFrame()
{
    static CMainFrameLink* frame = nullptr;
    return frame;
}

void RefreshBar()
{
    if (CMainFrameLink* frame = ProjectFrame())
        frame->RefreshProjectBar();
}

// Both records are written together here, so that they cannot name different projects.
void MakeCurrent(CBox* project)
{
    GetAppSettings().m_pCurrentProject = project;
    GetDocPool().SetCurrentProject(project);
}

} // namespace

void SetProjectFrame(CMainFrameLink* frame)
{
    ProjectFrame() = frame;
}

CMainFrameLink* GetProjectFrame()
{
    return ProjectFrame();
}

CBox* GetCurrentProject()
{
    return GetDocPool().GetCurrentProject();
}

bool CloseProject(bool keepName, bool ask)
{
    CAppSettings& s = GetAppSettings();
    CBox* project = GetCurrentProject();
    // The question comes before any change, so a refusal leaves project, name and boxes as they
    // were.
    if (project && ask && !project->SaveModified())
        return false;
    if (project) {
        // Both records let go of the project before it is deleted; otherwise they would point to
        // freed memory.
        MakeCurrent(nullptr);
        project->ReleaseUnreferencedBoxes();
        delete project;
    }
    if (!keepName)
        s.m_strBoxname.clear();
    RefreshBar();
    GetDocPool().CloseAllBoxes();
    return true;
}

void OpenProject(const QString& path)
{
    if (GetCurrentProject() && !CloseProject(false, true))
        return;
    // The project's boxes are found relative to its own path: it must not
    // depend on the current directory of the moment.
    const QString absolute = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    CAppSettings& s = GetAppSettings();
    auto* project = new CBox;
    // The project is already current while its file is read, so code reached from Open finds it
    // through GetCurrentProject.
    MakeCurrent(project);
    s.m_strBoxname = absolute;
    project->Open(absolute);
    AddRecentProject(s.m_MRUBoxes, absolute);
    RefreshBar();
}

bool NewProject()
{
    if (GetCurrentProject() && !CloseProject(false, true))
        return false;
    MakeCurrent(new CBox);
    return true;
}

bool ProjectMayBeWritten(CBox* project)
{
    return project && (!project->ReadFailed() || project->IsModified());
}
