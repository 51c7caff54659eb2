/*
 * Parses INI text into blocks of lines, edits it there and keeps one such file as the program's
 * profile. Block 0 holds the lines in front of the first section, each further block one section;
 * tables of folded names lead to a block or line, and ToText writes the lines back in order. The
 * profile functions share one Profile: value reads and writes first call Refresh, which reloads a
 * file that changed on disk, and writes end in Wrote, which saves at once or, inside a
 * CProfileBatch, leaves that to Commit or the end of the outermost batch.
 */
#include "platform/profile.h"

#include "platform/file.h"
#include "platform/safesave.h"

#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <climits>
#include <utility>
#include <sys/stat.h>

namespace {

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

QString DecodeText(QByteArrayView bytes)
{
    // The byte-order mark goes first, so that a Windows-1252 byte further on does
    // not turn the mark into text in front of the first line. A file that an
    // editor gave several marks loses them all: none of them is text, and a mark
    // left in front of the first section would hide it.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // One invalid UTF-8 sequence is enough to decode all the bytes again as Windows-1252, so the
    // text is never a mix of the two.
    if (utf8.hasError())
        text = DecodeCp1252(bytes.data(), bytes.size());
    return text;
}

} // namespace

// ---- value forms ---------------------------------------------------------------

int CIniFile::ParseInt(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        value = value * 10 + (t[i].unicode() - u'0');
        // The cap is one above INT_MAX so that a minus sign can still reach INT_MIN: "-3000000000"
        // ends as -2147483648, while "3000000000" is cut to 2147483647 below.
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1; // saturate: no overflow on endless digits
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return int(value);
}

// Each byte becomes two letters from A to P, the low half first: 0x2C gives 12 and 2, written
// "MC".
QString CIniFile::EncodeBinary(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = quint8(c);
        text += QChar(u'A' + (b & 0x0F));
        text += QChar(u'A' + (b >> 4));
    }
    return text;
}

// Undoes EncodeBinary: "MC" gives 12 | (2 << 4), which is 0x2C. An odd length or a character
// outside A to P refuses the whole text; empty text gives an empty array, not nothing.
std::optional<QByteArray> CIniFile::DecodeBinary(const QString& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const char16_t lo = text[i].unicode();
        const char16_t hi = text[i + 1].unicode();
        if (lo < u'A' || lo > u'P' || hi < u'A' || hi > u'P')
            return std::nullopt;
        bytes.append(char((lo - u'A') | ((hi - u'A') << 4)));
    }
    return bytes;
}

// Blanks outside the quotes go, blanks inside stay. Just one pair is taken off, and a lone quote
// is left as it is.
QString CIniFile::UnquoteValue(const QString& raw)
{
    QString v = raw.trimmed();
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Picks a form that UnquoteValue turns back into the same text, except that line breaks, which
// would split the line in the file, become blanks. A value that is itself in quotes gets a second
// pair, or reading would strip its own.
QString CIniFile::QuoteValue(const QString& value)
{
    QString v = value;
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    // Tested after the breaks are replaced, so a final line feed counts as a blank at the edge and
    // is kept by the quotes.
    const bool blanksAtEdge = v != v.trimmed();
    const bool looksQuoted = v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
    if (blanksAtEdge || looksQuoted)
        return u'"' + v + u'"';
    return v;
}

// ---- lines ---------------------------------------------------------------------

namespace {

enum class LineKind { Other, Section, Key };

// What a line is; `name` receives a section's or a key's name.
LineKind ParseLine(const QString& text, QString& name)
{
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        // A header without its closing bracket runs to the end of the line, so "[Main" names the
        // section Main; text behind the bracket does not count.
        qsizetype end = t.indexOf(u']');
        if (end < 0)
            end = t.size();
        name = t.mid(1, end - 1).trimmed();
        return LineKind::Section;
    }
    if (t.startsWith(u';'))
        return LineKind::Other;
    const qsizetype eq = t.indexOf(u'=');
    // The first equals sign ends the name, so "a=b=c" is key a with the value "b=c". A line that
    // begins with the sign has no name and is kept as plain text.
    if (eq > 0) {
        name = t.left(eq).trimmed();
        if (!name.isEmpty())
            return LineKind::Key;
    }
    return LineKind::Other;
}

// Enters a name unless it is there already: the first of two equal names wins.
void AddFirst(QHash<QString, int>& names, const QString& name, int at)
{
    if (!names.contains(name))
        names.insert(name, at);
}

CIniFile::FileReader& InstalledReader()
{
    static CIniFile::FileReader reader;
    return reader;
}

} // namespace

// Comments and blank rows are kept as lines too, so ToText can give them back. Only the form
// changes: line breaks become line feeds, and the text is written as UTF-8 without a mark.
void CIniFile::FromText(const QByteArray& bytes)
{
    m_blocks.clear();
    m_sections.clear();
    QString text = DecodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList rows = text.split(u'\n');
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast(); // the line break that ends the last line
    m_blocks.emplace_back(); // the lines in front of the first section
    for (QString& row : rows) {
        QString name;
        switch (ParseLine(row, name)) {
        case LineKind::Section: {
            Block block;
            block.isSection = true;
            block.name = name;
            block.header = std::move(row);
            // The table takes the index the block is about to get, so this comes before push_back.
            // A second section of the same name is kept for writing, but lookups go to the first.
            AddFirst(m_sections, Fold(name), int(m_blocks.size()));
            m_blocks.push_back(std::move(block));
            break;
        }
        case LineKind::Key: {
            Block& block = m_blocks.back();
            // Moves on for a repeated key too, although the key table leaves that one out.
            block.lastKey = int(block.lines.size());
            AddFirst(block.keys, Fold(name), block.lastKey);
            block.lines.append(Line{std::move(row), std::move(name), true});
            break;
        }
        case LineKind::Other:
            m_blocks.back().lines.append(Line{std::move(row), {}, false});
            break;
        }
    }
}

QByteArray CIniFile::ToText() const
{
    QString text;
    qsizetype size = 0;
    for (const Block& block : m_blocks) {
        size += block.header.size() + 1;
        for (const Line& line : block.lines)
            size += line.text.size() + 1;
    }
    text.reserve(size);
    for (const Block& block : m_blocks) {
        if (block.isSection) {
            text += block.header;
            text += u'\n';
        }
        for (const Line& line : block.lines) {
            text += line.text;
            text += u'\n';
        }
    }
    return text.toUtf8();
}

CIniFile::LoadResult CIniFile::ReadFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return LoadResult::Missing;
    QFile file(path);
    // Looks a second time, because the file may have gone between the check above and the open;
    // then it is missing, not unreadable.
    if (!file.open(QIODevice::ReadOnly)) // a folder, no right to read, ...
        return QFileInfo::exists(path) ? LoadResult::Unreadable : LoadResult::Missing;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return LoadResult::Unreadable;
    }
    return LoadResult::Loaded;
}

CIniFile::FileReader CIniFile::SetFileReader(FileReader reader)
{
    return std::exchange(InstalledReader(), std::move(reader));
}

// The old content goes before the read, so a result other than Loaded leaves the object empty.
// Profile::Refresh loads into a second object and so keeps its content when the file is
// unreadable.
CIniFile::LoadResult CIniFile::LoadFile()
{
    m_blocks.clear();
    m_sections.clear();
    QByteArray bytes;
    const FileReader& reader = InstalledReader();
    const LoadResult result = reader ? reader(m_path, bytes) : ReadFile(m_path, bytes);
    if (result == LoadResult::Loaded)
        FromText(bytes);
    return result;
}

bool CIniFile::Save() const
{
    if (m_path.isEmpty())
        return false;
    const QByteArray text = ToText();
    return SaveFileSafely(
        m_path, [&](CFile& file) { file.Write(text.constData(), quint32(text.size())); },
        [](const CException&) {});
}

const CIniFile::Block* CIniFile::FindBlock(const QString& section) const
{
    const auto it = m_sections.constFind(Fold(section));
    // The pointer leads into m_blocks and holds only until a block is added or the file is loaded
    // again.
    return it == m_sections.cend() ? nullptr : &m_blocks[*it];
}

const CIniFile::Line* CIniFile::FindLine(const QString& section, const QString& key) const
{
    const Block* block = FindBlock(section);
    if (!block)
        return nullptr;
    const auto it = block->keys.constFind(Fold(key));
    return it == block->keys.cend() ? nullptr : &block->lines[*it];
}

// ---- reading -------------------------------------------------------------------

bool CIniFile::HasKey(const QString& section, const QString& key) const
{
    return FindLine(section, key) != nullptr;
}

std::optional<QString> CIniFile::Value(const QString& section, const QString& key) const
{
    const Line* line = FindLine(section, key);
    if (!line)
        return std::nullopt;
    return UnquoteValue(line->text.mid(line->text.indexOf(u'=') + 1));
}

QString CIniFile::GetString(const QString& section, const QString& key, const QString& def) const
{
    return Value(section, key).value_or(def);
}

int CIniFile::GetInt(const QString& section, const QString& key, int def) const
{
    const auto v = Value(section, key);
    // The default stands in for a missing key only: a key whose text is no number gives 0.
    return v ? ParseInt(*v) : def;
}

std::optional<QByteArray> CIniFile::GetBinary(const QString& section, const QString& key, int size) const
{
    const auto v = Value(section, key);
    if (!v)
        return std::nullopt;
    auto bytes = DecodeBinary(*v);
    // A negative `size` accepts any length. A missing key, a bad letter and a wrong length all
    // give nothing.
    if (bytes && size >= 0 && bytes->size() != size)
        return std::nullopt;
    return bytes;
}

QStringList CIniFile::Sections() const
{
    QStringList names;
    for (const Block& block : m_blocks)
        if (block.isSection)
            names.append(block.name);
    return names;
}

QStringList CIniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Block* block = FindBlock(section))
        for (const Line& line : block->lines)
            if (line.isKey)
                keys.append(line.key);
    return keys;
}

// ---- writing -------------------------------------------------------------------

void CIniFile::SetString(const QString& section, const QString& key, const QString& value)
{
    const QString shownKey = key.trimmed();
    if (shownKey.isEmpty() || shownKey.contains(u'=') || shownKey.startsWith(u'[') || shownKey.startsWith(u';'))
        return; // such a key could not be read back
    const QString v = QuoteValue(value);
    const QString folded = Fold(shownKey);

    const auto found = m_sections.constFind(Fold(section));
    if (found == m_sections.cend()) {
        // A new section at the end of the file, behind a blank line.
        const QString* lastText = nullptr; // the file's last line
        // Searches backwards for the last line that ToText would write, passing blocks that write
        // none. A file ending in "a=1" gets a blank line; one that already ends blank, or holds
        // nothing, gets none.
        for (auto b = m_blocks.crbegin(); b != m_blocks.crend() && !lastText; ++b) {
            if (!b->lines.isEmpty())
                lastText = &b->lines.back().text;
            else if (b->isSection)
                lastText = &b->header;
        }
        if (m_blocks.empty())
            m_blocks.emplace_back();
        // The blank line joins the block before, whose lastKey does not move, so a later key of
        // that section still goes above it.
        if (lastText && !lastText->trimmed().isEmpty())
            m_blocks.back().lines.append(Line{});
        Block block;
        block.isSection = true;
        block.name = section;
        block.header = u'[' + section + u']';
        block.lastKey = 0;
        block.keys.insert(folded, 0);
        block.lines.append(Line{shownKey + u'=' + v, shownKey, true});
        m_sections.insert(Fold(section), int(m_blocks.size()));
        m_blocks.push_back(std::move(block));
        return;
    }

    Block& block = m_blocks[*found];
    const auto at = block.keys.constFind(folded);
    if (at != block.keys.cend()) {
        Line& line = block.lines[*at];
        line.text = line.key + u'=' + v; // keeps the key's spelling in the file
        return;
    }
    // Behind the section's last key: only lines that are no keys move, so the
    // line numbers in the key table stay valid.
    const int insertAt = block.lastKey + 1;
    block.lines.insert(insertAt, Line{shownKey + u'=' + v, shownKey, true});
    block.keys.insert(folded, insertAt);
    block.lastKey = insertAt;
}

void CIniFile::SetInt(const QString& section, const QString& key, int value)
{
    SetString(section, key, QString::number(value));
}

void CIniFile::SetBinary(const QString& section, const QString& key, const QByteArray& bytes)
{
    SetString(section, key, EncodeBinary(bytes));
}

// ---- the program's profile -----------------------------------------------------

namespace {

// Tells whether a file changed without reading it. The inode catches a file replaced by another of
// the same size and time; a missing file gives the default stamp, which stays equal as long as it
// is missing.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    FileStamp s;
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (!path.isEmpty() && ::stat(native.constData(), &st) == 0) {
        s.exists = true;
        s.size = st.st_size;
        s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.inode = st.st_ino;
    }
    return s;
}

struct Profile {
    CIniFile ini;
    FileStamp stamp;
    bool loaded = false;
    bool pending = false;    // writes not yet saved
    bool unreadable = false; // the file could not be read: it is never written
    int batches = 0;
    bool seenInBatch = false; // the file was looked at since the outer batch began

    // Reads the file again when it changed on disk (and nothing is pending).
    // Inside a batch the file is looked at once.
    void Refresh()
    {
        // Pending changes exist in memory alone, so reading the file now would lose them.
        if (pending || unreadable || (batches > 0 && seenInBatch))
            return;
        seenInBatch = batches > 0;
        // The stamp is taken before the read: if the file changes while it is read, the older
        // stamp kept here makes a later look read it again.
        const FileStamp now = StampOf(ini.GetPath());
        if (loaded && now == stamp)
            return;
        CIniFile fresh(ini.GetPath());
        if (fresh.LoadFile() == CIniFile::LoadResult::Unreadable)
            unreadable = true; // keep what was read before
        else
            ini = std::move(fresh);
        stamp = now;
        loaded = true;
    }

    bool Flush()
    {
        if (!pending)
            return true;
        // Cleared before the outcome is known, so a failed save is not tried again by a later
        // Flush unless something new is written.
        pending = false;
        if (unreadable)
            return false; // a save would put what was read, or nothing, over the file
        const bool ok = ini.Save();
        // Stamps the program's own save, so that the next Refresh does not take it for a change
        // from outside.
        stamp = StampOf(ini.GetPath());
        if (!ok)
            loaded = false; // read back what the disk holds next time
        return ok;
    }

    bool Wrote()
    {
        pending = true;
        // Inside a batch, true means only that the change was taken; whether it reached the disk
        // shows at Commit.
        return batches > 0 ? !unreadable : Flush();
    }
};

Profile& TheProfile()
{
    static Profile profile;
    return profile;
}

} // namespace

void SetProfileName(const QString& path)
{
    Profile& p = TheProfile();
    // Saves pending changes while `ini` still has the old path. `batches` is not reset below,
    // because open batch objects still count it down.
    p.Flush();
    p.ini = CIniFile(path);
    p.loaded = false;
    p.pending = false;
    p.unreadable = false;
    p.seenInBatch = false;
}

QString GetProfileName()
{
    return TheProfile().ini.GetPath();
}

QString GetProfileString(const QString& section, const QString& key, const QString& def)
{
    Profile& p = TheProfile();
    p.Refresh();
    return p.ini.GetString(section, key, def);
}

int GetProfileInt(const QString& section, const QString& key, int def)
{
    Profile& p = TheProfile();
    p.Refresh();
    return p.ini.GetInt(section, key, def);
}

std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& key, int size)
{
    Profile& p = TheProfile();
    p.Refresh();
    return p.ini.GetBinary(section, key, size);
}

bool HasProfileKey(const QString& section, const QString& key)
{
    Profile& p = TheProfile();
    p.Refresh();
    return p.ini.HasKey(section, key);
}

bool IsProfileUnreadable()
{
    Profile& p = TheProfile();
    p.Refresh();
    return p.unreadable;
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    Profile& p = TheProfile();
    // The save writes the whole text, so a change made to the file from outside has to be read in
    // first or it would be overwritten.
    p.Refresh();
    p.ini.SetString(section, key, value);
    return p.Wrote();
}

bool WriteProfileInt(const QString& section, const QString& key, int value)
{
    return WriteProfileString(section, key, QString::number(value));
}

bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& bytes)
{
    return WriteProfileString(section, key, CIniFile::EncodeBinary(bytes));
}

CProfileBatch::CProfileBatch()
{
    Profile& p = TheProfile();
    if (p.batches++ == 0)
        p.seenInBatch = false;
}

CProfileBatch::~CProfileBatch()
{
    Profile& p = TheProfile();
    // An inner batch ends without a save. The result of the outermost one's save is dropped, so a
    // caller that must know it calls Commit first.
    if (--p.batches == 0)
        p.Flush();
}

bool CProfileBatch::Commit()
{
    // Saves at any depth and leaves the batch open; with nothing pending the result is true at
    // once.
    return TheProfile().Flush();
}
