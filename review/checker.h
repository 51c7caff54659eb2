#pragma once
// The answer checker: compares a typed answer with a card side word by word,
// picks the best of several alternative solutions, marks the differences in the
// answer and solution panes, and strips comments from texts and panes.
//
// The checker keeps the results of its last comparison; the marking operations
// draw on them, so a caller marks right after comparing.
#include "platform/charformat.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

class CChecker {
public:
    CChecker() = default;

    // Settings (section "Options: Checker"). The option sheet edits them directly.
    int m_bIgnoreCase = 1;         // 1: letter case (A to Z only) does not count
    int m_nWordCheck = 1;          // 1: words in any order; 0: exact order
    QString m_strIgnore[2] = {QStringLiteral(" .,;()!?"), QStringLiteral(" .,;()!?")}; // front, back
    QString m_strCommentStart = QStringLiteral("/*");
    QString m_strCommentEnd = QStringLiteral("*/");
    int m_nSide = 0;               // side of the solution: 0 front, 1 back
    int m_nWordStyle = CFE_BOLD;   // effect bits of unmatched words
    COLORREF m_crWordColor = RGB(255, 0, 0);
    int m_nSpanStyle = CFE_UNDERLINE; // effect bits of the differing span
    COLORREF m_crSpanColor = RGB(0, 0, 0);
    int m_nColorTarget = 1;        // 0: colour the span; otherwise colour the words
    int m_bMarkAnswer = 1;
    int m_bMarkSolution = 1;
    QString m_strOrTag = QStringLiteral("/&/");

    // Reads the section "Options: Checker" of the profile; missing keys take
    // their defaults.
    void LoadSettings();
    // Writes every key of the section, in one save of the profile; false when the
    // file could not be written.
    bool SaveSettings() const;

    // Replaces CR LF by LF in the text (the caller keeps that change) and appends
    // its alternatives, separated by the OR tag, to the list.
    void SplitAlternatives(QString& text, QStringList& alternatives) const;
    // Index of the alternative that shares most characters with the answer
    // (0 for an empty list); case always counts here.
    int BestAlternative(const QStringList& alternatives, const QString& answer) const;
    // Makes `solution` the alternative of it that is best for `answer` (it
    // stays whole when it has none) and returns where that alternative starts
    // in the whole solution.
    int ChooseAlternative(QString& solution, const QString& answer) const;

    // 0: right; a positive count: solution words missing or mistyped; -1: all words
    // there but, in exact-order mode, not in the solution's order.
    int Compare(QString answer, QString solution);

    // Formats the differences of the last comparison in the answer document.
    void MarkAnswer(QTextDocument* doc) const;
    // Formats the differences in the solution document; offset is the document
    // position of the compared solution's first character.
    void MarkSolution(int offset, QTextDocument* doc) const;

    // Deletes comments; an unclosed comment runs to the end of the text. Does
    // nothing unless both delimiters are non-empty.
    static void RemoveComments(QString& text, const QString& start, const QString& end);
    void RemoveComments(QString& text) const { RemoveComments(text, m_strCommentStart, m_strCommentEnd); }
    // Deletes complete comments from a document, keeping all other formatting.
    // An unclosed comment stays.
    void RemoveCommentsInPane(QTextDocument* doc) const;

    // Deletes every character of the side's ignore set, CR, LF, tab, blank and
    // embedded objects.
    void RemoveIgnoredChars(QString& text) const;

    // Position of the next significant character from pos in direction +1 or -1,
    // skipping ignored characters and comments; negative when there is none.
    int NextSignificantChar(const QString& text, int pos, int dir) const;
    // Appends the words of a text (maximal runs of significant characters at
    // consecutive positions) and, when given, their start positions.
    void SplitWords(QStringList& words, const QString& text, QList<int>* positions) const;

    // Results of the last comparison.
    const QStringList& AnswerWordsLeft() const { return m_answerWords; }
    const QList<int>& AnswerWordPositions() const { return m_answerPositions; }
    const QStringList& SolutionWordsLeft() const { return m_solutionWords; }
    const QList<int>& SolutionWordPositions() const { return m_solutionPositions; }
    int WordBalance() const { return m_nWordBalance; }
    int AnswerSpanStart() const { return m_nAnswerSpanStart; }
    int AnswerSpanEnd() const { return m_nAnswerSpanEnd; }
    int SolutionPrefixStop() const { return m_nSolutionPrefixStop; }
    int SolutionSuffixStop() const { return m_nSolutionSuffixStop; }

    // The character formats used for unmatched words and for the differing span.
    CHARFORMAT WordFormat() const;
    CHARFORMAT SpanFormat() const;

private:
    // What counts as insignificant in one comparison.
    struct Rules {
        QString ignored;
        QString start;
        QString end;
    };
    Rules CurrentRules() const;
    static int NextSignificant(const Rules& rules, const QString& text, int pos, int dir);
    static void SplitWords(const Rules& rules, QStringList& words, const QString& text, QList<int>* positions);
    const QString& SideIgnoreSet() const { return m_strIgnore[m_nSide == 1 ? 1 : 0]; }

    QStringList m_answerWords;
    QList<int> m_answerPositions;
    int m_nWordBalance = 0;
    QStringList m_solutionWords;
    QList<int> m_solutionPositions;
    int m_nAnswerSpanStart = -1;
    int m_nAnswerSpanEnd = -1;
    int m_nSolutionPrefixStop = -1;
    int m_nSolutionSuffixStop = -1;
    // Lengths of the last compared texts, which bound the marks.
    int m_nAnswerLength = 0;
    int m_nSolutionLength = 0;
};

// The program's checker (the one the window services hold), or one read from
// the settings when there is none.
const CChecker& ProgramChecker();
