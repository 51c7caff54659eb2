#include "shell/ui/frameapplication.h"

#include "cards/box.h"
#include "cards/docpool.h"
#include "shell/appsettings.h"
#include "shell/ui/mainframe.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

CFrameApplication* s_app = nullptr;

void addRecentProject(const QString& path)
{
    QStringList& mru = GetAppSettings().m_MRUBoxes;
    while (mru.size() < 4)
        mru.append(QString());
    const qsizetype i = mru.indexOf(path);
    mru.removeAt(i >= 0 ? i : 3);
    mru.insert(0, path);
}

} // namespace

CFrameApplication& GetFrameApplication()
{
    static CFrameApplication defaults;
    return s_app ? *s_app : defaults;
}

void SetFrameApplication(CFrameApplication* app) { s_app = app; }

void CFrameApplication::OpenProject(const QString& path)
{
    if (!CloseProject(false, true))
        return;
    auto* project = new CBox;
    GetDocPool().SetCurrentProject(project);
    GetAppSettings().m_pCurrentProject = project;
    GetAppSettings().m_strBoxname = path;
    project->Open(path);
    addRecentProject(path);
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->RefreshProjectBar();
}

bool CFrameApplication::CloseProject(bool keepName, bool ask)
{
    CBox* project = GetDocPool().GetCurrentProject();
    if (project && ask && !project->SaveModified())
        return false;
    if (project) {
        GetDocPool().SetCurrentProject(nullptr);
        GetAppSettings().m_pCurrentProject = nullptr;
        project->ReleaseUnreferencedBoxes();
        delete project;
    }
    if (!keepName)
        GetAppSettings().m_strBoxname.clear();
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->RefreshProjectBar();
    GetDocPool().CloseAllBoxes();
    return true;
}

void CFrameApplication::OpenWithShell(QWidget* owner, const QString& target)
{
    const QUrl url = target.startsWith(QStringLiteral("http")) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}
