/*
 * Turns a QTextEdit into a pane of a document-view program, with a text limit, RTF or plain-text
 * streaming, and pictures that can be scaled. Edit commands arrive through OnCmdMsg; paste and
 * drop end in insertData, which picks a format, inserts within one edit block and trims the
 * overflow. Stream loads and saves through the archive's file and reports failures as file
 * exceptions. A picture is one character of the text, found by position and tied to its document
 * item by name, so code that inserts pictures or replaces the text marks the document's item cache
 * stale. The selection's character format is cached too: changes merely set m_bSyncCharFormat, and
 * the next read recomputes it.
 */
#include "richedit/multiricheditview.h"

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
#include "richedit/multiricheditcntritem.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/richeditids.h"
#include "shell/globals.h"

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

namespace {

// A wait cursor for the length of a scope.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so nested scopes each bring back the cursor they
    // replaced, also on an early return or an exception.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

CMultiRichEditView::CMultiRichEditView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    resize(100, 100);
    connect(this, &QTextEdit::selectionChanged, this, &CMultiRichEditView::onSelectionChanged);
    // Moving the caret without selecting changes the format at the caret but need not emit
    // selectionChanged, so both signals are connected.
    connect(this, &QTextEdit::cursorPositionChanged, this, &CMultiRichEditView::onSelectionChanged);
    // The connection belongs to the text document that exists now. After a setDocument() it would
    // have to be made again, or edits would no longer mark the cached format stale.
    connect(document(), &QTextDocument::contentsChange, this, &CMultiRichEditView::onContentsChange);
    WrapChanged();
}

CMultiRichEditView::~CMultiRichEditView()
{
    // Done in the destructor body, while the QTextEdit base and its text still exist.
    DetachFromDocument();
}

CMultiRichEditDoc* CMultiRichEditView::GetDocument() const
{
    // Null when the pane has no document or one of another class. Callers test for that and go on
    // without the item cache; Stream then falls back to RTF.
    return DynamicDowncast<CMultiRichEditDoc>(CView::GetDocument());
}

void CMultiRichEditView::WrapChanged()
{
    // 0 turns wrapping off; any other value wraps at the width of the pane.
    setLineWrapMode(m_nWordWrap == 0 ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

int CMultiRichEditView::GetTextLength() const
{
    // Qt counts the separator that ends the last paragraph, so an empty text has a
    // characterCount() of 1 and a length of 0. Paragraph breaks and pictures count as one
    // character each.
    return document()->characterCount() - 1;
}

void CMultiRichEditView::Serialize(CArchive& ar)
{
    // The archive decides the direction: Stream writes when it is storing and replaces the whole
    // text otherwise.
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
    // Just sets a flag, because these signals come often and computing the format of a long
    // selection costs more. GetCharFormatSelection does the work when somebody asks.
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::onContentsChange(int, int, int)
{
    m_bSyncCharFormat = true;
}

// ---- text limit ----------------------------------------------------------

int CMultiRichEditView::roomForInsertion() const
{
    // The selection counts as free space, since the insertion replaces it. With a limit of 100, a
    // length of 98 and 5 characters selected, the room is 100 - (98 - 5) = 7. The result is
    // negative when the text is already over the limit.
    const QTextCursor c = textCursor();
    return m_nTextLimit - (GetTextLength() - (c.selectionEnd() - c.selectionStart()));
}

// Trims an insertion after the fact. The cursor must stand at the end of what was inserted, and
// insertStart is where it began. With a limit of 100 and 20 characters inserted at 50 into 90, the
// length is 110 and the cursor is at 70, so positions 60 to 70 are cut.
void CMultiRichEditView::enforceLimit(QTextCursor& cursor, int insertStart)
{
    const int over = GetTextLength() - m_nTextLimit;
    if (over <= 0)
        return;
    // Cut the end of what was just inserted, so the text before and after it stays.
    const int end = cursor.position();
    // The lower bound protects the text before the insertion. If the overflow is 30 but the
    // insertion runs from 50 to 70, the cut starts at 50 rather than 40, and the text stays over
    // the limit by the remaining 10.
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
        // Return, Enter and Tab are tested by key because their text is a control character, which
        // isPrint() rejects. Backspace and Delete fail both tests, so a full pane can still be
        // shortened.
        const bool typesText = !text.isEmpty() && (text.at(0).isPrint() || e->key() == Qt::Key_Return ||
                                                   e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
        // Shortcuts may carry text as well; with Ctrl or Meta held they skip the limit check and
        // reach QTextEdit.
        const bool ctrl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (typesText && !ctrl) {
            // In overwrite mode a typed character replaces the next one.
            int room = roomForInsertion();
            // At the end of a block there is no character to replace, and with a selection
            // roomForInsertion has already counted the replaced text, so neither case gets the
            // extra place.
            if (overwriteMode() && !textCursor().hasSelection() && !textCursor().atBlockEnd())
                ++room;
            if (room < 1) {
                QApplication::beep();
                // An ignored key would travel on to the parent widget; accepting it ends its
                // handling here.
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
        const int room = roomForInsertion();
        if (room < e->commitString().size()) {
            QApplication::beep();
            // The event is rebuilt with a shortened commit string while the preedit text and
            // replacement range stay as they were, so the composition goes on normally. With room
            // for 2, a commit of 5 characters keeps its first 2.
            QInputMethodEvent cut(e->preeditString(), e->attributes());
            // The room can be negative, and left() with a negative count returns the whole string,
            // hence the lower bound of 0.
            cut.setCommitString(e->commitString().left(qMax(0, room)), e->replacementStart(),
                                e->replacementLength());
            QTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QTextEdit::inputMethodEvent(e);
}

// Not calling the base keeps QTextEdit's standard menu from opening; the ignored event is then
// offered to the parent widget.
void CMultiRichEditView::contextMenuEvent(QContextMenuEvent* e)
{
    // The pane has no menu of its own; panes built on it may offer one.
    e->ignore();
}

// ---- commands ------------------------------------------------------------

bool CMultiRichEditView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    using V = CMultiRichEditView;
    // Built once, on the first call, and shared by the panes: it holds member pointers, and
    // Dispatch receives the pane to act on. A new command needs its handler and its update handler
    // registered here.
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
    // An id that the map does not handle goes on to the base view.
    return map.Dispatch(*this, id, ui) || CView::OnCmdMsg(id, ui);
}

void CMultiRichEditView::OnUpdateNeedSel(CCmdUI* ui)
{
    ui->Enable(textCursor().hasSelection());
}

void CMultiRichEditView::OnUpdateNeedClip(CCmdUI* ui)
{
    // Needs both a writable pane and clipboard data in a format that insertData can use, the same
    // tests that canInsertFromMimeData makes.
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
    // textCursor() returns a copy, but the removal acts on the shared text. Without a selection
    // nothing happens, and the clipboard is left alone.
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
        // A read of 0 bytes ends the loop, and a short block is appended at its real length. 10000
        // bytes arrive as 4096, 4096 and 1808, followed by the 0.
        const quint32 n = file->Read(block, sizeof block);
        if (n == 0)
            break;
        data.append(block, qsizetype(n));
    }
    return data;
}

} // namespace

// Runs in the direction the archive is open for. With selectionOnly, loading inserts at the
// selection as an undoable edit; without it, loading replaces the text and drops the undo history.
// Whatever goes wrong inside leaves as a file exception, so callers have one type to handle.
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
            // Writes at most 4096 bytes at a time: 10000 bytes go out as 4096, 4096 and 1808. With
            // no bytes to write, the loop does not run.
            for (qsizetype done = 0; done < bytes.size();) {
                const quint32 n = quint32(qMin<qsizetype>(bytes.size() - done, 4096));
                file->Write(bytes.constData() + done, n);
                done += n;
            }
        } else {
            const QByteArray bytes = readRest(file);
            QTextCursor c = textCursor();
            if (selectionOnly) {
                // Taken before the insertion moves the cursor; enforceLimit needs it to know where
                // the new text begins.
                const int start = c.selectionStart();
                c.beginEditBlock();
                if (rtf)
                    insertRtf(c, bytes);
                else
                    ReadPlainText(bytes, c);
                // Trimming inside the edit block makes the insertion and the cut a single undo
                // step.
                enforceLimit(c, start);
                c.endEditBlock();
            } else {
                // The whole text is replaced, with its undo steps.
                if (rtf)
                    ReadRtf(bytes, *document());
                else
                    ReadPlainText(bytes, *document());
                // The selection branch gets this from insertRtf. Here the old pictures are gone
                // even after a plain-text load, so the mark is set for both formats.
                if (CMultiRichEditDoc* d = GetDocument())
                    d->MarkObjectCacheStale();
                // A fresh cursor at the end, with an insertion start of 0, makes enforceLimit
                // treat the whole text as inserted and cut its tail.
                c = QTextCursor(document());
                c.movePosition(QTextCursor::End);
                enforceLimit(c, 0);
                c.setPosition(0);
                // Must follow enforceLimit, whose cut would otherwise remain as an undo step that
                // brings the excess text back.
                document()->clearUndoRedoStacks();
            }
            setTextCursor(c);
            viewport()->update();
            m_bSyncCharFormat = true;
        }
    } catch (const CFileException& e) {
        // An exception that carries no cause is turned into the generic one; otherwise the test
        // after the handlers would take the failure for success.
        cause = e.m_cause != CFileException::none ? e.m_cause : int(CFileException::genericException);
    } catch (...) {
        cause = CFileException::genericException;
    }
    if (cause != CFileException::none)
        AfxThrowFileException(cause);
}

// ---- pictures --------------------------------------------------------------

namespace {

// Holds a picture's scale in percent within its character format, so the exact value survives
// without being worked out again from a rounded width.
constexpr int kScaleProperty = QTextFormat::UserProperty + 0x4B58;

QImage resourceImage(const QTextDocument* doc, const QString& name)
{
    QTextImageFormat f;
    f.setName(name);
    return DocumentImage(*doc, f);
}

} // namespace

QList<int> CMultiRichEditView::PicturePositions() const
{
    QList<int> positions;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Neighbouring pictures with identical formats can share one fragment, so its
            // characters are checked one by one. A fragment at 12 that holds two pictures gives 12
            // and 13.
            if (!f.charFormat().isImageFormat())
                continue;
            const QString t = f.text();
            for (int i = 0; i < t.size(); ++i)
                if (t[i] == QChar::ObjectReplacementCharacter)
                    positions << f.position() + i;
        }
    return positions;
}

// Positions outside the text, the final separator and ordinary characters give a format without a
// name.
static QTextImageFormat imageFormatAt(const QTextDocument* doc, int position)
{
    if (position < 0 || position >= doc->characterCount() - 1)
        return QTextImageFormat();
    if (doc->characterAt(position) != QChar::ObjectReplacementCharacter)
        return QTextImageFormat();
    // QTextCursor takes a non-const document, but this cursor only reads. charFormat() describes
    // the character before the cursor, so it is placed at position + 1 to get the format of the
    // one at position.
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    return f.isImageFormat() ? f.toImageFormat() : QTextImageFormat();
}

QString CMultiRichEditView::PictureName(int position) const
{
    const QTextImageFormat f = imageFormatAt(document(), position);
    return f.isValid() ? f.name() : QString();
}

QImage CMultiRichEditView::PictureAt(int position) const
{
    const QTextImageFormat f = imageFormatAt(document(), position);
    return f.isValid() ? resourceImage(document(), f.name()) : QImage();
}

int CMultiRichEditView::PictureScale(int position) const
{
    const QTextImageFormat f = imageFormatAt(document(), position);
    if (!f.isValid())
        return 100;
    // The stored percentage wins. Without it the scale follows from the shown width: 150 for an
    // image 200 wide gives 75. With no image or no width to compare, the scale is 100.
    if (f.hasProperty(kScaleProperty))
        return f.intProperty(kScaleProperty);
    const QImage img = resourceImage(document(), f.name());
    if (img.isNull() || img.width() == 0 || f.width() <= 0)
        return 100;
    return qRound(f.width() * 100.0 / img.width());
}

bool CMultiRichEditView::SetPictureScale(int position, int percent)
{
    QTextImageFormat f = imageFormatAt(document(), position);
    if (!f.isValid())
        return false;
    // Out-of-range values are pulled in rather than refused: 5 becomes 10 and 900 becomes 500.
    percent = qBound(10, percent, 500);
    const QImage img = resourceImage(document(), f.name());
    if (!img.isNull()) {
        // The size is computed from the image itself, not from the size now shown, so repeated
        // scaling does not add up. An image of 200 by 100 at 150 percent becomes 300 by 150,
        // whatever it was before.
        f.setWidth(img.width() * percent / 100.0);
        f.setHeight(img.height() * percent / 100.0);
    }
    f.setProperty(kScaleProperty, percent);
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
    return true;
}

// Replaces the selection and leaves the new picture selected, which GetSelectedItem and
// OnInsertObject rely on. Returns false for a null image or when the limit leaves no room for its
// one character.
bool CMultiRichEditView::InsertPicture(const QImage& image, int scalePercent)
{
    if (image.isNull() || roomForInsertion() < 1)
        return false;
    QTextImageFormat f;
    f.setName(AddDocumentImage(*document(), image));
    scalePercent = qBound(10, scalePercent, 500);
    f.setWidth(image.width() * scalePercent / 100.0);
    f.setHeight(image.height() * scalePercent / 100.0);
    // At 100 percent the property is left out; PictureScale then gets the same value from the
    // width.
    if (scalePercent != 100)
        f.setProperty(kScaleProperty, scalePercent);
    QTextCursor c = textCursor();
    c.insertImage(f);
    // The new picture is the one character before the caret: select it.
    const int end = c.position();
    c.setPosition(end - 1);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
    if (CMultiRichEditDoc* doc = GetDocument())
        doc->MarkObjectCacheStale();
    return true;
}

// Null unless exactly one character is selected, it is a picture with a name, and the pane has a
// rich-text document. An item is created on first demand when the document has none under that
// name.
CMultiRichEditCntrItem* CMultiRichEditView::GetSelectedItem()
{
    const QTextCursor c = textCursor();
    if (c.selectionEnd() - c.selectionStart() != 1)
        return nullptr;
    const QString name = PictureName(c.selectionStart());
    CMultiRichEditDoc* doc = GetDocument();
    if (name.isEmpty() || !doc)
        return nullptr;
    if (CMultiRichEditCntrItem* item = doc->LookupItem(name))
        return item;
    return doc->CreateClientItem(this, c.selectionStart());
}

bool CMultiRichEditView::IsSelected(const CObject* item) const
{
    const auto* it = dynamic_cast<const CMultiRichEditCntrItem*>(item);
    if (!it)
        return false;
    const QTextCursor c = textCursor();
    // The comparison is by name, so a selected picture that shares the item's name matches too. An
    // item without a name must not match: an ordinary selected character also has an empty picture
    // name.
    return c.selectionEnd() - c.selectionStart() == 1 && PictureName(c.selectionStart()) == it->GetPictureName() &&
           !it->GetPictureName().isEmpty();
}

// ---- clipboard, paste and drop ------------------------------------------------

namespace {

const QStringList& rtfMimeTypes()
{
    static const QStringList types = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                      QStringLiteral("text/richtext")};
    return types;
}

QByteArray rtfData(const QMimeData* data)
{
    for (const QString& t : rtfMimeTypes())
        if (data->hasFormat(t))
            return data->data(t);
    return QByteArray();
}

bool hasRtf(const QMimeData* data)
{
    for (const QString& t : rtfMimeTypes())
        if (data->hasFormat(t))
            return true;
    return false;
}

// The local image files among the data's URLs, loaded.
QList<QImage> imageFiles(const QMimeData* data)
{
    QList<QImage> images;
    if (!data->hasUrls())
        return images;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // Files that cannot be loaded are skipped silently, so the list may be shorter than the
        // list of URLs or empty.
        QImage img(url.toLocalFile());
        if (!img.isNull())
            images << img;
    }
    return images;
}

bool hasImageFiles(const QMimeData* data)
{
    if (!data->hasUrls())
        return false;
    // Looks only for a recognized image format and does not decode the picture, because this runs
    // for command updates as well. A damaged file can pass here and still fail to load in
    // imageFiles.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !QImageReader::imageFormat(url.toLocalFile()).isEmpty())
            return true;
    return false;
}

QImage imageData(const QMimeData* data)
{
    if (!data->hasImage())
        return QImage();
    const QVariant v = data->imageData();
    if (v.canConvert<QImage>())
        return v.value<QImage>();
    if (v.canConvert<QPixmap>())
        return v.value<QPixmap>().toImage();
    return QImage();
}

CMultiRichEditView::PasteSpecialChooser& pasteChooser()
{
    // Returns the index of the chosen entry, or -1 on cancel. Only the part of an entry before its
    // first line break is shown.
    static CMultiRichEditView::PasteSpecialChooser chooser = [](const QStringList& choices) {
        QStringList names;
        for (const QString& c : choices)
            names << c.section(u'\n', 0, 0);
        bool ok = false;
        const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), QStringLiteral("Paste special"),
                                                     QString(), names, 0, false, &ok);
        return ok ? int(names.indexOf(chosen)) : -1;
    };
    return chooser;
}

CMultiRichEditView::PictureFilePrompt& picturePrompt()
{
    static CMultiRichEditView::PictureFilePrompt prompt = [] {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
    };
    return prompt;
}

CMultiRichEditView::ScalePrompt& scalePrompt()
{
    // Returns -1 on cancel. The limits of 10 and 500 match the range that SetPictureScale
    // enforces.
    static CMultiRichEditView::ScalePrompt prompt = [](int current) {
        bool ok = false;
        const int v = QInputDialog::getInt(QApplication::activeWindow(), QStringLiteral("Object properties"),
                                           QStringLiteral("Scale (%):"), current, 10, 500, 1, &ok);
        return ok ? v : -1;
    };
    return prompt;
}

} // namespace

// Replaces the chooser for all panes at once and returns the previous one, so that a caller can
// put it back. With an empty function the command behaves as if it were cancelled. The two setters
// below work the same way.
CMultiRichEditView::PasteSpecialChooser CMultiRichEditView::SetPasteSpecialChooser(PasteSpecialChooser chooser)
{
    PasteSpecialChooser old = pasteChooser();
    pasteChooser() = std::move(chooser);
    return old;
}

CMultiRichEditView::PictureFilePrompt CMultiRichEditView::SetPictureFilePrompt(PictureFilePrompt prompt)
{
    PictureFilePrompt old = picturePrompt();
    picturePrompt() = std::move(prompt);
    return old;
}

CMultiRichEditView::ScalePrompt CMultiRichEditView::SetScalePrompt(ScalePrompt prompt)
{
    ScalePrompt old = scalePrompt();
    scalePrompt() = std::move(prompt);
    return old;
}

bool CMultiRichEditView::CanAccept(const QMimeData* data) const
{
    if (!data || data->formats().isEmpty())
        return false;
    return hasRtf(data) || data->hasText() || data->hasHtml() || data->hasImage() || hasImageFiles(data);
}

bool CMultiRichEditView::CanPaste() const
{
    return CanAccept(QGuiApplication::clipboard()->mimeData());
}

bool CMultiRichEditView::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && CanAccept(source);
}

void CMultiRichEditView::insertFromMimeData(const QMimeData* source)
{
    // QTextEdit calls this for paste() and for drops, so both get the format choice and the text
    // limit of insertData. Drops use whatever m_nPasteType holds at that moment.
    CCommandRouter::Guard([&] { insertData(source, m_nPasteType); });
}

// Inserts the data in the requested format, or the best one found for kPasteNormal. Returns false
// when nothing went in; past the first checks that also beeps.
bool CMultiRichEditView::insertData(const QMimeData* source, unsigned kind)
{
    if (!source || isReadOnly())
        return false;
    if (kind == kPasteNormal) {
        // Rich text first; files and image data become pictures before their
        // names or any text stand-in are taken as text.
        if (hasRtf(source))
            kind = kPasteRtf;
        else if (hasImageFiles(source) || source->hasImage())
            kind = kPastePicture;
        else if (source->hasHtml())
            kind = kPasteHtml;
        else if (source->hasText())
            kind = kPasteText;
        else
            return false;
    }
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // Asks just for one free character. Text that turns out longer is inserted in full and trimmed
    // by enforceLimit afterwards.
    const bool room = roomForInsertion() > 0;
    bool inserted = false;
    c.beginEditBlock();
    switch (kind) {
    case kPasteRtf:
        if (room) {
            insertRtf(c, rtfData(source));
            inserted = true;
        }
        break;
    case kPasteHtml:
        if (room) {
            c.insertFragment(QTextDocumentFragment::fromHtml(source->html(), document()));
            inserted = true;
        }
        break;
    case kPasteText:
        if (room) {
            c.insertText(source->text());
            inserted = true;
        }
        break;
    case kPastePicture: {
        QList<QImage> images = imageFiles(source);
        // Image files are preferred, and raw image data is the fallback when none of them loads.
        if (images.isEmpty()) {
            const QImage img = imageData(source);
            if (!img.isNull())
                images << img;
        }
        for (int i = 0; i < images.size(); ++i) {
            // InsertPicture leaves its picture selected, so the next one would replace it.
            // Clearing the selection puts the caret behind it, and the pictures line up in order.
            if (i > 0) {
                QTextCursor after = textCursor();
                after.clearSelection();
                setTextCursor(after);
            }
            // Stops at the first picture that does not fit; those already inserted stay.
            if (!InsertPicture(images[i]))
                break;
            inserted = true;
        }
        break;
    }
    default: break;
    }
    // Pictures are left out here: InsertPicture checks the room itself and works on the pane's
    // cursor, so setting the local cursor would undo its selection.
    if (inserted && kind != kPastePicture) {
        enforceLimit(c, start);
        setTextCursor(c);
    }
    c.endEditBlock();
    if (!inserted)
        QApplication::beep();
    m_bSyncCharFormat = true;
    return inserted;
}

// QTextEdit uses this for copy, cut and drag, and the caller takes ownership of the result. The
// selection goes out as RTF and as plain text.
QMimeData* CMultiRichEditView::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    const QTextCursor c = textCursor();
    data->setData(QStringLiteral("text/rtf"), WriteRtf(c));
    QString text = c.selectedText();
    // selectedText() marks paragraph and line breaks with Unicode separators, which other programs
    // may not treat as line ends. The placeholder characters of pictures mean nothing in plain
    // text and are dropped.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    // A picture on its own also goes as image data, for other programs.
    if (c.selectionEnd() - c.selectionStart() == 1) {
        const QImage img = PictureAt(c.selectionStart());
        if (!img.isNull())
            data->setImageData(img);
    }
    return data;
}

void CMultiRichEditView::OnEditPaste()
{
    ShowClueCard(IDS_CLUE_PASTE);
    // Set before paste(), which comes back through insertFromMimeData and reads this field.
    m_nPasteType = kPasteNormal;
    paste();
}

void CMultiRichEditView::OnEditPasteSpecial()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QStringList choices;
    // Runs parallel to choices: each entry is added to both lists, so the chosen index selects the
    // kind. With text and a picture on offer, index 1 means the picture.
    QList<unsigned> kinds;
    if (hasRtf(data) || data->hasHtml()) {
        choices << LoadString(IDS_PASTE_RTF);
        // RTF and HTML share one entry, and RTF is taken when both are present.
        kinds << (hasRtf(data) ? kPasteRtf : kPasteHtml);
    }
    if (data->hasText()) {
        choices << LoadString(IDS_PASTE_TEXT);
        kinds << kPasteText;
    }
    if (data->hasImage() || hasImageFiles(data)) {
        choices << LoadString(IDS_PASTE_PICTURE);
        kinds << kPastePicture;
    }
    if (choices.isEmpty())
        return;
    const int chosen = pasteChooser() ? pasteChooser()(choices) : -1;
    if (chosen < 0 || chosen >= kinds.size())
        return;
    WaitCursor wait;
    m_nPasteType = kinds[chosen];
    CCommandRouter::Guard([&] { insertData(data, m_nPasteType); });
    // Later drops read this field, so it goes back to normal once the special paste is over.
    m_nPasteType = kPasteNormal;
}

void CMultiRichEditView::OnInsertObject()
{
    ShowClueCard(IDS_CLUE_INSERT_OBJECT);
    const QString path = picturePrompt() ? picturePrompt()() : QString();
    if (path.isEmpty())
        return;
    bool ok = false;
    {
        // The inner scope ends the wait cursor before a message box can open.
        WaitCursor wait;
        const QImage image(path);
        ok = InsertPicture(image);
        // The new picture is selected at this point, so the start of the selection is its
        // position.
        if (ok)
            if (CMultiRichEditDoc* doc = GetDocument())
                doc->CreateClientItem(this, textCursor().selectionStart());
    }
    if (!ok)
        AfxMessageBox(IDS_FAILED_TO_CREATE, MB_OK | MB_ICONEXCLAMATION);
}

void CMultiRichEditView::OnUpdateObjectProperties(CCmdUI* ui)
{
    const QTextCursor c = textCursor();
    ui->Enable(c.selectionEnd() - c.selectionStart() == 1 && !PictureName(c.selectionStart()).isEmpty());
}

void CMultiRichEditView::OnObjectProperties()
{
    CMultiRichEditCntrItem* item = GetSelectedItem();
    if (!item)
        return;
    const int pos = textCursor().selectionStart();
    const int current = PictureScale(pos);
    const int chosen = scalePrompt() ? scalePrompt()(current) : -1;
    // Covers cancel (-1) and an unchanged scale, which would otherwise add an undo step without
    // effect.
    if (chosen < 0 || chosen == current)
        return;
    SetPictureScale(pos, chosen);
}

// ---- rich text and character formats ----------------------------------------

void CMultiRichEditView::insertRtf(QTextCursor& at, const QByteArray& rtf)
{
    ReadRtf(rtf, at);
    // The RTF may have brought pictures that the document has no items for yet.
    if (CMultiRichEditDoc* doc = GetDocument())
        doc->MarkObjectCacheStale();
}

QByteArray CMultiRichEditView::rtfBytes(bool selectionOnly) const
{
    return selectionOnly ? WriteRtf(textCursor()) : WriteRtf(*document());
}

// Recomputes the format only when the flag says it is stale. The reference points at the cache
// itself, so callers that want to alter the format work on a copy.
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
    WaitCursor wait;
    cf.cbSize = CHARFORMAT::kSize;
    QTextCursor c = textCursor();
    ApplyCharFormat(c, cf);
    // Without a selection there is no text to change. The format is handed to the pane instead, so
    // that the characters typed next take it.
    if (!c.hasSelection())
        setCurrentCharFormat(c.charFormat());
    m_bSyncCharFormat = true;
}

void CMultiRichEditView::OnCharEffect(quint32 mask, quint32 effect)
{
    CHARFORMAT cf = GetCharFormatSelection();
    // A bit set in dwMask means the whole selection agrees on that attribute, so it is toggled:
    // bold text becomes normal. For a mixed selection the bit is missing and the effect is
    // switched on throughout.
    if (cf.dwMask & mask)
        cf.dwEffects ^= effect;
    else
        cf.dwEffects |= effect;
    // Narrows the change to this attribute; the other fields of the copied format are not applied.
    cf.dwMask = mask;
    SetCharFormat(cf);
}

void CMultiRichEditView::OnUpdateCharEffect(CCmdUI* ui, quint32 mask, quint32 effect)
{
    const CHARFORMAT& cf = GetCharFormatSelection();
    // 1 is checked, 0 unchecked, and 2 the undetermined state for a selection that mixes both.
    ui->SetCheck((cf.dwMask & mask) ? ((cf.dwEffects & effect) ? 1 : 0) : 2);
}

void CMultiRichEditView::SetTextColor(COLORREF color)
{
    CHARFORMAT cf = GetCharFormatSelection();
    cf.dwMask = CFM_COLOR;
    // In a CHARFORMAT the automatic-colour effect overrides crTextColor, so it has to be cleared
    // for the given colour to count.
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
    // The mask leaves colour out, so the text keeps its colours. The listed attributes are applied
    // to the whole selection, even where it was mixed before.
    CHARFORMAT out = FromTextCharFormat(nf, CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE);
    m_charformat = out;
    SetCharFormat(out);
}
