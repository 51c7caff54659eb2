// Save layout and Load layout: the window arrangement in "WinLay.dat" of the
// working directory.
#include "shell/ui/kadroapp.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/platformids.h"
#include "platform/safesave.h"
#include "platform/ui/mdichild.h"
#include "shell/loaderrors.h"
#include "shell/paths.h"
#include "shell/shellids.h"
#include "shell/ui/currentproject.h"
#include "shell/ui/mainframelink.h"
#include "shell/winlayoutfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>

namespace {

QString LayoutPath()
{
    return MakeWorkPath(kLayoutFileName);
}

// The child windows from the active one on, then from the most recently active back.
QList<QMdiSubWindow*> WindowsFromActive(QMdiArea* area)
{
    QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Qt lists the oldest activation first, hence the reversal. With the history A, B, C and B
    // active, the list becomes C, B, A and then B, C, A; taking B out before it is prepended keeps
    // it from being listed twice.
    std::reverse(order.begin(), order.end());
    if (QMdiSubWindow* active = area->activeSubWindow()) {
        order.removeAll(active);
        order.prepend(active);
    }
    return order;
}

// The whole file, or nothing after the failure was reported.
std::optional<LayoutFile> ReadLayoutFile(const QString& path)
{
    try {
        const QFileInfo info(path);
        // A directory of that name counts as not found too.
        if (!info.isFile())
            AfxThrowFileException(CFileException::fileNotFound, -1, path);
        // Tested before the content is read into memory; a file of exactly the maximum size still
        // passes.
        if (info.size() > kMaxLayoutFileSize)
            AfxThrowArchiveException(CArchiveException::badIndex, path);
        CMemFile file(ReadWholeFile(path));
        CArchive ar(&file, CArchive::load, 4096);
        // ReadLayout passes this name on in the exceptions it throws.
        ar.m_strFileName = path;
        return ReadLayout(ar);
    } catch (const CFileException& e) {
        if (e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath)
            AfxMessageBox(IDS_FAILED_TO_OPEN, MB_OK | MB_ICONEXCLAMATION, {QDir::toNativeSeparators(path)});
        else
            ReportLoadException(path, e);
    } catch (const std::exception& e) {
        ReportLoadException(path, e);
    }
    return std::nullopt;
}

} // namespace

// Collects the whole arrangement in memory, then writes it through SaveFileSafely, which gets one
// callback for the content and one for reporting a failure. Without a main frame nothing is
// written.
bool CKadroApp::SaveLayout()
{
    if (!m_pFrame)
        return false;
    LayoutFile layout;
    layout.main = m_pFrame->GetPlacement();
    if (CBox* project = GetCurrentProject()) {
        layout.hasProject = true;
        // The box name in the settings comes first; the project's own path serves only when that
        // is empty.
        layout.project = m_settings.m_strBoxname.isEmpty() ? project->GetPath() : m_settings.m_strBoxname;
    }
    if (QMdiArea* area = MdiArea()) {
        for (QMdiSubWindow* sub : WindowsFromActive(area)) {
            if (sub->isHidden())
                continue;
            auto* child = dynamic_cast<CLayoutChild*>(sub);
            auto* frame = dynamic_cast<CMDIChildWnd*>(sub);
            auto* doc = frame ? DynamicDowncast<CKadroDoc>(frame->GetActiveDocument()) : nullptr;
            // Leaves out windows that have no part in the layout, such as a slideshow, and those
            // whose active document is not a CKadroDoc.
            if (!child || !doc)
                continue;
            LayoutEntry entry;
            entry.path = doc->GetPathName();
            entry.docType = doc->IsDeck() ? 0 : 1;
            // Path and type come from the document, the rest from the window. The kind it stores
            // also decides how many sizes WriteLayout puts into the file.
            child->StoreLayout(entry);
            layout.entries.push_back(entry);
        }
    }
    const QString path = LayoutPath();
    return SaveFileSafely(
        path,
        [&](CFile& file) {
            CArchive ar(&file, CArchive::store, 4096);
            ar.m_strFileName = path;
            WriteLayout(ar, layout);
            // Closed inside the callback, so the archive has finished with the file before
            // SaveFileSafely goes on.
            ar.Close();
        },
        [&](const CException& e) { ReportLoadException(path, e); });
}

bool CKadroApp::LoadLayout()
{
    if (!m_pFrame)
        return false;
    // The whole file is read first: a damaged one changes nothing.
    const std::optional<LayoutFile> layout = ReadLayoutFile(LayoutPath());
    if (!layout)
        return false;

    CCommandRouter& router = CCommandRouter::Instance();
    router.Execute(ID_APP_SAVE_ALL);
    router.Execute(ID_WINDOW_CLOSE_ALL);
    // Tested before anything from the layout is applied: after a refusal the layout's placement
    // and project are not used, though documents may have been saved and other windows closed by
    // then.
    if (OpenChildCount() > 0)
        return false; // a window refused to close
    m_pFrame->SetPlacement(layout->main);

    // A layout without a project leaves the current one open. Otherwise the current project is
    // saved if it is modified and may be written; a failed save ends the load before CloseProject,
    // so the unsaved changes are not dropped.
    if (layout->hasProject) {
        if (CBox* project = GetCurrentProject()) {
            if (ProjectMayBeWritten(project) && project->IsModified() && !project->Save())
                return false;
            CloseProject(false, false);
        }
        OpenProject(layout->project);
    }

    CDocPool& pool = GetDocPool();
    for (const LayoutEntry& entry : layout->entries) {
        if (!IsUsableLayoutEntry(entry))
            continue;
        // ReadLayout lets only the three known kinds through, so the last branch stands for review
        // alone.
        const auto kind = AppTemplate(entry.kind == LayoutCompose ? TemplateCompose
                                      : entry.kind == LayoutList  ? TemplateList
                                                                  : TemplateReview);
        if (!GetTemplate(kind))
            continue;
        CKadroDoc* doc = nullptr;
        // A document that fails to open costs only its own window; the loop goes on with the next
        // entry.
        try {
            doc = pool.OpenDocument(entry.path, QString(), QString(),
                                    entry.IsBox() ? RUNTIME_CLASS(CBoxDoc) : RUNTIME_CLASS(CVokDoc), true);
        } catch (const CException&) {
            continue; // reported by the pool
        }
        CMDIChildWnd* frame = ShowInNewWindow(kind, doc);
        // The cast of a null frame gives null as well, so sizes and placement are applied only to
        // a window that exists.
        if (auto* child = dynamic_cast<CLayoutChild*>(frame))
            child->ApplyLayout(entry);
    }
    // True means that the file was read and its entries were gone through; skipped entries do not
    // change the result.
    return true;
}
