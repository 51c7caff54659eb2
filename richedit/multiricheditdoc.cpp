/*
 * Joins several rich edit panes into one document and keeps items for the pictures in them,
 * matched by name. Text and modified state stay in the panes, and the document loops over its
 * views to reach them. GetItems rebuilds the item list first when m_bUpdateObjectCache is set. The
 * document owns the items and deletes them.
 */
#include "richedit/multiricheditdoc.h"

#include "platform/archive.h"
#include "platform/view.h"
#include "richedit/multiricheditcntritem.h"
#include "richedit/richeditpane.h"

#include <QTextDocument>

IMPLEMENT_DYNAMIC(CMultiRichEditDoc, CDocument)

CMultiRichEditDoc::CMultiRichEditDoc() = default;

CMultiRichEditDoc::~CMultiRichEditDoc()
{
    qDeleteAll(m_items);
    m_items.clear();
}

QList<CRichEditPane*> CMultiRichEditDoc::Panes() const
{
    QList<CRichEditPane*> panes;
    for (CView* v : GetViews())
        if (auto* p = dynamic_cast<CRichEditPane*>(v))
            panes << p;
    return panes;
}

void CMultiRichEditDoc::Serialize(CArchive& ar)
{
    // The panes follow each other in view order with nothing between them, so reading needs the
    // same panes in the same order as writing.
    for (CRichEditPane* p : Panes())
        p->Serialize(ar);
}

void CMultiRichEditDoc::SetTitle(const QString& title)
{
    // The panes need no host names: the title is all there is to set.
    CDocument::SetTitle(title);
}

void CMultiRichEditDoc::SetPathName(const QString& path, bool addToRecent)
{
    CDocument::SetPathName(path, addToRecent);
}

bool CMultiRichEditDoc::IsModified()
{
    for (CRichEditPane* p : Panes())
        if (p->PaneText()->isModified())
            return true;
    return false;
}

void CMultiRichEditDoc::SetModifiedFlag(bool modified)
{
    for (CRichEditPane* p : Panes())
        p->PaneText()->setModified(modified);
}

void CMultiRichEditDoc::DeleteContents()
{
    qDeleteAll(m_items);
    m_items.clear();
    for (CRichEditPane* p : Panes()) {
        p->DeleteContents();
        // Cleared after the deletion, which may itself mark the text as modified.
        p->PaneText()->setModified(false);
    }
}

void CMultiRichEditDoc::PreCloseFrame(CFrameWnd* frame)
{
    // Pictures are never active in place, so there is nothing to deactivate or
    // save: the items only go with the document.
    CDocument::PreCloseFrame(frame);
}

const QList<CMultiRichEditCntrItem*>& CMultiRichEditDoc::GetItems()
{
    if (m_bUpdateObjectCache)
        UpdateObjectCache();
    return m_items;
}

CMultiRichEditCntrItem* CMultiRichEditDoc::CreateClientItem(CRichEditPane* pane, int position)
{
    QString name;
    if (pane)
        name = pane->PictureName(position);
    return AddItem(pane, name);
}

CMultiRichEditCntrItem* CMultiRichEditDoc::AddItem(CRichEditPane* pane, const QString& pictureName)
{
    auto* item = new CMultiRichEditCntrItem(this, pane, pictureName);
    m_items.append(item);
    return item;
}

CMultiRichEditCntrItem* CMultiRichEditDoc::LookupItem(const QString& pictureName) const
{
    // Items may have no name, and an empty one would match the first of these.
    if (pictureName.isEmpty())
        return nullptr;
    for (CMultiRichEditCntrItem* item : m_items)
        if (item->GetPictureName() == pictureName)
            return item;
    return nullptr;
}

CRichEditPane* CMultiRichEditDoc::FindViewOfItem(const CMultiRichEditCntrItem* item) const
{
    if (!item || item->GetPictureName().isEmpty())
        return nullptr;
    for (CRichEditPane* p : Panes())
        for (int pos : p->PicturePositions())
            if (p->PictureName(pos) == item->GetPictureName())
                return p;
    return nullptr;
}

void CMultiRichEditDoc::RemoveItem(CMultiRichEditCntrItem* item)
{
    // An item that is not in the list is not deleted, so only items the document owns are freed.
    if (m_items.removeOne(item))
        delete item;
}

void CMultiRichEditDoc::UpdateObjectCache()
{
    // Items without a name start as marked: the search by name below cannot find them, and they
    // would be swept out.
    for (CMultiRichEditCntrItem* item : std::as_const(m_items))
        item->m_bMark = item->GetPictureName().isEmpty();
    for (CRichEditPane* p : Panes()) {
        for (int pos : p->PicturePositions()) {
            const QString name = p->PictureName(pos);
            CMultiRichEditCntrItem* item = LookupItem(name);
            // Names seen before reuse their item: pictures a, b, a give two items, even across
            // panes.
            if (!item) {
                item = new CMultiRichEditCntrItem(this, nullptr, name);
                m_items.append(item);
            }
            item->m_bMark = true;
        }
    }
    // Runs backwards so that removing an entry does not shift those still to be checked. Locked
    // items stay although their picture is not yet in a pane.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        CMultiRichEditCntrItem* item = m_items[i];
        if (!item->m_bMark && !item->m_bLock) {
            m_items.removeAt(i);
            delete item;
        }
    }
    m_bUpdateObjectCache = false;
}
