#pragma once
// Carries cards between a deck and a text: import of a file into a deck, export
// of a deck or box to a file (RTF or plain text), and the plain-text form of
// cards on the clipboard.
//
// The text form of one card: front, end of front, back, end of back; export and
// WriteText put a line feed behind every end of back. A side may hold a link to
// its sound: start tag, file name, end tag. The four characters, the whitespace
// set and the two switches come from the settings ("Import/Export").
//
// A file is RTF when the last three characters of its name are "rtf" in any
// case; every other file is plain text, read by its byte-order mark, else as
// UTF-8 when valid, else as Windows-1252, and written as Windows-1252 when every
// character fits, else as UTF-8 behind a mark, lines ending in CR LF.
//
// The file import and export work on two QTextDocuments and move ranges between
// them as document fragments, so each side keeps its formatting. They never
// touch the system clipboard and never change the deck's RTF flag.
#include "platform/charformat.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class CFile;
class CKadroDoc;
class CVWordList;
class QTextCursor;
class QTextDocument;
class VWord;

class CPortFilter {
public:
    CPortFilter() = default;
    virtual ~CPortFilter() = default;
    CPortFilter(const CPortFilter&) = delete;
    CPortFilter& operator=(const CPortFilter&) = delete;

    // Takes delimiters, tags, the two switches and the whitespace set from the
    // settings record.
    void LoadSettings();

    // Reads the file into the deck (made empty by the caller). A file that
    // cannot be opened or read gives message 35270 and no card; the result is
    // then false. At the card limit (message 35277) the import stops and keeps
    // the cards added before; the result is true.
    bool Import();
    // Writes every card of the document (deck or box) to the file. A failure
    // gives message 35272 and leaves an existing file as it was; the result is
    // then false.
    bool Export();

    // Appends the plain-text form of the cards (rich text is not written).
    void WriteText(QString& text, const CVWordList& cards) const;
    // Makes cards of the text and inserts them at the card index (-1 appends).
    // A front without an end of back takes the rest of the text as its back.
    // At the card limit the user exception goes on to the caller; the cards
    // inserted before stay.
    void ParseText(int index, const QString& text);

    // Cuts the first sound link out of the text and gives its file name,
    // trimmed; a relative name gets the working directory in front, an absolute
    // one ("/", "\" or a drive letter first) is kept. Empty when the text holds
    // no complete link (the text then stays as it was).
    QString ExtractSoundFile(QString& text) const;
    // The text without leading and trailing white space (QChar::isSpace).
    static QString TrimWhitespace(const QString& text);
    // Whether the file is read and written as RTF.
    static bool IsRtfFileName(const QString& path);

    // The document that is filled or written, and the file.
    CKadroDoc* m_pDoc = nullptr;
    QString m_strFileName;
    // End of front and end of back; start and end tag (the low 16 bits count).
    quint32 m_nDelimiter[2] = {61, 124};
    quint32 m_nTag[2] = {123, 125};
    bool m_bPortFilenames = false; // include links to attached sounds
    bool m_bTrim = true;           // trim the whitespace set from imported sides
    QString m_strWhitespaces = QStringLiteral("\n\r\t ");

protected:
    // Writes the finished file's bytes; tests put a failing write here.
    virtual void WriteFileBytes(CFile& file, const QByteArray& bytes);

private:
    QChar delimiter(int side) const { return QChar(char16_t(m_nDelimiter[side ? 1 : 0] & 0xFFFF)); }
    QChar tag(int which) const { return QChar(char16_t(m_nTag[which ? 1 : 0] & 0xFFFF)); }
    void fillSide(int side, QTextDocument& b, VWord& card, bool plain);
    void fillSideInPlace(int side, QTextDocument& a, const QString& t, qsizetype from, qsizetype to, VWord& card,
                         bool plain);
    static bool isShortParagraph(const QTextDocument& a, qsizetype position);
    bool readSideInPlace(int side, QTextCursor& end, VWord& card);
    void fillViewFromCard(int side, QTextDocument& b, VWord& card, bool plain);
    void addParsedCard(QString front, QString back, int index);
    const CHARFORMAT& separatorFormat();

    std::optional<CHARFORMAT> m_separatorFormat;
};

// The Export command of a card document: asks for the file (35316, starting in
// the working directory) and exports. False when cancelled or failed.
bool ExportCardsWithDialog(CKadroDoc* doc);
// The Import command's engine: reads the file into the deck with the current
// settings. False when the file could not be read (35270 was shown).
bool ImportCardsFromFile(CKadroDoc* deck, const QString& path);
