#pragma once
// A document: the data behind one or more views. It keeps a title, a path, a
// modified flag and its views; it opens and saves itself through an archive over
// a disk file (safe save through a temporary file), and asks the user about
// unsaved changes before its last frame closes.
#include "platform/commands.h"
#include "platform/platformids.h"

#include <QList>
#include <QString>

class CArchive;
class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Sets the path and makes its file name the title.
    virtual void SetPathName(const QString& path, bool addToRecent = true);

    virtual bool IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Views, in the order they were added.
    void AddView(CView* view);
    void RemoveView(CView* view);
    const QList<CView*>& GetViews() const { return m_views; }
    // Tells every view but `sender` that the document changed.
    void UpdateAllViews(CView* sender, quintptr hint = 0, CObject* hintObject = nullptr);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Asks "Save changes to <title>?" when the document is modified: Yes saves
    // (false when that fails), No discards, Cancel gives false.
    virtual bool SaveModified();
    // Whether `frame` may close: true when another frame still shows the
    // document, otherwise SaveModified.
    virtual bool CanCloseFrame(CFrameWnd* frame);
    // File Close: the save question, then the document closes with every
    // window that shows it.
    virtual void OnFileClose();
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Runs before the document's frame `frame` is destroyed.
    virtual void PreCloseFrame(CFrameWnd* frame) {}

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Closes every frame that shows the document, then deletes it when it is
    // auto-deleted.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    void Serialize(CArchive& ar) override {}

    // Saves under `path` (empty: ask for one through the window services). With `replace` the document takes
    // the new path. False when the user cancelled or the save failed.
    virtual bool DoSave(const QString& path, bool replace = true);
    // Saves under the current path, or asks for one when there is none or the
    // file is read-only.
    virtual bool DoFileSave();

    // Shows the message for a failed open or save.
    virtual void ReportSaveLoadException(const QString& path, const CException* e, bool saving, unsigned defaultId);

    bool m_bAutoDelete = true;

protected:
    friend class CDocTemplate;
    CDocTemplate* m_pDocTemplate = nullptr;
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    QList<CView*> m_views;
};

// Framework message ids.
