/*
 * Handles the pictures in the text and the data that comes in or goes out by clipboard and drop. A
 * picture is one object replacement character whose image format names an image held by the
 * document, so the functions here find it by position and load it by name. A paste runs from
 * OnEditPaste through Qt's paste() to insertFromMimeData and insertData, which picks the best
 * format on offer; Paste special calls insertData directly with the chosen kind. InsertPicture
 * leaves the new picture selected, and OnInsertObject and the loop over several pasted pictures
 * build on that.
 */
#include "richedit/ui/multiricheditview.h"

#include "platform/commands.h"
#include "platform/message.h"
#include "platform/rtfimages.h"
#include "platform/rtfwriter.h"
#include "platform/strings.h"
#include "platform/waitcursor.h"
#include "platform/windowservices.h"
#include "richedit/multiricheditcntritem.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/richeditids.h"
#include "shell/cluecards.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

// ---- pictures --------------------------------------------------------------

namespace {

// Keeps the percentage with the picture, so it can be read back exactly, even when the image
// itself cannot be loaded.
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
            if (!f.charFormat().isImageFormat())
                continue;
            const QString t = f.text();
            // Neighbouring pictures with the same format share one fragment, so its characters are
            // examined one by one: a fragment at position 7 with two pictures gives 7 and 8.
            for (int i = 0; i < t.size(); ++i)
                if (t[i] == QChar::ObjectReplacementCharacter)
                    positions << f.position() + i;
        }
    return positions;
}

// Where there is no picture the result is a default format, whose name is empty; PictureName
// passes that on, and its callers test for it. The upper bound leaves out the paragraph end that
// closes the document.
static QTextImageFormat imageFormatAt(const QTextDocument* doc, int position)
{
    if (position < 0 || position >= doc->characterCount() - 1)
        return QTextImageFormat();
    if (doc->characterAt(position) != QChar::ObjectReplacementCharacter)
        return QTextImageFormat();
    QTextCursor c(const_cast<QTextDocument*>(doc));
    // A cursor's charFormat describes the character before it, so it must stand behind the picture
    // to read the picture's format. The const_cast only serves to build the cursor; nothing is
    // changed through it.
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
    // The stored percentage comes first. Without it the scale is derived from the drawn width: an
    // image 200 pixels wide drawn at 150 gives 75. With no width set, or no image to compare with,
    // the picture counts as unscaled.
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
    percent = qBound(10, percent, 500);
    const QImage img = resourceImage(document(), f.name());
    if (!img.isNull()) {
        // Measured from the image's own size, not from the current one, so repeated changes do not
        // multiply. A 200 by 100 image at 50 percent becomes 100 by 50, whatever scale it had
        // before.
        f.setWidth(img.width() * percent / 100.0);
        f.setHeight(img.height() * percent / 100.0);
    }
    f.setProperty(kScaleProperty, percent);
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    // The format started as a copy of the picture's own, so the name that ties it to its image
    // survives this replacement.
    c.setCharFormat(f);
    return true;
}

bool CMultiRichEditView::InsertPicture(const QImage& image, int scalePercent)
{
    // A null image, such as one from a file that could not be read, is refused here, and callers
    // see that as a plain false. One character of room is enough for a picture of any size.
    if (image.isNull() || RoomForInsertion() < 1)
        return false;
    QTextImageFormat f;
    // The image is added to the document first because the format refers to it by the name this
    // returns.
    f.setName(AddDocumentImage(*document(), image));
    scalePercent = qBound(10, scalePercent, 500);
    f.setWidth(image.width() * scalePercent / 100.0);
    f.setHeight(image.height() * scalePercent / 100.0);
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

CMultiRichEditCntrItem* CMultiRichEditView::GetSelectedItem()
{
    const QTextCursor c = textCursor();
    if (c.selectionEnd() - c.selectionStart() != 1)
        return nullptr;
    const QString name = PictureName(c.selectionStart());
    CMultiRichEditDoc* doc = GetDocument();
    if (name.isEmpty() || !doc)
        return nullptr;
    // An item is made only when the document has none under this name, so asking for the selected
    // item can change the document's set of items.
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
    // The comparison is by name, not by position: any selected picture that bears the item's name
    // matches.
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
    // The order of the list is the preference when the data offers several of the types.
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
    // Asks the reader for the file's format instead of loading the picture, which is quicker. A
    // damaged file can therefore pass here and still yield nothing in imageFiles.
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

} // namespace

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

// Qt calls this for paste() as well as for drops, so both follow m_nPasteType.
void CMultiRichEditView::insertFromMimeData(const QMimeData* source)
{
    CCommandRouter::Guard([&] { insertData(source, m_nPasteType); });
}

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
    // Asks only for a single free character; longer content is inserted whole and trimmed below.
    // With a limit of 30000 and 29990 characters present, pasting 25 at the caret goes 15 over,
    // and the first 10 stay.
    const bool room = RoomForInsertion() > 0;
    bool inserted = false;
    // Edit blocks count for the whole document, so the changes InsertPicture makes through its own
    // cursor also fall into this one undo step.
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
        // Image data is the fallback, used when no file among the URLs could be loaded.
        if (images.isEmpty()) {
            const QImage img = imageData(source);
            if (!img.isNull())
                images << img;
        }
        for (int i = 0; i < images.size(); ++i) {
            if (i > 0) {
                // The previous picture is still selected, and inserting now would replace it.
                // Clearing the selection leaves the caret behind it, so the pictures follow one
                // another.
                QTextCursor after = textCursor();
                after.clearSelection();
                setTextCursor(after);
            }
            if (!InsertPicture(images[i]))
                break;
            inserted = true;
        }
        break;
    }
    default: break;
    }
    // Pictures are left out because InsertPicture has checked the room for each and set the
    // selection itself; setting `c` here would undo that selection.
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

QMimeData* CMultiRichEditView::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    const QTextCursor c = textCursor();
    data->setData(QStringLiteral("text/rtf"), WriteRtf(c));
    // Qt returns paragraph and line breaks as Unicode separators, which become "\n". Picture
    // characters mean nothing in plain text and are dropped: "a", a picture, a break and "b" give
    // "a\nb".
    QString text = c.selectedText();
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
    // Must be set before paste(), which reaches insertData through insertFromMimeData and takes
    // the kind from this field.
    m_nPasteType = kPasteNormal;
    paste();
}

void CMultiRichEditView::OnEditPasteSpecial()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The two lists grow in step, so the index chosen in one picks the kind in the other. HTML is
    // offered under the rich-text entry when there is no RTF.
    QStringList choices;
    QList<unsigned> kinds;
    if (hasRtf(data) || data->hasHtml()) {
        choices << LoadString(IDS_PASTE_RTF);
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
    const int chosen = GetWindowServices().ChoosePasteFormat(choices);
    if (chosen < 0 || chosen >= kinds.size())
        return;
    CWaitCursor wait;
    m_nPasteType = kinds[chosen];
    CCommandRouter::Guard([&] { insertData(data, m_nPasteType); });
    // Back to normal, so that the next paste or drop chooses its own best format again.
    m_nPasteType = kPasteNormal;
}

void CMultiRichEditView::OnInsertObject()
{
    ShowClueCard(IDS_CLUE_INSERT_OBJECT);
    const QString path = GetWindowServices().ChoosePictureFile();
    if (path.isEmpty())
        return;
    bool ok = false;
    {
        // The inner block ends the wait cursor before the message box can appear.
        CWaitCursor wait;
        const QImage image(path);
        ok = InsertPicture(image);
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
    // The same test as in GetSelectedItem, but without its side effect: updating a command must
    // not create an item.
    ui->Enable(c.selectionEnd() - c.selectionStart() == 1 && !PictureName(c.selectionStart()).isEmpty());
}

void CMultiRichEditView::OnObjectProperties()
{
    // Serves as the check that exactly one picture is selected and makes sure it has an item; the
    // scale itself is read and set by position.
    CMultiRichEditCntrItem* item = GetSelectedItem();
    if (!item)
        return;
    const int pos = textCursor().selectionStart();
    const int current = PictureScale(pos);
    const int chosen = GetWindowServices().AskPictureScale(current);
    // An unchanged scale is not applied, so it leaves no undo step.
    if (chosen < 0 || chosen == current)
        return;
    SetPictureScale(pos, chosen);
}

