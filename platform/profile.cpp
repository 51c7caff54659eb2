#include "platform/profile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <climits>
#include <sys/stat.h>

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = DecodeCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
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
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1; // saturate: no overflow on endless digits
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return int(value);
}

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

QString CIniFile::UnquoteValue(const QString& raw)
{
    QString v = raw.trimmed();
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString CIniFile::QuoteValue(const QString& value)
{
    QString v = value;
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    const bool blanksAtEdge = v != v.trimmed();
    const bool looksQuoted = v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
    if (blanksAtEdge || looksQuoted)
        return u'"' + v + u'"';
    return v;
}

// ---- lines ---------------------------------------------------------------------

CIniFile::Line CIniFile::ParseLine(const QString& text)
{
    Line line;
    line.text = text;
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        qsizetype end = t.indexOf(u']');
        if (end < 0)
            end = t.size();
        line.isSection = true;
        line.section = t.mid(1, end - 1).trimmed();
        return line;
    }
    if (t.startsWith(u';'))
        return line;
    const qsizetype eq = t.indexOf(u'=');
    if (eq > 0) {
        const QString key = t.left(eq).trimmed();
        if (!key.isEmpty()) {
            line.isKey = true;
            line.key = key;
        }
    }
    return line;
}

void CIniFile::FromText(const QByteArray& bytes)
{
    m_lines.clear();
    QString text = DecodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList rows = text.split(u'\n');
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast(); // the line break that ends the last line
    QString section;
    for (const QString& row : rows) {
        Line line = ParseLine(row);
        if (line.isSection)
            section = line.section;
        else
            line.section = section;
        m_lines.append(line);
    }
}

QByteArray CIniFile::ToText() const
{
    QString text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += u'\n';
    }
    return text.toUtf8();
}

bool CIniFile::Load()
{
    m_lines.clear();
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    FromText(file.readAll());
    return file.error() == QFileDevice::NoError;
}

bool CIniFile::Save() const
{
    if (m_path.isEmpty())
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = ToText();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int CIniFile::FindSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSection && SameName(m_lines[i].section, section))
            return i;
    return -1;
}

int CIniFile::FindKey(const QString& section, const QString& key) const
{
    const int start = FindSection(section);
    if (start < 0)
        return -1;
    for (int i = start + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (m_lines[i].isKey && SameName(m_lines[i].key, key))
            return i;
    return -1;
}

// ---- reading -------------------------------------------------------------------

bool CIniFile::HasKey(const QString& section, const QString& key) const
{
    return FindKey(section, key) >= 0;
}

std::optional<QString> CIniFile::Value(const QString& section, const QString& key) const
{
    const int i = FindKey(section, key);
    if (i < 0)
        return std::nullopt;
    const QString& text = m_lines[i].text;
    return UnquoteValue(text.mid(text.indexOf(u'=') + 1));
}

QString CIniFile::GetString(const QString& section, const QString& key, const QString& def) const
{
    return Value(section, key).value_or(def);
}

int CIniFile::GetInt(const QString& section, const QString& key, int def) const
{
    const auto v = Value(section, key);
    return v ? ParseInt(*v) : def;
}

std::optional<QByteArray> CIniFile::GetBinary(const QString& section, const QString& key, int size) const
{
    const auto v = Value(section, key);
    if (!v)
        return std::nullopt;
    auto bytes = DecodeBinary(*v);
    if (bytes && size >= 0 && bytes->size() != size)
        return std::nullopt;
    return bytes;
}

QStringList CIniFile::Sections() const
{
    QStringList names;
    for (const Line& line : m_lines)
        if (line.isSection)
            names.append(line.section);
    return names;
}

QStringList CIniFile::Keys(const QString& section) const
{
    QStringList keys;
    const int start = FindSection(section);
    if (start < 0)
        return keys;
    for (int i = start + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (m_lines[i].isKey)
            keys.append(m_lines[i].key);
    return keys;
}

// ---- writing -------------------------------------------------------------------

void CIniFile::SetString(const QString& section, const QString& key, const QString& value)
{
    const QString shownKey = key.trimmed();
    if (shownKey.isEmpty() || shownKey.contains(u'=') || shownKey.startsWith(u'[') || shownKey.startsWith(u';'))
        return; // such a key could not be read back
    const QString v = QuoteValue(value);
    const int at = FindKey(section, shownKey);
    if (at >= 0) {
        Line& line = m_lines[at];
        line.text = line.key + u'=' + v; // keeps the key's spelling in the file
        return;
    }
    Line line;
    line.isKey = true;
    line.key = shownKey;
    line.section = section;
    line.text = shownKey + u'=' + v;

    int start = FindSection(section);
    if (start < 0) {
        if (!m_lines.isEmpty() && !m_lines.back().text.trimmed().isEmpty())
            m_lines.append(Line{});
        Line header;
        header.isSection = true;
        header.section = section;
        header.text = u'[' + section + u']';
        m_lines.append(header);
        m_lines.append(line);
        return;
    }
    int insertAt = start + 1;
    for (int i = start + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (m_lines[i].isKey)
            insertAt = i + 1;
    line.section = m_lines[start].section;
    m_lines.insert(insertAt, line);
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
    bool pending = false; // writes not yet saved
    int batches = 0;

    // Reads the file again when it changed on disk (and nothing is pending).
    void Refresh()
    {
        if (pending)
            return;
        const FileStamp now = StampOf(ini.GetPath());
        if (loaded && now == stamp)
            return;
        ini.Load();
        stamp = now;
        loaded = true;
    }

    bool Flush()
    {
        if (!pending)
            return true;
        const bool ok = ini.Save();
        pending = false;
        stamp = StampOf(ini.GetPath());
        if (!ok)
            loaded = false; // read back what the disk holds next time
        return ok;
    }

    bool Wrote()
    {
        pending = true;
        return batches > 0 ? true : Flush();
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
    p.Flush();
    p.ini = CIniFile(path);
    p.loaded = false;
    p.pending = false;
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

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    Profile& p = TheProfile();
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
    ++TheProfile().batches;
}

CProfileBatch::~CProfileBatch()
{
    Profile& p = TheProfile();
    if (--p.batches == 0)
        p.Flush();
}

bool CProfileBatch::Commit()
{
    return TheProfile().Flush();
}
