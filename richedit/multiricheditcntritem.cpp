/*
 * Ties a picture to the text by its name alone. Each query searches the document's panes afresh,
 * so no position is stored that editing could make wrong.
 */
#include "richedit/multiricheditcntritem.h"

#include "richedit/multiricheditdoc.h"
#include "richedit/richeditpane.h"

IMPLEMENT_DYNAMIC(CMultiRichEditCntrItem, CObject)

CMultiRichEditCntrItem::CMultiRichEditCntrItem(CMultiRichEditDoc* doc, CRichEditPane* pane,
                                               const QString& pictureName)
    : m_pDoc(doc), m_pView(pane ? pane->PaneObject() : nullptr), m_strPicture(pictureName)
{
}

CRichEditPane* CMultiRichEditCntrItem::GetPane() const
{
    return dynamic_cast<CRichEditPane*>(m_pView.data());
}

CRichEditPane* CMultiRichEditCntrItem::FindPane() const
{
    return m_pDoc ? m_pDoc->FindViewOfItem(this) : nullptr;
}

int CMultiRichEditCntrItem::FindPosition(CRichEditPane** pane) const
{
    CRichEditPane* p = FindPane();
    if (pane)
        *pane = p;
    if (!p)
        return -1;
    // If the name occurs twice in the pane, the first position counts.
    for (int pos : p->PicturePositions())
        if (p->PictureName(pos) == m_strPicture)
            return pos;
    return -1;
}

int CMultiRichEditCntrItem::GetScale() const
{
    CRichEditPane* p = nullptr;
    const int pos = FindPosition(&p);
    // FindPane returns a pane only if it holds the name, so `pos` is valid whenever `p` is set.
    return p ? p->PictureScale(pos) : 100;
}

bool CMultiRichEditCntrItem::SetScale(int percent)
{
    CRichEditPane* p = nullptr;
    const int pos = FindPosition(&p);
    return p && p->SetPictureScale(pos, percent);
}
