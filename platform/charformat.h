#pragma once
// The character-format record that travels between panes, the format bar, decks,
// key sets and the settings file (60 bytes in files), and the logical-font
// record (92 bytes, wide face name).
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>

class CArchive;

enum : quint32 {
    CFM_BOLD = 0x00000001,
    CFM_ITALIC = 0x00000002,
    CFM_UNDERLINE = 0x00000004,
    CFM_STRIKEOUT = 0x00000008,
    CFM_PROTECTED = 0x00000010,
    CFM_SIZE = 0x80000000,
    CFM_COLOR = 0x40000000,
    CFM_FACE = 0x20000000,
    CFM_OFFSET = 0x10000000,
    CFM_CHARSET = 0x08000000,
    CFM_ALL = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_SIZE | CFM_COLOR |
              CFM_FACE | CFM_OFFSET | CFM_CHARSET,

    CFE_BOLD = 0x0001,
    CFE_ITALIC = 0x0002,
    CFE_UNDERLINE = 0x0004,
    CFE_STRIKEOUT = 0x0008,
    CFE_PROTECTED = 0x0010,
    CFE_AUTOCOLOR = 0x40000000,
};

using COLORREF = quint32; // 0x00BBGGRR
constexpr COLORREF RGB(int r, int g, int b) { return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16); }
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

struct CHARFORMAT {
    static constexpr int kSize = 60;
    quint32 cbSize = kSize;
    quint32 dwMask = 0;
    quint32 dwEffects = 0;
    qint32 yHeight = 0; // twips
    qint32 yOffset = 0;
    COLORREF crTextColor = 0;
    quint8 bCharSet = 0;
    quint8 bPitchAndFamily = 0;
    char szFaceName[32] = {}; // Windows-1252, always NUL-terminated

    QString FaceName() const;
    void SetFaceName(const QString& face); // at most 31 characters are kept

    // The 60 bytes as they stand in files (two padding bytes at the end).
    QByteArray ToBytes() const;
    // Reads 60 bytes; the face name is NUL-terminated whatever the bytes hold.
    static CHARFORMAT FromBytes(const QByteArray& bytes);
    void Write(CArchive& ar) const;
    void Read(CArchive& ar);

    friend bool operator==(const CHARFORMAT& a, const CHARFORMAT& b) { return a.ToBytes() == b.ToBytes(); }
};

struct LOGFONT {
    static constexpr int kSize = 92;
    qint32 lfHeight = 0;
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = 0;
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {}; // always NUL-terminated

    QString FaceName() const;
    void SetFaceName(const QString& face);
    QByteArray ToBytes() const;
    static LOGFONT FromBytes(const QByteArray& bytes);

    friend bool operator==(const LOGFONT& a, const LOGFONT& b) { return a.ToBytes() == b.ToBytes(); }
};
