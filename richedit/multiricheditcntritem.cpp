#include "richedit/multiricheditcntritem.h"

#include "richedit/multiricheditdoc.h"
#include "richedit/multiricheditview.h"

IMPLEMENT_DYNAMIC(CMultiRichEditCntrItem, CObject)

CMultiRichEditCntrItem::CMultiRichEditCntrItem(CMultiRichEditDoc* doc, CMultiRichEditView* pane,
                                               const QString& pictureName)
    : m_pDoc(doc), m_pView(pane), m_strPicture(pictureName)
{
}

CMultiRichEditView* CMultiRichEditCntrItem::GetPane() const
{
    return qobject_cast<CMultiRichEditView*>(m_pView.data());
}

CMultiRichEditView* CMultiRichEditCntrItem::FindPane() const
{
    return m_pDoc ? m_pDoc->FindViewOfItem(this) : nullptr;
}

int CMultiRichEditCntrItem::FindPosition(CMultiRichEditView** pane) const
{
    CMultiRichEditView* p = FindPane();
    if (pane)
        *pane = p;
    if (!p)
        return -1;
    for (int pos : p->PicturePositions())
        if (p->PictureName(pos) == m_strPicture)
            return pos;
    return -1;
}

int CMultiRichEditCntrItem::GetScale() const
{
    CMultiRichEditView* p = nullptr;
    const int pos = FindPosition(&p);
    return p ? p->PictureScale(pos) : 100;
}

bool CMultiRichEditCntrItem::SetScale(int percent)
{
    CMultiRichEditView* p = nullptr;
    const int pos = FindPosition(&p);
    return p && p->SetPictureScale(pos, percent);
}
