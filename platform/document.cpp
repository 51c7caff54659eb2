/*
 * Runs a document's life from new or open through save to close, and keeps the links to its views
 * and template consistent. Loading and saving both go through Serialize on an archive, and
 * failures are reported here and returned as false. Closing first asks about unsaved changes, then
 * detaches the views, destroys the frames and finally may delete the document itself.
 */
#include "platform/document.h"

#include "platform/archive.h"
#include "platform/doctemplate.h"
#include "platform/frame.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/platformids.h"
#include "platform/safesave.h"
#include "platform/strings.h"
#include "platform/view.h"
#include "platform/windowservices.h"

#include <QFileInfo>
#include <QSet>

IMPLEMENT_DYNAMIC(CDocument, CObject)

CDocument::~CDocument()
{
    // The views are not owned: they lose their pointer here but are not deleted.
    for (CView* v : std::as_const(m_views))
        v->m_pDocument = nullptr;
    m_views.clear();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    for (CFrameWnd* f : FramesOfDocument(this))
        f->SetFrameTitle(title);
}

void CDocument::SetPathName(const QString& path, bool addToRecent)
{
    m_strPathName = path;
    // The title is the file name without its folder, so "docs/a.txt" shows as "a.txt".
    SetTitle(QFileInfo(path).fileName());
}

void CDocument::AddView(CView* view)
{
    if (!view || m_views.contains(view))
        return;
    // A view belongs to one document at a time, so it leaves the old one's list before joining
    // this one.
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.append(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    if (m_views.removeOne(view))
        view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, quintptr hint, CObject* hintObject)
{
    // A view may add or remove views while it updates: walk a copy and skip
    // views that have left in the meantime.
    const QList<CView*> views = m_views;
    for (CView* v : views)
        if (v != sender && m_views.contains(v))
            v->OnUpdate(sender, hint, hintObject);
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
    if (name.isEmpty())
        name = LoadString(IDS_UNTITLED);
    switch (AfxMessageBox(IDS_ASK_TO_SAVE, MB_YESNOCANCEL | MB_ICONEXCLAMATION, {name})) {
    case IDCANCEL: return false;
    // A failed save or a cancelled path prompt returns false as well, which keeps the document
    // open. Answering no falls to the default and lets the changes go.
    case IDYES: return DoFileSave();
    default: return true;
    }
}

bool CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // While a view in another frame still shows the document, closing this frame loses nothing, so
    // no question is asked.
    for (CView* v : std::as_const(m_views)) {
        CFrameWnd* f = v->GetParentFrame();
        if (f && f != frame)
            return true;
    }
    return SaveModified();
}

void CDocument::OnFileClose()
{
    // The question comes before any teardown, so cancelling leaves the frames and views as they
    // were.
    if (!SaveModified())
        return;
    for (CFrameWnd* f : FramesOfDocument(this))
        PreCloseFrame(f);
    // This may delete the document, so no member may be used after it, here or in OnCmdMsg.
    OnCloseDocument();
}

bool CDocument::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    if (id != ID_FILE_CLOSE)
        return CCmdTarget::OnCmdMsg(id, ui);
    if (ui)
        ui->Enable(true);
    else
        OnFileClose();
    return true;
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    CDiskFile file;
    CFileException fe;
    // The file is opened before the contents are deleted, so one that cannot be opened leaves the
    // present document intact.
    if (!file.Open(path, CFile::modeRead, &fe)) {
        ReportSaveLoadException(path, &fe, false, IDS_FAILED_TO_OPEN);
        return false;
    }
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        // Serialize may have stopped halfway, so the partly loaded contents are dropped. The
        // earlier contents are already gone by then.
        DeleteContents();
        ReportSaveLoadException(path, &e, false, IDS_FAILED_TO_OPEN);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    const bool saved = SaveFileSafely(
        path,
        [&](CFile& file) {
            CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
            ar.m_strFileName = path;
            Serialize(ar);
            ar.Close();
        },
        [&](const CException& e) { ReportSaveLoadException(path, &e, true, IDS_FAILED_TO_SAVE); });
    // After a failed save the flag stays as it was, so SaveModified will ask again.
    if (saved)
        SetModifiedFlag(false);
    return saved;
}

void CDocument::OnCloseDocument()
{
    // Collected while the views are still attached, since the loop below cuts those links before
    // the frames are destroyed.
    const QList<CFrameWnd*> frames = FramesOfDocument(this);
    // The views leave the document first, so nothing they do while they go
    // reaches a document that is being closed.
    for (CView* v : std::as_const(m_views))
        v->m_pDocument = nullptr;
    m_views.clear();
    for (CFrameWnd* f : frames) {
        if (f->IsClosingByDocument())
            continue; // the frame is inside its own close and goes by itself
        f->DestroyFrame();
    }
    DeleteContents();
    // Callers must treat the pointer as dead from here on unless they know m_bAutoDelete is off.
    if (m_bAutoDelete)
        delete this;
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        target = GetWindowServices().PromptSavePath(this);
        if (target.isEmpty())
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    // With replace false the file is written but the document keeps its own path and title.
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    // A file that has vanished or become read-only is treated like a document never saved: the
    // empty path makes DoSave prompt for a new one.
    if (m_strPathName.isEmpty() || !info.exists() || !info.isWritable())
        return DoSave(QString());
    return DoSave(m_strPathName);
}

void CDocument::ReportSaveLoadException(const QString& path, const CException* e, bool saving, unsigned defaultId)
{
    // A user exception has already been shown, so a second box is avoided. A null e fails the cast
    // and gets the general message.
    if (dynamic_cast<const CUserException*>(e))
        return;
    AfxMessageBox(defaultId, MB_OK | MB_ICONEXCLAMATION, {path});
}
