/*
 * Compares a typed answer with a solution and marks the differences in rich-text documents. Both
 * texts are read through one set of rules that skips ignored characters and comments; the
 * remaining characters are grouped into words, equal words are paired off, and two scans from the
 * front and the back find where the texts part. Compare leaves the unpaired words, positions and
 * spans in members, and MarkAnswer and MarkSolution turn these into formats, so they must follow
 * the Compare call whose result they show. When a solution lists alternatives, ChooseAlternative
 * comes first and returns the offset that MarkSolution needs.
 */
#include "review/checker.h"

#include "platform/charformatbridge.h"
#include "platform/profile.h"
#include "platform/windowservices.h"

#include <QColor>
#include <QFont>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>

namespace {

// Characters that never count, whatever the ignore set says: white space, and
// the object character that stands for a picture in a pane.
const QString kAlwaysIgnored = QStringLiteral("\t\n\r ") + QChar(QChar::ObjectReplacementCharacter);

// Only the 26 capital letters A to Z are folded.
QString FoldAtoZ(QString s)
{
    // Replaces characters one for one, so the length stays the same and positions found in the
    // folded text hold for the unfolded one. Letters such as "Ä" and "ä" stay different.
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return s;
}

// A line break must count as one character, as a paragraph break does in a QTextDocument;
// otherwise each "\r\n" would shift all later marks by one.
void CrLfToLf(QString& s) { s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// An empty text matches at every position within bounds, so callers rule out empty delimiters
// first.
bool OccursAt(const QString& text, int pos, const QString& what)
{
    return pos >= 0 && pos + what.size() <= text.size() && QStringView(text).mid(pos, what.size()) == what;
}

// Merges a format over [from, to), clipped to [lo, hi] and to the document.
void MarkRange(QTextCursor& cursor, int from, int to, int lo, int hi, const QTextCharFormat& format)
{
    // characterCount includes the final paragraph separator, so the last valid cursor position is
    // one less: a document holding "abc" counts 4 and ends at 3.
    const int docEnd = cursor.document()->characterCount() - 1;
    from = std::max(from, std::max(lo, 0));
    to = std::min(to, std::min(hi, docEnd));
    if (from >= to)
        return;
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

// The mask names what the format changes. The colour is always filled in but takes effect only
// with CFM_COLOR, so the word and span formats can be merged over each other without a clash of
// colours.
CHARFORMAT MakeFormat(int style, COLORREF colour, bool withColour)
{
    CHARFORMAT cf;
    cf.dwEffects = quint32(style) & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE);
    cf.dwMask = cf.dwEffects; // effects are switched on, never off
    if (withColour)
        cf.dwMask |= CFM_COLOR;
    cf.crTextColor = colour;
    return cf;
}

} // namespace

namespace {
const QString kSection = QStringLiteral("Options: Checker");
const QString kDefaultIgnore = QStringLiteral(" .,;()!?");
} // namespace

// Each key falls back to its own default when it is not stored. Keys and types must stay in step
// with SaveSettings, or a saved value would not be found again.
void CChecker::LoadSettings()
{
    m_bIgnoreCase = GetProfileInt(kSection, QStringLiteral("IgnoreCase"), 1);
    m_nWordCheck = GetProfileInt(kSection, QStringLiteral("WordCheck"), 1);
    m_strIgnore[0] = GetProfileString(kSection, QStringLiteral("Ignore1"), kDefaultIgnore);
    m_strIgnore[1] = GetProfileString(kSection, QStringLiteral("Ignore2"), kDefaultIgnore);
    m_strCommentStart = GetProfileString(kSection, QStringLiteral("Comment Start"), QStringLiteral("/*"));
    m_strCommentEnd = GetProfileString(kSection, QStringLiteral("Comment End"), QStringLiteral("*/"));
    m_strOrTag = GetProfileString(kSection, QStringLiteral("Or"), QStringLiteral("/&/"));
    m_nWordStyle = GetProfileInt(kSection, QStringLiteral("HighlightStyleWord"), CFE_BOLD);
    m_crWordColor = COLORREF(GetProfileInt(kSection, QStringLiteral("HighlightColorWord"), int(RGB(255, 0, 0))));
    m_nSpanStyle = GetProfileInt(kSection, QStringLiteral("HighlightStyleSentence"), CFE_UNDERLINE);
    m_crSpanColor = COLORREF(GetProfileInt(kSection, QStringLiteral("HighlightColorSentence"), int(RGB(0, 0, 0))));
    m_nColorTarget = GetProfileInt(kSection, QStringLiteral("HighlightColorTarget"), 1);
    m_bMarkAnswer = GetProfileInt(kSection, QStringLiteral("MarkDiffsInput"), 1);
    m_bMarkSolution = GetProfileInt(kSection, QStringLiteral("MarkDiffsSolution"), 1);
}

bool CChecker::SaveSettings() const
{
    // The writes below are gathered in the batch, and its Commit supplies the result of the whole
    // save.
    CProfileBatch batch;
    WriteProfileInt(kSection, QStringLiteral("IgnoreCase"), m_bIgnoreCase);
    WriteProfileInt(kSection, QStringLiteral("WordCheck"), m_nWordCheck);
    WriteProfileString(kSection, QStringLiteral("Ignore1"), m_strIgnore[0]);
    WriteProfileString(kSection, QStringLiteral("Ignore2"), m_strIgnore[1]);
    WriteProfileString(kSection, QStringLiteral("Comment Start"), m_strCommentStart);
    WriteProfileString(kSection, QStringLiteral("Comment End"), m_strCommentEnd);
    WriteProfileString(kSection, QStringLiteral("Or"), m_strOrTag);
    WriteProfileInt(kSection, QStringLiteral("HighlightStyleWord"), m_nWordStyle);
    WriteProfileInt(kSection, QStringLiteral("HighlightColorWord"), int(m_crWordColor));
    WriteProfileInt(kSection, QStringLiteral("HighlightStyleSentence"), m_nSpanStyle);
    WriteProfileInt(kSection, QStringLiteral("HighlightColorSentence"), int(m_crSpanColor));
    // The colour target has a key of its own; the span colour key holds only the colour.
    WriteProfileInt(kSection, QStringLiteral("HighlightColorTarget"), m_nColorTarget);
    WriteProfileInt(kSection, QStringLiteral("MarkDiffsInput"), m_bMarkAnswer);
    WriteProfileInt(kSection, QStringLiteral("MarkDiffsSolution"), m_bMarkSolution);
    return batch.Commit();
}

// Returns a copy, so Compare can fold the rules to lower case without touching the settings.
CChecker::Rules CChecker::CurrentRules() const
{
    return Rules{SideIgnoreSet() + kAlwaysIgnored, m_strCommentStart, m_strCommentEnd};
}

int CChecker::NextSignificantChar(const QString& text, int pos, int dir) const
{
    return NextSignificant(CurrentRules(), text, pos, dir);
}

// Finds the next character that counts, starting beside pos and never testing pos itself. A
// forward walk therefore starts at -1 and a backward one at the text's size. The result is -1 when
// nothing is left.
int CChecker::NextSignificant(const Rules& rules, const QString& text, int pos, int dir)
{
    const int n = int(text.size());
    // An empty delimiter on either side would match everywhere: comments need both.
    const bool comments = !rules.start.isEmpty() && !rules.end.isEmpty();
    const int step = dir < 0 ? -1 : 1;
    int p = pos + step;
    bool skipped = true;
    while (p >= 0 && p < n && skipped) {
        skipped = false;
        if (step > 0) {
            while (p < n && rules.ignored.contains(text[p])) {
                ++p;
                skipped = true;
            }
            if (comments && OccursAt(text, p, rules.start)) {
                const int e = int(text.indexOf(rules.end, p));
                if (e < 0)
                    return -1; // an unclosed comment hides the rest
                p = e + int(rules.end.size());
                skipped = true;
            }
        } else {
            while (p >= 0 && rules.ignored.contains(text[p])) {
                --p;
                skipped = true;
            }
            const int endBegin = p - int(rules.end.size()) + 1;
            if (comments && p >= 0 && endBegin >= 1 && OccursAt(text, endBegin, rules.end)) {
                // p - 1 >= 0 here, since the end delimiter begins at 1 or later.
                const int s = int(text.lastIndexOf(rules.start, p - 1));
                // An end delimiter with no start before it hides everything in front of it, the
                // mirror of the unclosed comment above.
                if (s < 0)
                    return -1;
                p = s - 1;
                skipped = true;
            }
        }
    }
    return (p >= 0 && p < n) ? p : -1;
}

void CChecker::SplitWords(QStringList& words, const QString& text, QList<int>* positions) const
{
    SplitWords(CurrentRules(), words, text, positions);
}

// A word is a run of significant characters that lie directly side by side; any gap ends it. "ab,
// cd" has significant positions 0, 1, 4 and 5, giving "ab" at 0 and "cd" at 4. A comment inside a
// word splits it as well. Results are appended, so the caller clears the lists, and words and
// positions stay parallel.
void CChecker::SplitWords(const Rules& rules, QStringList& words, const QString& text, QList<int>* positions)
{
    int p = NextSignificant(rules, text, -1, 1);
    while (p >= 0) {
        const int begin = p;
        int q = NextSignificant(rules, text, p, 1);
        while (q == p + 1) {
            p = q;
            q = NextSignificant(rules, text, p, 1);
        }
        words.append(text.mid(begin, p - begin + 1));
        if (positions)
            positions->append(begin);
        p = q;
    }
}

// Returns the number of solution words without a partner when any word on either side is left
// over. If all words pair up, the result is 0, or -1 when m_nWordCheck is 0 and the texts still
// differ in order or spacing. The texts are taken by value because they are normalised and folded
// here.
int CChecker::Compare(QString answer, QString solution)
{
    CrLfToLf(answer);
    CrLfToLf(solution);
    Rules rules = CurrentRules();
    if (m_bIgnoreCase) {
        answer = FoldAtoZ(answer);
        solution = FoldAtoZ(solution);
        // The rules must be folded with the texts; a delimiter with capitals would no longer be
        // found in a lower-case text.
        rules.ignored = FoldAtoZ(rules.ignored);
        rules.start = FoldAtoZ(rules.start);
        rules.end = FoldAtoZ(rules.end);
    }
    // Taken after the line breaks are normalised, so that these lengths fit the documents. They
    // later confine the marks to the compared text.
    m_nAnswerLength = int(answer.size());
    m_nSolutionLength = int(solution.size());

    m_answerWords.clear();
    m_answerPositions.clear();
    m_solutionWords.clear();
    m_solutionPositions.clear();
    SplitWords(rules, m_answerWords, answer, &m_answerPositions);
    SplitWords(rules, m_solutionWords, solution, &m_solutionPositions);

    // Pair equal words regardless of order; what stays has no partner.
    for (int i = 0; i < m_answerWords.size();) {
        // Each solution word can serve as a partner once. Answer "the the cat" against "the cat
        // sat" pairs one "the" and "cat", leaving "the" and "sat". After a removal i stays put,
        // since the next word has moved into its place, and the position lists shrink along with
        // the word lists.
        const int j = int(m_solutionWords.indexOf(m_answerWords[i]));
        if (j < 0) {
            ++i;
            continue;
        }
        m_answerWords.removeAt(i);
        m_answerPositions.removeAt(i);
        m_solutionWords.removeAt(j);
        m_solutionPositions.removeAt(j);
    }
    // Positive when more solution words than answer words are left, negative when the answer has
    // the surplus.
    m_nWordBalance = int(m_solutionWords.size() - m_answerWords.size());

    // Where the two texts start and stop to agree, seen from the front and the back.
    auto scan = [&](int startSolution, int startAnswer, int dir, int& stopSolution, int& stopAnswer) {
        // Walks both texts in step over significant characters until they differ or one ends; a
        // text that has ended reports -1. Solution "abcd" and answer "abd" stop at 2 and 2 from
        // the front, and at 2 and 1 from the back.
        int ps = startSolution, pa = startAnswer;
        for (;;) {
            ps = NextSignificant(rules, solution, ps, dir);
            pa = NextSignificant(rules, answer, pa, dir);
            if (ps < 0 || pa < 0 || solution[ps] != answer[pa])
                break;
        }
        stopSolution = ps < 0 ? -1 : ps;
        stopAnswer = pa < 0 ? -1 : pa;
    };
    int answerPrefix = -1, answerSuffix = -1;
    scan(-1, -1, 1, m_nSolutionPrefixStop, answerPrefix);
    scan(int(solution.size()), int(answer.size()), -1, m_nSolutionSuffixStop, answerSuffix);
    // The two stops can lie in either order, so they are sorted. If either is -1 the start is -1,
    // and MarkAnswer then draws no span.
    m_nAnswerSpanStart = std::min(answerPrefix, answerSuffix);
    m_nAnswerSpanEnd = std::max(answerPrefix, answerSuffix);

    if (!m_answerWords.isEmpty() || !m_solutionWords.isEmpty())
        return int(m_solutionWords.size());
    return (m_nWordCheck == 0 && answerPrefix >= 0) ? -1 : 0;
}

// Also normalises the line breaks in the caller's text, so that offsets counted later agree with
// it. At least one alternative is always appended, and without a tag it is the whole text.
void CChecker::SplitAlternatives(QString& text, QStringList& alternatives) const
{
    CrLfToLf(text);
    if (m_strOrTag.isEmpty()) {
        alternatives.append(text);
        return;
    }
    int cut = 0;
    int at = int(text.indexOf(m_strOrTag, 0));
    // Ends when no further tag is found. A tag at position 0 does not split the text either.
    while (at > 0) {
        alternatives.append(text.mid(cut, at - cut));
        cut = at + int(m_strOrTag.size());
        at = int(text.indexOf(m_strOrTag, cut));
    }
    alternatives.append(text.mid(cut));
}

// Picks the alternative that shares the most characters with the answer, less the difference in
// length; an exact match wins at once and a tie keeps the earlier one. For the answer "auto",
// "car" scores 1 - 1 = 0 and "autos" 4 - 1 = 3.
int CChecker::BestAlternative(const QStringList& alternatives, const QString& answer) const
{
    auto clean = [this](QString s) {
        // Comments go first: if the ignore set held a character of a delimiter, removing ignored
        // characters earlier would destroy the delimiter.
        RemoveComments(s);
        RemoveIgnoredChars(s);
        return s;
    };
    const QString a = clean(answer);
    int bestScore = -999;
    int best = 0;
    for (int i = 0; i < alternatives.size(); ++i) {
        const QString alt = clean(alternatives[i]);
        if (alt == a)
            return i;
        QString rest = alt;
        int common = 0;
        for (QChar c : a) {
            if (rest.isEmpty())
                break;
            const qsizetype k = rest.indexOf(c);
            if (k >= 0) {
                ++common;
                // Each matched character is used up, so a letter repeated in the answer counts
                // only as often as the alternative has it.
                rest.remove(k, 1);
            }
        }
        const int score = common - int(std::abs(a.size() - alt.size()));
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// Replaces the solution with the chosen alternative and returns where it began in the full text.
// In "car/&/auto" the second one begins at 3 + 3 = 6. MarkSolution needs this offset when the pane
// shows all alternatives.
int CChecker::ChooseAlternative(QString& solution, const QString& answer) const
{
    QStringList alternatives;
    SplitAlternatives(solution, alternatives);
    if (alternatives.size() <= 1)
        return 0;
    const int best = BestAlternative(alternatives, answer);
    int offset = 0;
    for (int i = 0; i < best; ++i)
        offset += int(alternatives[i].size() + m_strOrTag.size());
    solution = alternatives.value(best);
    return offset;
}

void CChecker::RemoveIgnoredChars(QString& text) const
{
    for (QChar c : SideIgnoreSet() + kAlwaysIgnored)
        text.remove(c);
}

void CChecker::RemoveComments(QString& text, const QString& start, const QString& end)
{
    if (start.isEmpty() || end.isEmpty())
        return;
    for (qsizetype s = text.indexOf(start); s >= 0; s = text.indexOf(start)) {
        const qsizetype e = text.indexOf(end, s + 1);
        if (e < 0)
            text.truncate(s);
        else
            text.remove(s, e + end.size() - s);
    }
}

// Deletes the comments from the document itself, as one undo step. Unlike RemoveComments, it
// leaves an unclosed comment in place.
void CChecker::RemoveCommentsInPane(QTextDocument* doc) const
{
    if (!doc || m_strCommentStart.isEmpty() || m_strCommentEnd.isEmpty())
        return;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (;;) {
        // Plain-text positions are the document's own: a paragraph break or a
        // picture is one character in both.
        const QString text = doc->toPlainText();
        const qsizetype s = text.indexOf(m_strCommentStart);
        if (s < 0)
            break;
        const qsizetype e = text.indexOf(m_strCommentEnd, s);
        if (e < 0)
            break;
        cursor.setPosition(int(s));
        cursor.setPosition(int(e + m_strCommentEnd.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

// Exactly one of the two colours is applied: the words' unless the target is 0.
CHARFORMAT CChecker::WordFormat() const { return MakeFormat(m_nWordStyle, m_crWordColor, m_nColorTarget != 0); }

CHARFORMAT CChecker::SpanFormat() const { return MakeFormat(m_nSpanStyle, m_crSpanColor, m_nColorTarget == 0); }

// The document must hold the answer last passed to Compare, since the stored positions are applied
// to it directly. The span is merged after the words, so a word inside it can carry the effects of
// both formats.
void CChecker::MarkAnswer(QTextDocument* doc) const
{
    if (!doc || !m_bMarkAnswer)
        return;
    const QTextCharFormat word = ToTextCharFormat(WordFormat());
    const QTextCharFormat span = ToTextCharFormat(SpanFormat());
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (int i = 0; i < m_answerWords.size(); ++i) {
        const int at = m_answerPositions[i];
        MarkRange(cursor, at, at + int(m_answerWords[i].size()), 0, m_nAnswerLength, word);
    }
    // The span's end is the position of its last character, while MarkRange expects the position
    // after it.
    if (m_nAnswerSpanStart >= 0)
        MarkRange(cursor, m_nAnswerSpanStart, m_nAnswerSpanEnd + 1, 0, m_nAnswerLength, span);
    cursor.endEditBlock();
}

// The offset shifts positions from the compared alternative to the full text in the pane, and lo
// and hi keep the marks out of the other alternatives. A negative offset marks nothing.
void CChecker::MarkSolution(int offset, QTextDocument* doc) const
{
    if (!doc || !m_bMarkSolution || offset < 0)
        return;
    const QTextCharFormat word = ToTextCharFormat(WordFormat());
    const QTextCharFormat span = ToTextCharFormat(SpanFormat());
    const int lo = offset;
    const int hi = offset + m_nSolutionLength;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (int i = 0; i < m_solutionWords.size(); ++i) {
        const int at = offset + m_solutionPositions[i];
        MarkRange(cursor, at, at + int(m_solutionWords[i].size()), lo, hi, word);
    }
    // The span runs from the prefix stop through the suffix stop; when the stops
    // crossed (text inserted in the answer) it covers what lies between them.
    if (m_nSolutionPrefixStop >= 0 && m_nSolutionSuffixStop >= 0) {
        // Solution "abbc" against the answer "abbbc" stops at 3 from the front and 0 from the
        // back. With offset 0 that makes a = 3 and b = 1, and the sorted range 1 to 3 marks "bb".
        const int a = offset + m_nSolutionPrefixStop;
        const int b = offset + m_nSolutionSuffixStop + 1;
        MarkRange(cursor, std::min(a, b), std::max(a, b), lo, hi, span);
    }
    cursor.endEditBlock();
}

// Prefers the checker that the window services hold. Otherwise one is loaded from the profile on
// the first such call and kept, so it does not notice settings saved later.
const CChecker& ProgramChecker()
{
    if (const CChecker* c = GetWindowServices().Checker())
        return *c;
    static const CChecker loaded = [] {
        CChecker c;
        c.LoadSettings();
        return c;
    }();
    return loaded;
}
