/*
 * Keeps a read-only text pane that the program fills by appending. AppendSide writes at m_nEndPos
 * and moves it behind the new text, so calls in sequence build up the content. ClearWithCallbacks
 * empties the pane, resets that position and then lets the registered callbacks write again, while
 * ClearText leaves it empty. The default format made in the constructor serves text that comes
 * without its own.
 */
#include "richedit/ui/messageview.h"

#include "platform/archive.h"
#include "platform/charformatbridge.h"
#include "platform/doctemplate.h"
#include "richedit/multiricheditdoc.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

IMPLEMENT_DYNAMIC(CMessageView, CMultiRichEditView)

CMessageView::CMessageView(QWidget* parent) : CMultiRichEditView(parent)
{
    setReadOnly(true);
    CreateDefaultFormat();
}

CMessageView::~CMessageView()
{
    // Frees the callback records but leaves the text alone, as the document goes away with the
    // pane.
    RemoveCallbacks(false);
}

void CMessageView::CreateDefaultFormat()
{
    auto cf = std::make_unique<CHARFORMAT>();
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    cf->dwMask = CFM_FACE;
    cf->bCharSet = 0;
    cf->bPitchAndFamily = 0;
    cf->SetFaceName(font.family());
    m_pDefaultFormat = std::move(cf);
}

void CMessageView::AddCallback(CMessageCallback* callback)
{
    // Null is ignored. A record may be added just once, because RemoveCallbacks deletes every
    // pointer in the list.
    if (callback)
        m_callbacks.append(callback);
}

void CMessageView::RemoveCallbacks(bool clear)
{
    qDeleteAll(m_callbacks);
    m_callbacks.clear();
    if (clear)
        ClearText();
}

void CMessageView::ClearWithCallbacks()
{
    clear();
    // Reset before the callbacks run, so that their first append starts at the top of the empty
    // document.
    m_nEndPos = 0;
    // A callback may append, but must not change the list while it is walked.
    const QList<CMessageCallback*> callbacks = m_callbacks;
    for (CMessageCallback* cb : callbacks)
        if (cb->m_pFunction)
            cb->m_pFunction(cb->m_dwUserData, this);
    setReadOnly(true);
    QTextCursor c(document());
    c.setPosition(0);
    setTextCursor(c);
    viewport()->update();
}

void CMessageView::ClearText()
{
    clear();
    m_nEndPos = 0;
    viewport()->update();
    setReadOnly(true);
}

void CMessageView::AppendSide(const QString& text, bool hasCard, CMemFile* sideRtf, const QString& sidePlain,
                              const CHARFORMAT* sideFormat, const CHARFORMAT* textFormat)
{
    // Whatever happens, the pane ends read-only with its end position after the text.
    struct Restore {
        CMessageView* pane;
        ~Restore()
        {
            pane->setReadOnly(true);
            pane->m_nEndPos = pane->GetTextLength();
        }
    } restore{this};

    QTextCursor c(document());
    // Clamped to the document, as setPosition refuses a position outside it.
    c.setPosition(qBound(0, m_nEndPos, GetTextLength()));
    setTextCursor(c);
    if (!text.isEmpty()) {
        QTextCharFormat f;
        MergeCharFormat(f, textFormat ? *textFormat : *m_pDefaultFormat);
        c.insertText(text + u'\n', f);
        setTextCursor(c);
    }
    if (!hasCard)
        return;
    // Taken after the text is inserted, so it marks where the side begins. A call without a card
    // returns earlier and keeps the previous value.
    m_nCardStart = GetTextLength();
    if (sideRtf && sideRtf->GetLength() > 0) {
        // An earlier reader may have left the file at its end, and loading would then find
        // nothing.
        sideRtf->SeekToBegin();
        CArchive ar(sideRtf, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        Stream(ar, true);
    } else {
        // Starts from the format at the cursor, so a side without its own format continues in that
        // of the text before it.
        QTextCharFormat f = c.charFormat();
        if (sideFormat)
            MergeCharFormat(f, *sideFormat);
        c.insertText(sidePlain + u'\n', f);
        setTextCursor(c);
    }
}

void CMessageView::ScrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void CMessageView::SetWordWrap(bool on)
{
    const int mode = on ? 1 : 0;
    if (mode == m_nWordWrap)
        return;
    m_nWordWrap = mode;
    WrapChanged();
}

CMultiRichEditCntrItem* CMessageView::ActivateFirstObject()
{
    CMultiRichEditDoc* doc = GetDocument();
    if (!doc)
        return nullptr;
    const QList<int> pictures = PicturePositions();
    if (pictures.isEmpty())
        return nullptr;
    const QString name = PictureName(pictures.first());
    // An item already made for this picture is reused; adding one on every call would pile up
    // duplicates in the document.
    if (CMultiRichEditCntrItem* item = doc->LookupItem(name))
        return item;
    return doc->AddItem(nullptr, name);
}

void CMessageView::OnUpdate(CView* sender, quintptr hint, CObject* hintObject)
{
    if (hint == 8)
        m_nShownMark = 0;
    if (m_bUpdateCallbackEnabled && m_pUpdateCallback)
        m_pUpdateCallback(GetParentFrame(), this, sender, hint, hintObject);
}
