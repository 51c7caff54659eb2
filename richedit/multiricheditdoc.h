#pragma once
// The document shown in several rich-text panes at once. It answers every
// document-wide question (modified? delete contents, serialize) by asking all
// of its panes, in view order.
#include "platform/document.h"

#include <QList>

class CRichEditPane;
class CMultiRichEditCntrItem;

class CMultiRichEditDoc : public CDocument {
    DECLARE_DYNAMIC(CMultiRichEditDoc)
public:
    CMultiRichEditDoc();
    ~CMultiRichEditDoc() override;

    // Every pane serializes itself, in view order.
    void Serialize(CArchive& ar) override;
    void SetTitle(const QString& title) override;
    void SetPathName(const QString& path, bool addToRecent = true) override;
    // True as soon as one pane is modified; false with no pane.
    bool IsModified() override;
    // Sets the flag of every pane.
    void SetModifiedFlag(bool modified = true) override;
    // Drops the pictures' items, then empties every pane and clears its flag.
    void DeleteContents() override;
    void PreCloseFrame(CFrameWnd* frame) override;
    // Embedded pictures never mark the document modified: only the panes and
    // the card documents' own flags count.
    virtual void UpdateModifiedFlag() {}

    // The panes among the document's views, in view order.
    QList<CRichEditPane*> Panes() const;

    // Items of the pictures in the panes. Walking them starts here: a stale
    // cache is rebuilt first.
    const QList<CMultiRichEditCntrItem*>& GetItems();
    // A new item for a picture of `pane` (null: none remembered), owned by the document.
    virtual CMultiRichEditCntrItem* CreateClientItem(CRichEditPane* pane, int position);
    virtual CMultiRichEditCntrItem* CreateClientItem(int position) { return CreateClientItem(nullptr, position); }
    // A new item for the picture of that name, remembering `pane` (or none).
    CMultiRichEditCntrItem* AddItem(CRichEditPane* pane, const QString& pictureName);
    // The item of the picture of that name, or null.
    CMultiRichEditCntrItem* LookupItem(const QString& pictureName) const;
    // The pane that holds the item's picture, or null.
    CRichEditPane* FindViewOfItem(const CMultiRichEditCntrItem* item) const;
    // Deletes one item (it leaves the list).
    void RemoveItem(CMultiRichEditCntrItem* item);
    void MarkObjectCacheStale() { m_bUpdateObjectCache = true; }
    bool IsObjectCacheStale() const { return m_bUpdateObjectCache; }
    void UpdateObjectCache();

    // Panes stream RTF while set (the default), plain text while cleared.
    bool m_bRTF = true;
    bool m_bUpdateObjectCache = false;

protected:
    QList<CMultiRichEditCntrItem*> m_items;
};
