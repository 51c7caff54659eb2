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
//   is read as Windows-1252 and written back as UTF-8;
// - byte records are two capital letters per byte: 'A' plus the low four bits,
//   then 'A' plus the high four bits.
// Every write of the file goes through QSaveFile, so a failed write leaves the
// old file untouched.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(const QString& path) : m_path(path) {}

    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    // Reads the file. A missing or unreadable file gives an empty profile and false.
    bool Load();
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

private:
    struct Line {
        QString text;    // the line as read or written
        QString section; // for a section header: its name
        QString key;     // for a key line: its name
        bool isSection = false;
        bool isKey = false;
    };
    int FindSection(const QString& section) const;
    int FindKey(const QString& section, const QString& key) const;
    static Line ParseLine(const QString& text);

    QString m_path;
    QList<Line> m_lines;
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

// Each returns false when the file could not be written.
bool WriteProfileString(const QString& section, const QString& key, const QString& value);
bool WriteProfileInt(const QString& section, const QString& key, int value);
bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& bytes);

// Gathers the profile writes made while it lives into one save of the file.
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
