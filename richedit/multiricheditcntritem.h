#pragma once
// The item of one picture in a pane's text. The document keeps one per picture
// so that walking, scaling and deleting pictures work across all panes.
#include "platform/object.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CMultiRichEditDoc;
class CRichEditPane;

class CMultiRichEditCntrItem : public CObject {
    DECLARE_DYNAMIC(CMultiRichEditCntrItem)
public:
    CMultiRichEditCntrItem(CMultiRichEditDoc* doc, CRichEditPane* pane, const QString& pictureName);

    CMultiRichEditDoc* GetDocument() const { return m_pDoc; }
    // The pane that made the item, or null for items made by a cache rebuild.
    // Null as well once that pane is gone.
    CRichEditPane* GetPane() const;
    const QString& GetPictureName() const { return m_strPicture; }
    void SetPictureName(const QString& name) { m_strPicture = name; }

    // The pane that holds the picture now, and its position there (-1: none).
    CRichEditPane* FindPane() const;
    int FindPosition(CRichEditPane** pane = nullptr) const;

    // The picture's scale in percent, and setting it (10 to 500).
    int GetScale() const;
    bool SetScale(int percent);

    bool m_bMark = false; // in use during a cache rebuild
    bool m_bLock = false; // being inserted: a cache rebuild keeps it

private:
    CMultiRichEditDoc* m_pDoc;
    QPointer<QObject> m_pView;
    QString m_strPicture;
};
