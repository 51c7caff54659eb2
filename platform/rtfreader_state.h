#pragma once
// The RTF reader's state: the group stack, the font and colour tables, the text
// run being gathered, and the picture or object being read. Internal to the
// reader: rtfreader.cpp tokenizes, rtfreader_control.cpp acts on control words
// and text, rtfreader_build.cpp builds the document.
#include "platform/rtfreader_codepages.h"
#include "platform/rtfreader_pictures.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTextCharFormat>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QTextCursor;

namespace rtfread {

constexpr int kMaxDepth = 200;      // deeper groups are skipped whole
constexpr int kMaxUnicodeSkip = 16; // a larger \ucN is damaged input

// NestProps: the properties of a nested table row, where only the row's end counts.
enum class Dest { Text, Skip, FontTable, ColorTable, Pict, Object, ObjResult, NestProps };

struct CharProps {
    RunFonts fonts;
    bool hidden = false; // \v: the text is dropped
    int fs = 24; // half-points
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;
    int offset = 0; // half-points, from \up / \dn
    int script = 0; // 1 super, -1 sub (from \super / \sub)

    friend bool operator==(const CharProps&, const CharProps&) = default;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharProps props;
    int uc = 1;
    qsizetype start = 0; // offset of the group's '{'
    bool hadText = false; // text or a group came in this group itself
};

struct FontEntry {
    QString name;
    int charset = 0;
    int codepage = 0; // 0: from the charset
    int pitchFamily = 0;
};

struct ObjectState {
    bool active = false;
    qsizetype start = 0;
    int depth = 0;
    int objw = 0, objh = 0, scalex = 100, scaley = 100;
    QImage result;
    double resultW = 0, resultH = 0;
};

class Reader {
public:
    Reader(const QByteArray& rtf, QTextCursor& cursor, bool wholeDocument)
        : m_in(rtf), m_cursor(cursor), m_whole(wholeDocument)
    {
    }

    void Run();

private:
    // input
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void TextByte(char c);
    void HexByte(char c);
    void OpenGroup();
    void CloseGroup();
    void Binary(int n);

    // output
    int CodePageOf(const CharProps& p) const;
    QTextCharFormat FormatOf(const CharProps& p, int font) const;
    void InsertRun(const QString& text, const CharProps& p);
    // Starts a new text run unless the current one has the properties `p`.
    void ContinueRun(const CharProps& p);
    void AddByte(char c);
    void AddChars(const QString& s);
    void FlushBytes();
    void FlushRun();
    void Paragraph();
    void EmitPending();
    void EmitImage(const QImage& image, double w, double h, const QByteArray& raw, const QByteArray& png);
    void FinishPicture(int missingBraces = 0);
    void FinishObject(qsizetype end, int missingBraces);
    void FontNameBytes();
    void FinishFontEntry();
    bool TakesFallback() const { return m_stack.back().dest == Dest::Text || m_stack.back().dest == Dest::FontTable; }
    bool SkippingFallback();

    GroupState& St() { return m_stack.back(); }
    // A group inside the document's group that holds no text and no group so far.
    bool KeepableGroup() const { return m_stack.size() >= 3 && !m_stack.back().hadText; }

    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QTextCursor& m_cursor;
    bool m_whole;

    std::vector<GroupState> m_stack;
    int m_overflow = 0; // groups opened beyond kMaxDepth, skipped
    int m_skipFallback = 0;
    bool m_ignorableNext = false; // a "\*" was just seen

    int m_ansiCp = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    int m_fontEntry = -1;
    QByteArray m_fontName; // bytes not yet decoded
    QString m_fontNameText;
    std::vector<std::optional<QColor>> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    std::optional<Picture> m_pict;
    ObjectState m_object;

    // Making a decoder is costly; one set serves every read of this thread.
    static thread_local Decoders m_decoders;
    QByteArray m_bytes;
    int m_bytesCp = 0;
    QString m_run;
    CharProps m_runProps;
    bool m_haveRun = false;
    bool m_pendingPar = false;
    CharProps m_pendingParProps;
    bool m_emittedAnything = false;
};

} // namespace rtfread
