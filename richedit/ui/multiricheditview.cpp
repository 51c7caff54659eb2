/*
 * Holds the core of the rich-text pane: command routing, the text limit, transfer through an
 * archive and the character format of the selection. Typed keys and input-method text are checked
 * for room before Qt inserts them, while streamed text goes in whole and is then cut back by
 * enforceLimit. The format of the selection lives in m_charformat and is trusted only while
 * m_bSyncCharFormat is false; selection and content signals set that flag, and the next
 * GetCharFormatSelection reads the text again. Format commands copy the cached format, narrow its
 * mask and hand it to SetCharFormat, which marks the cache stale once more.
 */
#include "richedit/ui/multiricheditview.h"

#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/charformatbridge.h"
#include "platform/message.h"
#include "platform/rtfimages.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "platform/strings.h"
#include "platform/waitcursor.h"
#include "platform/windowservices.h"
#include "richedit/multiricheditcntritem.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/richeditids.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

IMPLEMENT_DYNAMIC(CMultiRichEditView, CView)

CMultiRichEditView::CMultiRichEditView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    resize(100, 100);
    connect(this, &QTextEdit::selectionChanged, this, &CMultiRichEditView::onSelectionChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &CMultiRichEditView::onSelectionChanged);
    // Formatting can change without the caret or selection moving, so the content signal is needed
    // besides the two above. It belongs to this QTextDocument, not to the pane: after a
    // setDocument call it would have to be connected again.
    connect(document(), &QTextDocument::contentsChange, this, &CMultiRichEditView::onContentsChange);
    // Inside a constructor this virtual call runs this class's version, even when a derived class
    // overrides it.
    WrapChanged();
}

CMultiRichEditView::~CMultiRichEditView()
{
    DetachFromDocument();
}

CMultiRichEditDoc* CMultiRichEditView::GetDocument() const
{
    // The callers in the pane test the result for null and carry on without the document: Stream,
    // for example, then treats the data as RTF.
    return DynamicDowncast<CMultiRichEditDoc>(CView::GetDocument());
}

void CMultiRichEditView::WrapChanged()
{
    setLineWrapMode(m_nWordWrap == 0 ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

int CMultiRichEditView::GetTextLength() const
{
    // Qt counts the paragraph end that every document has, so an empty pane reports 1 character
    // there and 0 here.
    return document()->characterCount() - 1;
}

void CMultiRichEditView::Serialize(CArchive& ar)
{
    Stream(ar, false);
}

void CMultiRichEditView::DeleteContents()
{
    clear();
    document()->clearUndoRedoStacks();
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::onSelectionChanged()
{
    // Only marks the cache: the format is worked out when someone asks for it, not at each caret
    // move.
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::onContentsChange(int, int, int)
{
    m_bSyncCharFormat = true;
}

// ---- text limit ----------------------------------------------------------

int CMultiRichEditView::RoomForInsertion() const
{
    const QTextCursor c = textCursor();
    // The selection counts as free space because the insertion replaces it. With a limit of 10, a
    // length of 9 and 4 characters selected, 10 - (9 - 4) leaves room for 5. The result is
    // negative when the text is already over the limit, as after SetLimitText with a smaller
    // number.
    return m_nTextLimit - (GetTextLength() - (c.selectionEnd() - c.selectionStart()));
}

// Must be called with the cursor right behind the inserted text, since the cut is measured
// backwards from its position.
void CMultiRichEditView::enforceLimit(QTextCursor& cursor, int insertStart)
{
    const int over = GetTextLength() - m_nTextLimit;
    if (over <= 0)
        return;
    // Cut the end of what was just inserted, so the text before and after it stays.
    const int end = cursor.position();
    // With a limit of 10, inserting 5 characters at position 3 of an 8-character text gives length
    // 13, so over is 3 and end is 8. The cut runs from 5 to 8 and keeps the first 2 inserted
    // characters. The lower bound insertStart protects older text when the excess is larger than
    // the insertion.
    const int from = qMax(insertStart, end - over);
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QApplication::beep();
}

void CMultiRichEditView::keyPressEvent(QKeyEvent* e)
{
    if (!isReadOnly()) {
        const QString text = e->text();
        // Arrow keys have no text and Backspace has an unprintable one, so both still work in a
        // full pane. Return, Enter and Tab are named because their text is unprintable too, yet
        // they add a character.
        const bool typesText = !text.isEmpty() && (text.at(0).isPrint() || e->key() == Qt::Key_Return ||
                                                   e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
        const bool ctrl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (typesText && !ctrl) {
            // In overwrite mode a typed character replaces the next one.
            int room = RoomForInsertion();
            if (overwriteMode() && !textCursor().hasSelection() && !textCursor().atBlockEnd())
                ++room;
            if (room < 1) {
                QApplication::beep();
                e->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(e);
}

void CMultiRichEditView::inputMethodEvent(QInputMethodEvent* e)
{
    if (!isReadOnly() && !e->commitString().isEmpty()) {
        const int room = RoomForInsertion();
        if (room < e->commitString().size()) {
            QApplication::beep();
            QInputMethodEvent cut(e->preeditString(), e->attributes());
            // A commit of 5 characters with room for 3 keeps the first 3. The qMax matters because
            // QString::left returns the whole string for a negative count, which would let
            // everything in once the text is over the limit.
            cut.setCommitString(e->commitString().left(qMax(0, room)), e->replacementStart(),
                                e->replacementLength());
            QTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QTextEdit::inputMethodEvent(e);
}

void CMultiRichEditView::contextMenuEvent(QContextMenuEvent* e)
{
    // The pane has no menu of its own; panes built on it may offer one.
    e->ignore();
}

// ---- commands ------------------------------------------------------------

bool CMultiRichEditView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    using V = CMultiRichEditView;
    // Built once and shared by the panes: it stores member pointers, and Dispatch gets the pane to
    // act on. An id that it does not handle goes on to CView.
    static const CommandMap<V> map = CommandMap<V>()
                                         .On(ID_EDIT_CUT, &V::OnEditCut, &V::OnUpdateNeedSel)
                                         .On(ID_EDIT_COPY, &V::OnEditCopy, &V::OnUpdateNeedSel)
                                         .On(ID_EDIT_PASTE, &V::OnEditPaste, &V::OnUpdateNeedClip)
                                         .On(ID_EDIT_PASTE_SPECIAL, &V::OnEditPasteSpecial, &V::OnUpdateNeedClip)
                                         .On(ID_EDIT_CLEAR, &V::OnEditClear, &V::OnUpdateNeedSel)
                                         .On(ID_EDIT_UNDO, &V::OnEditUndo, &V::OnUpdateEditUndo)
                                         .On(ID_EDIT_REDO, &V::OnEditRedo, &V::OnUpdateEditRedo)
                                         .On(ID_EDIT_SELECT_ALL, &V::OnEditSelectAll, &V::OnUpdateEditSelectAll)
                                         .On(ID_FORMAT_FONT, &V::OnFormatFont, &V::OnUpdateAlwaysOn)
                                         .On(ID_OLE_INSERT_NEW, &V::OnInsertObject, &V::OnUpdateAlwaysOn)
                                         .On(ID_OLE_EDIT_PROPERTIES, &V::OnObjectProperties,
                                             &V::OnUpdateObjectProperties)
                                         // Links to and verbs of other programs' objects do not exist here.
                                         .OnUpdate(ID_OLE_EDIT_LINKS, &V::OnUpdateNeverOn)
                                         .OnUpdate(ID_OLE_VERB_FIRST, &V::OnUpdateNeverOn);
    return map.Dispatch(*this, id, ui) || CView::OnCmdMsg(id, ui);
}

void CMultiRichEditView::OnUpdateNeedSel(CCmdUI* ui)
{
    ui->Enable(textCursor().hasSelection());
}

void CMultiRichEditView::OnUpdateNeedClip(CCmdUI* ui)
{
    ui->Enable(!isReadOnly() && CanPaste());
}

void CMultiRichEditView::OnUpdateEditUndo(CCmdUI* ui)
{
    ui->Enable(document()->isUndoAvailable());
}

void CMultiRichEditView::OnUpdateEditRedo(CCmdUI* ui)
{
    ui->Enable(document()->isRedoAvailable());
}

void CMultiRichEditView::OnUpdateEditSelectAll(CCmdUI* ui)
{
    ui->Enable(GetTextLength() > 0);
}

void CMultiRichEditView::OnUpdateAlwaysOn(CCmdUI* ui)
{
    ui->Enable(true);
}

void CMultiRichEditView::OnUpdateNeverOn(CCmdUI* ui)
{
    ui->Enable(false);
}

void CMultiRichEditView::OnEditCut()
{
    cut();
}

void CMultiRichEditView::OnEditCopy()
{
    copy();
}

void CMultiRichEditView::OnEditClear()
{
    textCursor().removeSelectedText();
}

void CMultiRichEditView::OnEditUndo()
{
    undo();
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::OnEditRedo()
{
    redo();
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::OnEditSelectAll()
{
    selectAll();
}

// ---- streaming -------------------------------------------------------------

namespace {

// Reads what remains of `file`, block by block.
QByteArray readRest(CFile* file)
{
    QByteArray data;
    char block[4096];
    for (;;) {
        // A read of 0 bytes marks the end of the file; a short block is appended with its real
        // length.
        const quint32 n = file->Read(block, sizeof block);
        if (n == 0)
            break;
        data.append(block, qsizetype(n));
    }
    return data;
}

} // namespace

// Both directions work on a complete byte array. When loading, the file is read to its end before
// the text is touched, so an error in Read leaves the pane's text as it was. Failures are gathered
// in `cause` and leave as one CFileException at the end, whatever type was thrown inside.
void CMultiRichEditView::Stream(CArchive& ar, bool selectionOnly)
{
    CMultiRichEditDoc* doc = GetDocument();
    const bool rtf = doc ? doc->m_bRTF : true;
    CFile* file = ar.GetFile();
    int cause = CFileException::none;
    // The blocks go straight between the text and the archive's file: the
    // archive's own buffer is emptied first so that the file position is exact.
    try {
        ar.Flush();
        if (ar.IsStoring()) {
            QByteArray bytes;
            if (rtf)
                bytes = rtfBytes(selectionOnly);
            else
                bytes = selectionOnly ? WritePlainText(textCursor()) : WritePlainText(*document());
            for (qsizetype done = 0; done < bytes.size();) {
                // Writes at most 4096 bytes at a time: 10000 bytes go out as 4096, 4096 and 1808.
                const quint32 n = quint32(qMin<qsizetype>(bytes.size() - done, 4096));
                file->Write(bytes.constData() + done, n);
                done += n;
            }
        } else {
            const QByteArray bytes = readRest(file);
            QTextCursor c = textCursor();
            if (selectionOnly) {
                // Taken before the insertion moves the cursor; enforceLimit needs it as its lower
                // bound. The cut happens inside the edit block, so one undo takes back the
                // insertion and the trimming together.
                const int start = c.selectionStart();
                c.beginEditBlock();
                if (rtf)
                    insertRtf(c, bytes);
                else
                    ReadPlainText(bytes, c);
                enforceLimit(c, start);
                c.endEditBlock();
            } else {
                // The whole text is replaced, with its undo steps.
                if (rtf)
                    ReadRtf(bytes, *document());
                else
                    ReadPlainText(bytes, *document());
                if (CMultiRichEditDoc* d = GetDocument())
                    d->MarkObjectCacheStale();
                // enforceLimit cuts backwards from the cursor, so the cursor goes to the end
                // first, and the start of 0 allows the cut to reach any of the new text. The caret
                // ends at the top. The undo steps are cleared after the cut, or the trimming
                // itself could be undone.
                c = QTextCursor(document());
                c.movePosition(QTextCursor::End);
                enforceLimit(c, 0);
                c.setPosition(0);
                document()->clearUndoRedoStacks();
            }
            setTextCursor(c);
            viewport()->update();
            m_bSyncCharFormat = true;
        }
    } catch (const CFileException& e) {
        // An exception that carries the cause `none` becomes the generic one; otherwise the test
        // below would take the failure for success.
        cause = e.m_cause != CFileException::none ? e.m_cause : int(CFileException::genericException);
    } catch (...) {
        cause = CFileException::genericException;
    }
    if (cause != CFileException::none)
        AfxThrowFileException(cause);
}

// ---- rich text and character formats ----------------------------------------

void CMultiRichEditView::insertRtf(QTextCursor& at, const QByteArray& rtf)
{
    ReadRtf(rtf, at);
    // The new text may have brought pictures or replaced some, so the document's object cache can
    // no longer be relied on.
    if (CMultiRichEditDoc* doc = GetDocument())
        doc->MarkObjectCacheStale();
}

QByteArray CMultiRichEditView::rtfBytes(bool selectionOnly) const
{
    return selectionOnly ? WriteRtf(textCursor()) : WriteRtf(*document());
}

// Returns the cache itself, not a copy. A caller that wants to alter the format must copy it
// first, as OnCharEffect does, or the cache would no longer match the text.
CHARFORMAT& CMultiRichEditView::GetCharFormatSelection()
{
    if (m_bSyncCharFormat) {
        m_charformat = SelectionCharFormat(textCursor());
        m_bSyncCharFormat = false;
    }
    return m_charformat;
}

void CMultiRichEditView::SetCharFormat(CHARFORMAT cf)
{
    CWaitCursor wait;
    cf.cbSize = CHARFORMAT::kSize;
    QTextCursor c = textCursor();
    ApplyCharFormat(c, cf);
    // textCursor() returns a copy, so without a selection the new format would stay in `c`.
    // Handing it to the pane makes the next typed character use it.
    if (!c.hasSelection())
        setCurrentCharFormat(c.charFormat());
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::OnCharEffect(quint32 mask, quint32 effect)
{
    CHARFORMAT cf = GetCharFormatSelection();
    // A mask bit that is set means the whole selection agrees on the effect, so it is toggled. A
    // clear bit means a mixed selection, and the effect is switched on for all of it: partly bold
    // text becomes bold first, and a second command removes the bold.
    if (cf.dwMask & mask)
        cf.dwEffects ^= effect;
    else
        cf.dwEffects |= effect;
    // Narrowed to this one effect, so the other bits in dwEffects are not applied.
    cf.dwMask = mask;
    SetCharFormat(cf);
}

void CMultiRichEditView::OnUpdateCharEffect(CCmdUI* ui, quint32 mask, quint32 effect)
{
    const CHARFORMAT& cf = GetCharFormatSelection();
    // 1 is checked, 0 unchecked and 2 the undecided state for a selection where the effect is
    // mixed.
    ui->SetCheck((cf.dwMask & mask) ? ((cf.dwEffects & effect) ? 1 : 0) : 2);
}

void CMultiRichEditView::SetTextColor(COLORREF color)
{
    CHARFORMAT cf = GetCharFormatSelection();
    cf.dwMask = CFM_COLOR;
    // In a CHARFORMAT the automatic-colour effect takes precedence over crTextColor, so no effect
    // bit may be carried over from the selection.
    cf.dwEffects = 0;
    cf.crTextColor = color;
    SetCharFormat(cf);
}

void CMultiRichEditView::OnFormatFont()
{
    const CHARFORMAT cf = GetCharFormatSelection();
    QTextCharFormat f = ToTextCharFormat(cf);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f.font(), QApplication::activeWindow());
    if (!ok)
        return;
    QTextCharFormat nf;
    nf.setFont(chosen);
    // The mask names only what the font dialog chooses. Colour is left out, so the text keeps the
    // colours it has.
    CHARFORMAT out = FromTextCharFormat(nf, CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE);
    m_charformat = out;
    SetCharFormat(out);
}
