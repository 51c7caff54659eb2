#pragma once
// The profile: a private INI file of sections and "key=value" lines.
//
// Rules of the file:
// - section and key names match without regard to case;
// - values are read trimmed, with one pair of surrounding quotes (" or ') removed;
//   a value that would not read back as written (leading or trailing blank,
//   surrounding quotes) is written inside double quotes; line breaks in a value
//   are written as blanks, since a value is one line;
// - a write changes the key's line in place; a new key goes behind the last key
//   of its section, a new section to the end of the file;
// - every line the program does not know (comments, foreign sections, lines
//   without '=') is kept as it was;
// - integers read as an optional sign followed by the leading digits; text
//   without digits reads as 0;
// - the file is UTF-8; a file that is not valid UTF-8 (an old Windows-made one)
//   is read as Windows-1252 and written back as UTF-8; a leading UTF-8
//   byte-order mark is dropped before the encoding is decided;
// - byte records are two capital letters per byte: 'A' plus the low four bits,
//   then 'A' plus the high four bits.
// Every write of the file goes through QSaveFile, so a failed write leaves the
// old file untouched.
//
// Sections and keys are found through hash tables (a section name that appears
// twice, or a key that appears twice in its section, is found at its first
// place), so a file of many thousands of keys reads and writes in linear time.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(const QString& path) : m_path(path) {}

    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    enum class LoadResult {
        Loaded,
        Missing,    // there is no such file
        Unreadable, // the file exists but could not be read completely
    };
    // Reads the file. A missing or unreadable file gives an empty profile.
    LoadResult LoadFile();
    // The same; true when the file was read.
    bool Load() { return LoadFile() == LoadResult::Loaded; }
    // Writes the whole file; false (and the old file unchanged) on failure.
    bool Save() const;

    // The text of the file as it would be saved, and parsing from text.
    QByteArray ToText() const;
    void FromText(const QByteArray& text);

    bool HasKey(const QString& section, const QString& key) const;
    // The value of a key, or nothing when the key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString GetString(const QString& section, const QString& key, const QString& def = {}) const;
    int GetInt(const QString& section, const QString& key, int def) const;
    // The bytes of a byte record, or nothing when the key is missing or does not
    // hold an even number of letters from 'A' to 'P'. With `size` >= 0 a record of
    // another length counts as missing, too.
    std::optional<QByteArray> GetBinary(const QString& section, const QString& key, int size = -1) const;

    void SetString(const QString& section, const QString& key, const QString& value);
    void SetInt(const QString& section, const QString& key, int value);
    void SetBinary(const QString& section, const QString& key, const QByteArray& bytes);

    // The section names and the keys of a section, in file order.
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // Text conversions of the value forms.
    static int ParseInt(const QString& text);
    static QString EncodeBinary(const QByteArray& bytes);
    static std::optional<QByteArray> DecodeBinary(const QString& text);
    static QString UnquoteValue(const QString& raw);
    static QString QuoteValue(const QString& value);

    // The file layer under LoadFile: reads the whole file at `path` into `bytes`.
    using FileReader = std::function<LoadResult(const QString& path, QByteArray& bytes)>;
    static LoadResult ReadFile(const QString& path, QByteArray& bytes);
    // Puts another reader in place of ReadFile (tests use one that fails); an
    // empty function restores ReadFile. Returns the previous one.
    static FileReader SetFileReader(FileReader reader);

private:
    struct Line {
        QString text; // the line as read or written
        QString key;  // for a key line: its name, as the file spells it
        bool isKey = false;
    };
    // A section: its header line and the lines up to the next header. The lines
    // in front of the first header form a block without a name.
    struct Block {
        bool isSection = false;
        QString name;   // the section's name, as the file spells it
        QString header; // the header line as read or written
        QList<Line> lines;
        QHash<QString, int> keys; // folded key name -> its first line
        int lastKey = -1;         // the last key line; new keys go behind it
    };
    const Block* FindBlock(const QString& section) const;
    const Line* FindLine(const QString& section, const QString& key) const;
    static QString Fold(const QString& name) { return name.toCaseFolded(); }

    QString m_path;
    std::vector<Block> m_blocks;    // in file order; empty, or a nameless block first
    QHash<QString, int> m_sections; // folded section name -> its first block
};

// The program's profile: one INI file named by SetProfileName that every profile
// read and write goes to. Reads see the file as it stands on disk (it is read
// again when it changed); each write is saved at once unless a CProfileBatch is
// alive, which saves once at its end.
void SetProfileName(const QString& path);
QString GetProfileName();

QString GetProfileString(const QString& section, const QString& key, const QString& def = {});
int GetProfileInt(const QString& section, const QString& key, int def);
// The bytes of a byte record, or nothing when missing or not a valid record (see
// CIniFile::GetBinary).
std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& key, int size = -1);
bool HasProfileKey(const QString& section, const QString& key);

// True when the profile's file exists but could not be read completely. Until
// SetProfileName names a file again, that file is then never written: the
// profile keeps what it read before (nothing, when the first read failed) and
// the writes made since, every later write and CProfileBatch::Commit report false.
bool IsProfileUnreadable();

// Each returns false when the file could not be written.
bool WriteProfileString(const QString& section, const QString& key, const QString& value);
bool WriteProfileInt(const QString& section, const QString& key, int value);
bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& bytes);

// Gathers the profile writes made while it lives into one save of the file. Its
// reads see the file as it stood at the first of them: the file is not looked at
// again while the batch lives.
class CProfileBatch {
public:
    CProfileBatch();
    ~CProfileBatch();
    CProfileBatch(const CProfileBatch&) = delete;
    CProfileBatch& operator=(const CProfileBatch&) = delete;
    // Saves now; false when the file could not be written. The destructor saves
    // what is still pending.
    bool Commit();
};
