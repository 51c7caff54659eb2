#include "port/portfilter.h"

#include "cards/kadrodoc.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"
#include "platform/charformatbridge.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "platform/safesave.h"
#include "platform/strings.h"
#include "platform/waitcursor.h"
#include "platform/windowservices.h"
#include "port/portids.h"
#include "shell/appsettings.h"
#include "shell/paths.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>

namespace {

// The document's text with one character per document position: paragraph and
// line ends read as line feeds.
QString SearchText(const QTextDocument& doc)
{
    QString t = doc.toRawText();
    for (QChar& c : t)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return t;
}

// The document's text as a card keeps it: paragraph ends as CR LF, pictures left out.
QString WindowText(const QTextDocument& doc)
{
    QString t = doc.toRawText();
    t.replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
    t.replace(QChar(QChar::LineSeparator), QLatin1String("\r\n"));
    t.remove(QChar(QChar::ObjectReplacementCharacter));
    return t;
}

QTextCursor Range(QTextDocument& doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

// Replaces b's contents by the range of a; an empty range leaves b empty.
void Transfer(QTextDocument& a, int from, int to, QTextDocument& b)
{
    b.clear();
    if (from >= to)
        return;
    QTextCursor into(&b);
    into.insertFragment(QTextDocumentFragment(Range(a, from, to)));
}

// Inserts the text at the cursor in the cursor's format with the separator's
// masked properties (its face) over it.
void InsertInFormat(QTextCursor& at, const QString& text, const CHARFORMAT& format)
{
    QTextCharFormat f = at.charFormat();
    MergeCharFormat(f, format);
    at.insertText(text, f);
}

bool IsAbsoluteName(const QString& name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter();
}

} // namespace

void CPortFilter::LoadSettings()
{
    const CAppSettings& s = GetAppSettings();
    m_nDelimiter[0] = quint32(s.m_nSeperatorStart);
    m_nDelimiter[1] = quint32(s.m_nSeperatorEnd);
    m_nTag[0] = quint32(s.m_nVoiceSeperatorStart);
    m_nTag[1] = quint32(s.m_nVoiceSeperatorEnd);
    m_bPortFilenames = s.m_bPortFilenames != 0;
    m_bTrim = s.m_bCollectSeperators != 0;
    m_strWhitespaces = s.m_strWhitespaces;
}

bool CPortFilter::IsRtfFileName(const QString& path)
{
    return path.right(3).toLower() == QLatin1String("rtf");
}

QString CPortFilter::TrimWhitespace(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].isSpace())
        ++first;
    while (last > first && text[last - 1].isSpace())
        --last;
    return text.mid(first, last - first);
}

// --- Import --------------------------------------------------------------------

bool CPortFilter::Import()
{
    const bool plain = !IsRtfFileName(m_strFileName);
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(m_strFileName);
    } catch (const CException&) {
        AfxMessageBox(IDS_IMPORT_OPEN_FAILED, MB_OK, {m_strFileName});
        return false;
    }
    QTextDocument a;
    a.setUndoRedoEnabled(false);
    if (plain)
        ReadPlainText(bytes, a);
    else
        ReadRtf(bytes, a);
    bytes.clear();

    const QString t = SearchText(a);
    QTextDocument b;
    b.setUndoRedoEnabled(false);
    std::unique_ptr<VokVWord> card;
    qsizetype pos = 0;
    int side = 0;
    for (;;) {
        const qsizetype hit = t.indexOf(delimiter(side), pos);
        if (hit < 0)
            break;
        if (side == 0)
            card = std::make_unique<VokVWord>();
        // Whether the side holds a sound link: a start tag and an end tag
        // behind it, both before the delimiter.
        const QStringView range = QStringView(t).mid(pos, hit - pos);
        const qsizetype link = range.indexOf(tag(0));
        if ((link >= 0 && range.indexOf(tag(1), link + 1) >= 0) || !isShortParagraph(a, pos) ||
            !isShortParagraph(a, hit)) {
            Transfer(a, int(pos), int(hit), b);
            fillSide(side, b, *card, plain);
        } else {
            fillSideInPlace(side, a, t, pos, hit, *card, plain);
        }
        if (side == 1) {
            try {
                m_pDoc->AddCard(card.get(), -1);
            } catch (const CUserException&) {
                // The deck is full and has said so; it keeps what it took.
                return true;
            }
            card.release();
            side = 0;
        } else {
            side = 1;
        }
        pos = hit + 1;
    }
    // A last front without its end of back goes with `card`.
    return true;
}

// The RTF writer walks a paragraph's runs from its start, so writing a side
// straight from the file's document is cheap only within short paragraphs (a
// file of many cards on one line goes through the transfer instead).
bool CPortFilter::isShortParagraph(const QTextDocument& a, qsizetype position)
{
    constexpr int kShortParagraph = 1024;
    return a.findBlock(int(position)).length() <= kShortParagraph;
}

// The side without a sound link: the same result as fillSide, written straight
// from the range of a.
void CPortFilter::fillSideInPlace(int side, QTextDocument& a, const QString& t, qsizetype from, qsizetype to,
                                  VWord& card, bool plain)
{
    if (m_bTrim) {
        while (from < to && m_strWhitespaces.contains(t[from]))
            ++from;
        while (to > from && m_strWhitespaces.contains(t[to - 1]))
            --to;
    }
    QTextCursor range = Range(a, int(from), int(to));
    if (plain && from < to)
        ApplyCharFormat(range, m_pDoc->GetCharFormat(side));
    if (from < to) {
        card.GetRtf(side).SetData(WriteRtf(range));
    } else {
        card.GetRtf(side).SetData(WriteRtf(QTextDocument()));
    }
    QString text = t.mid(from, to - from);
    text.replace(u'\n', QLatin1String("\r\n"));
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    card.GetText(side) = text;
}

void CPortFilter::fillSide(int side, QTextDocument& b, VWord& card, bool plain)
{
    QString t = SearchText(b);
    const qsizetype start = t.indexOf(tag(0));
    if (start >= 0) {
        const qsizetype end = t.indexOf(tag(1), start + 1);
        if (end >= 0) {
            const QString name = t.mid(start + 1, end - start - 1);
            Range(b, int(start), int(end + 1)).removeSelectedText();
            if (m_bPortFilenames)
                card.GetSoundPath(side) = name;
        }
    }
    if (m_bTrim) {
        t = SearchText(b);
        qsizetype lead = 0, trail = 0;
        while (lead < t.size() && m_strWhitespaces.contains(t[lead]))
            ++lead;
        while (trail < t.size() - lead && m_strWhitespaces.contains(t[t.size() - 1 - trail]))
            ++trail;
        if (trail)
            Range(b, int(t.size() - trail), int(t.size())).removeSelectedText();
        if (lead)
            Range(b, 0, int(lead)).removeSelectedText();
    }
    if (plain) {
        // Plain text carries no format: the side's format of the deck.
        QTextCursor all(&b);
        all.select(QTextCursor::Document);
        ApplyCharFormat(all, m_pDoc->GetCharFormat(side));
    }
    card.GetRtf(side).SetData(WriteRtf(b));
    card.GetText(side) = WindowText(b);
}

// --- Export --------------------------------------------------------------------

const CHARFORMAT& CPortFilter::separatorFormat()
{
    if (!m_separatorFormat) {
        CHARFORMAT f;
        f.dwMask = CFM_FACE;
        f.SetFaceName(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        m_separatorFormat = f;
    }
    return *m_separatorFormat;
}

bool CPortFilter::Export()
{
    const bool plain = !IsRtfFileName(m_strFileName);
    const CHARFORMAT& separator = separatorFormat();
    QTextDocument a, b;
    a.setUndoRedoEnabled(false);
    b.setUndoRedoEnabled(false);
    QTextCursor end(&a);
    CVWordList* cards = m_pDoc->GetCardList();
    for (POSITION pos = cards->GetHeadPosition(); pos;) {
        auto* card = static_cast<VWord*>(CObList::GetNext(pos));
        for (int side = 0; side < 2; ++side) {
            end.movePosition(QTextCursor::End);
            if (!readSideInPlace(side, end, *card)) {
                fillViewFromCard(side, b, *card, plain);
                if (!b.isEmpty())
                    end.insertFragment(QTextDocumentFragment(&b));
            }
            end.movePosition(QTextCursor::End);
            InsertInFormat(end, side == 0 ? QString(delimiter(0)) : QString(delimiter(1)) + u'\n', separator);
        }
    }
    const QByteArray bytes = plain ? WritePlainText(a) : WriteRtf(a);
    return SaveFileSafely(
        m_strFileName, [&](CFile& file) { WriteFileBytes(file, bytes); },
        [&](const CException&) { AfxMessageBox(IDS_EXPORT_WRITE_FAILED, MB_OK, {m_strFileName}); });
}

void CPortFilter::WriteFileBytes(CFile& file, const QByteArray& bytes)
{
    file.Write(bytes.constData(), quint32(bytes.size()));
}

// The common side, rich text and no sound link to write, is read straight to
// the end of the export's document: what a transfer of the whole side would
// give, without the final paragraph mark of the side's RTF.
bool CPortFilter::readSideInPlace(int side, QTextCursor& end, VWord& card)
{
    CRtfMemFile& rtf = card.GetRtf(side);
    if (rtf.GetLength() == 0 || (m_bPortFilenames && !card.GetSoundPath(side).isEmpty()))
        return false;
    const QByteArray bytes = QByteArray::fromRawData(rtf.ConstData(), qsizetype(rtf.GetLength()));
    if (!LooksLikeRtf(bytes))
        return false;
    const int start = end.position();
    ReadRtf(bytes, end);
    end.movePosition(QTextCursor::End);
    if (end.position() > start && end.document()->characterAt(end.position() - 1) == QChar::ParagraphSeparator)
        end.deletePreviousChar();
    return true;
}

void CPortFilter::fillViewFromCard(int side, QTextDocument& b, VWord& card, bool plain)
{
    b.clear();
    CRtfMemFile& rtf = card.GetRtf(side);
    if (rtf.GetLength() != 0) {
        ReadRtf(QByteArray::fromRawData(rtf.ConstData(), qsizetype(rtf.GetLength())), b);
    } else if (!card.GetText(side).isEmpty()) {
        // A side with plain text alone (pasted as text): its text in the
        // side's format, as the deck renders such sides.
        QString text = card.GetText(side);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        b.setPlainText(text);
        QTextCursor all(&b);
        all.select(QTextCursor::Document);
        ApplyCharFormat(all, m_pDoc->GetCharFormat(side));
    }
    const QString& sound = card.GetSoundPath(side);
    if (m_bPortFilenames && !sound.isEmpty()) {
        QTextCursor end(&b);
        end.movePosition(QTextCursor::End);
        InsertInFormat(end, tag(0) + sound + tag(1), separatorFormat());
    }
}

// --- Clipboard text ------------------------------------------------------------

void CPortFilter::WriteText(QString& text, const CVWordList& cards) const
{
    qsizetype length = text.size();
    for (POSITION pos = cards.GetHeadPosition(); pos;) {
        auto* card = static_cast<VWord*>(CObList::GetNext(pos));
        length += card->GetText(0).size() + card->GetText(1).size() + card->GetSoundPath(0).size() +
                  card->GetSoundPath(1).size() + 7;
    }
    text.reserve(length);
    for (POSITION pos = cards.GetHeadPosition(); pos;) {
        auto* card = static_cast<VWord*>(CObList::GetNext(pos));
        for (int side = 0; side < 2; ++side) {
            text += card->GetText(side);
            const QString& sound = card->GetSoundPath(side);
            if (m_bPortFilenames && !sound.isEmpty())
                text += tag(0) + sound + tag(1);
            text += delimiter(side);
        }
        text += u'\n';
    }
}

void CPortFilter::ParseText(int index, const QString& text)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype i = text.indexOf(delimiter(0), pos);
        if (i < 0)
            return;
        const QString front = text.mid(pos, i - pos);
        const qsizetype j = text.indexOf(delimiter(1), i + 1);
        const QString back = j >= 0 ? text.mid(i + 1, j - i - 1) : text.mid(i + 1);
        addParsedCard(front, back, index);
        if (index != -1)
            ++index;
        if (j < 0)
            return;
        pos = j + 1;
    }
}

void CPortFilter::addParsedCard(QString front, QString back, int index)
{
    auto card = std::make_unique<VokVWord>();
    QString* texts[2] = {&front, &back};
    for (int side = 0; side < 2; ++side) {
        card->GetSoundPath(side) = ExtractSoundFile(*texts[side]);
        card->GetText(side) = m_bTrim ? TrimWhitespace(*texts[side]) : *texts[side];
    }
    // Refused at the card limit: the card goes with `card`, the user exception on.
    m_pDoc->AddCard(card.get(), index);
    card.release();
}

QString CPortFilter::ExtractSoundFile(QString& text) const
{
    const qsizetype start = text.indexOf(tag(0));
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(tag(1), start + 1);
    if (end < 0)
        return QString();
    const QString name = TrimWhitespace(text.mid(start + 1, end - start - 1));
    text = text.left(start) + text.mid(end + 1);
    if (name.isEmpty() || IsAbsoluteName(name))
        return name;
    return MakeWorkPath(name);
}

// --- The commands' entry points ------------------------------------------------

bool ExportCardsWithDialog(CKadroDoc* doc)
{
    if (!doc)
        return false;
    FileRequest request;
    request.defaultExtension = QStringLiteral("rtf");
    request.filter = LoadString(IDS_PORT_FILE_FILTER);
    request.folder = GetWorkingDirectory();
    const QString path = GetWindowServices().ChooseSaveFile(request);
    if (path.isEmpty())
        return false;
    CWaitCursor wait;
    CPortFilter filter;
    filter.LoadSettings();
    filter.m_pDoc = doc;
    filter.m_strFileName = path;
    return filter.Export();
}

bool ImportCardsFromFile(CKadroDoc* deck, const QString& path)
{
    if (!deck)
        return false;
    CPortFilter filter;
    filter.LoadSettings();
    filter.m_pDoc = deck;
    filter.m_strFileName = path;
    return filter.Import();
}
