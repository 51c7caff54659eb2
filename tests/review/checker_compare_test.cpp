/*
 * Runs the text side of CChecker on plain strings: splitting a solution into alternatives,
 * choosing one, breaking texts into words and walking around or cutting out comments. The large
 * table takes an answer along the whole path, SplitAlternatives, BestAlternative and Compare, and
 * then reads from SolutionWordsLeft what that comparison left in the checker. The smaller tests
 * pin down single steps, with positions and odd delimiters the table can't show. Settings are
 * public fields to be set before the calls, since delimiters, ignored characters and the or tag
 * decide how a text is cut.
 */
#include "review/checker.h"

#include <gtest/gtest.h>

namespace {

// Qt puts this character into a document's plain text where a picture stands, so the table can
// test pictures without building a document.
const QString kPic = QString(QChar(QChar::ObjectReplacementCharacter));

// One check as the review window runs it: split the solution into alternatives,
// pick the best one when there are several, compare the answer with it.
struct CheckCase {
    const char* name;
    QString answer;
    QString solution;
    // Zero or more counts the solution words the answer lacks. The value -1 stands for the right
    // words in the wrong order, which the exact check reports and the any-order check lets pass as
    // 0.
    int expected;       // result of the comparison
    int chosen = 0;     // index of the alternative compared
    int wordCheck = 1;  // 1 any order, 0 exact order
    int ignoreCase = 1;
    QString commentStart = QStringLiteral("/*");
    QString commentEnd = QStringLiteral("*/");
    QString ignoreFront = QStringLiteral(" .,;()!?");
};

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, ChoosesAndCompares)
{
    const CheckCase& c = GetParam();
    CChecker checker;
    checker.m_nWordCheck = c.wordCheck;
    checker.m_bIgnoreCase = c.ignoreCase;
    checker.m_strCommentStart = c.commentStart;
    checker.m_strCommentEnd = c.commentEnd;
    checker.m_strIgnore[0] = c.ignoreFront;
    // The other side gets a different set, so reading the wrong index would show: with side 0
    // "a,b" must split at the comma, which this set doesn't hold.
    checker.m_strIgnore[1] = QStringLiteral("?");
    checker.m_nSide = 0;

    // SplitAlternatives changes the string it is given, turning CR LF into LF, so it gets a copy
    // of the constant case.
    QString solution = c.solution;
    QStringList alternatives;
    checker.SplitAlternatives(solution, alternatives);
    ASSERT_FALSE(alternatives.isEmpty());
    const int chosen = alternatives.size() > 1 ? checker.BestAlternative(alternatives, c.answer) : 0;
    EXPECT_EQ(chosen, c.chosen);
    // value() gives an empty string for an index out of range, so a bad choice fails the
    // expectations instead of stopping the program.
    EXPECT_EQ(checker.Compare(c.answer, alternatives.value(chosen)), c.expected);
    // Extra answer words never count: the result is what the solution misses.
    if (c.expected >= 0) {
        EXPECT_EQ(c.expected, checker.SolutionWordsLeft().size());
    }
}

// After the expected result come the chosen index, word check, case switch, delimiters and ignored
// characters. So 1, 0, 1, 0 means one word missing, first alternative, any order, case counts.
// With REM and END, "ab rem x end" leaves rem, x and end over for "ab" once case counts, but
// nothing when folded, as the comment then hides them. OrTagAtStartIsNoSplit misses 1 because
// "/&/a" stays one word, which "a" doesn't match. OrCaseCountsInChoice shows that the choice minds
// case even while the comparison ignores it.
const CheckCase kChecks[] = {
    {"EmptyBoth", "", "", 0},
    {"EmptyAnswer", "", "abc", 1},
    {"EmptySolution", "abc", "", 0},
    {"Same", "the house", "the house", 0},
    {"AnyOrder", "house the", "the house", 0},
    {"ExactOrderSwapped", "house the", "the house", -1, 0, 0},
    {"ExactOrderRight", "the house", "the house", 0, 0, 0},
    {"ExtraWord", "the big house", "the house", 0},
    {"ExtraWordExact", "the big house", "the house", 0, 0, 0},
    {"MissingWord", "the house", "the big house", 1},
    {"MistypedWords", "teh hose", "the house", 2},
    {"RepeatedWordPairsOnce", "the the", "the house the", 1},
    {"IgnoredCharSplitsWord", "a,b", "a b", 0},
    {"JoinedWords", "ab", "a b", 2},
    {"OnlyIgnoredChars", " .,;", "", 0},
    {"LineBreaksAreBlanks", "the\r\nhouse", "the\nhouse", 0},
    {"CommentSplitsWord", "ab cd", "ab/*x*/cd", 0},
    {"CommentDoesNotJoin", "abcd", "ab/*x*/cd", 2},
    {"CommentInAnswer", "the /*article*/ house", "the house", 0},
    {"UnclosedCommentHidesRest", "ab", "ab /* cd", 0},
    {"UnclosedCommentInAnswer", "ab /* cd", "ab cd", 1},
    {"SameDelimiterSkipsOnlyItself", "a c", "a#b#c", 1, 0, 1, 1, "#", "#"},
    {"FoldsAtoZ", "THE HOUSE", "the house", 0},
    {"FoldsOnlyAtoZ", "\u00c4PFEL", "\u00e4pfel", 1},
    {"CaseCountsWhenOff", "The house", "the house", 1, 0, 1, 0},
    {"FoldedDelimiters", "ab", "ab rem x end", 0, 0, 1, 1, "REM", "END"},
    {"FoldedIgnoreSet", "a b", "aqb", 0, 0, 1, 1, "/*", "*/", " Q"},
    {"UnfoldedWhenOff", "ab", "ab rem x end", 3, 0, 1, 0, "REM", "END"},
    {"StartWithoutEnd", "a /*b", "a /*b", 0, 0, 0, 1, "/*", ""},
    {"StartWithoutEndIsText", "a b", "a /*b", 1, 0, 1, 1, "/*", ""},
    {"PictureIsNoWord", "house", "house " + kPic, 0},
    {"PictureAlone", "", kPic, 0},
    {"PictureSplitsWord", "ab cd", "ab" + kPic + "cd", 0},
    {"OrPicksSecond", "The Home", "the house /&/ the home", 0, 1},
    {"OrPicksFirst", "the house", "the house /&/ the home", 0, 0},
    {"OrWrongAnswerMissesWords", "the hause", "the house /&/ a tree", 1, 0},
    {"OrTieKeepsEarlier", "az", "ax/&/ay", 1, 0},
    {"OrCaseCountsInChoice", "house", "House/&/house", 0, 1, 1, 1},
    {"OrExactMatchWins", "b", "a/&/b/&/b", 0, 1},
    {"OrEmptyAlternativeTakesEmptyAnswer", "", "a/&//&/b", 0, 1},
    {"OrEmptyAlternativeScoresByLength", "a", "xyz/&//&/qq", 0, 1},
    {"OrTagAtStartIsNoSplit", "a", "/&/a/&/b", 1, 0},
    {"OrAlternativeComments", "the house", "tree /&/ the house /*x*/", 0, 1},
};

// GoogleTest needs names that are unique and free of blanks and punctuation, so a new row must
// have such a name.
INSTANTIATE_TEST_SUITE_P(Checker, CheckTable, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST(CheckerAlternatives, SplitsAtTheOrTag)
{
    // A tag at the end gives an empty last alternative, while one at the very start stays part of
    // the first. An empty tag turns splitting off, and an empty text still gives one empty
    // alternative.
    struct Case {
        QString tag;
        QString text;
        QStringList expected;
    } cases[] = {
        {"/&/", "a/&/b", {"a", "b"}},
        {"/&/", "a/&//&/b", {"a", "", "b"}},
        {"/&/", "a/&/", {"a", ""}},
        {"/&/", "/&/a/&/b", {"/&/a/&/b"}},
        {"", "a/&/b", {"a/&/b"}},
        {"/&/", "", {""}},
    };
    for (const Case& c : cases) {
        CChecker checker;
        checker.m_strOrTag = c.tag;
        QString text = c.text;
        // The entry put in beforehand shows that the split appends and doesn't clear, so a caller
        // must pass an empty list if index 0 is to be the first alternative.
        QStringList list{"kept"};
        checker.SplitAlternatives(text, list);
        EXPECT_EQ(list, QStringList{"kept"} + c.expected) << c.text.toStdString();
    }
    // The caller's text keeps its line feeds.
    CChecker checker;
    QString text = "a\r\nb/&/c\r\n";
    QStringList list;
    checker.SplitAlternatives(text, list);
    EXPECT_EQ(text, "a\nb/&/c\n");
    EXPECT_EQ(list, (QStringList{"a\nb", "c\n"}));
    // An empty list also gives 0, so the index alone doesn't prove that there is an alternative.
    EXPECT_EQ(checker.BestAlternative({}, "x"), 0);
}

TEST(CheckerAlternatives, ChoosesTheBestAndTellsWhereItStarts)
{
    struct Case {
        QString solution, answer, chosen;
        // Counts the alternatives before the chosen one plus a tag for each. For cur that is 3 + 3
        // for dog and 5 + 3 for hound, so 14.
        int offset;
    } cases[] = {
        {"house/&/home", "home", "home", 8},
        {"house/&/home", "hous", "house", 0},
        {"dog/&/hound/&/cur", "cur", "cur", 14},
        {"single", "x", "single", 0},
        {"a\r\nb/&/c", "c", "c", 6}, // counted after CR LF became LF
    };
    CChecker checker;
    checker.m_strOrTag = "/&/";
    for (const Case& c : cases) {
        // ChooseAlternative overwrites its argument with the chosen alternative, so it works on a
        // copy, which is checked afterwards.
        QString solution = c.solution;
        EXPECT_EQ(checker.ChooseAlternative(solution, c.answer), c.offset) << c.solution.toStdString();
        EXPECT_EQ(solution, c.chosen) << c.solution.toStdString();
    }
}

TEST(CheckerWords, SplitsWithPositionsAndWalksBothWays)
{
    CChecker checker;
    QStringList words;
    QList<int> positions;
    checker.SplitWords(words, "ab/*x*/cd, e\n(f)", &positions);
    EXPECT_EQ(words, (QStringList{"ab", "cd", "e", "f"}));
    // Positions refer to the uncut text: the comment fills 2 to 6, so cd starts at 7, and f stands
    // at 14 behind the bracket.
    EXPECT_EQ(positions, (QList<int>{0, 7, 11, 14}));

    // The walk starts one step beyond pos, forwards for dir 1 and backwards for -1, and gives the
    // index of the next character that counts, or -1. In "ab, cd" from 4 it passes the blank at 3
    // and the comma at 2 and stops at 1.
    struct Walk {
        QString text;
        int pos;
        int dir;
        int expected;
    } walks[] = {
        {"ab/*x*/cd", 1, 1, 7},   // over a comment
        {"ab/*x*/cd", 7, -1, 1},  // back over it
        {"ab, cd", 4, -1, 1},     // back over ignored characters
        {"ab, ", 1, 1, -1},       // ran out
        {"ab/*cd", 1, 1, -1},     // unclosed comment hides the rest
        {"ab*/cd", 4, -1, -1},    // so does an end without a start
        {"*/cd", 2, -1, 1},       // an end at the very front is no comment
    };
    for (const Walk& w : walks)
        EXPECT_EQ(checker.NextSignificantChar(w.text, w.pos, w.dir), w.expected)
            << w.text.toStdString() << " from " << w.pos << " dir " << w.dir;

    // The same string as start and end: forwards only the delimiter is skipped,
    // backwards the text between two delimiters is a comment.
    checker.m_strCommentStart = checker.m_strCommentEnd = "#";
    EXPECT_EQ(checker.NextSignificantChar("a#b#c", 0, 1), 2);
    EXPECT_EQ(checker.NextSignificantChar("a#b#c", 4, -1), 0);
}

TEST(CheckerWords, WorksOnAnySideAndWithoutComments)
{
    CChecker checker;
    // Neither set holds a blank, yet "a b" falls into two words and the blank is removed below. On
    // side 1 the plus is ignored but the minus is not, so "a-b" is one word that the answer lacks.
    checker.m_strIgnore[0] = "-";
    checker.m_strIgnore[1] = "+";
    checker.m_nSide = 1;
    EXPECT_EQ(checker.Compare("a b", "a+b"), 0);
    EXPECT_EQ(checker.Compare("a b", "a-b"), 1);
    QString text = "a+-b c";
    checker.RemoveIgnoredChars(text);
    EXPECT_EQ(text, "a-bc");

    // Either delimiter empty: nothing is a comment and no walk loops.
    for (auto [start, end] : {std::pair<QString, QString>{"/*", ""}, {"", "*/"}, {"", ""}}) {
        checker.m_strCommentStart = start;
        checker.m_strCommentEnd = end;
        QStringList words;
        checker.SplitWords(words, "a/*b*/c", nullptr);
        EXPECT_EQ(words, QStringList{"a/*b*/c"});
        EXPECT_EQ(checker.NextSignificantChar("a/*b*/c", 6, -1), 5);
    }
}

TEST(CheckerComments, RemovesFromText)
{
    // An unclosed start cuts off the rest, but an end without a start stays, unlike in the
    // backward walk. With "#" at both ends the text between is cut too: "a#b#c#d" loses "#b#" and
    // then the open "#d", which leaves "ac".
    struct Case {
        QString start, end, text, expected;
    } cases[] = {
        {"/*", "*/", "ab/*x*/cd", "abcd"},
        {"/*", "*/", "a/*x*/b/*y*/c", "abc"},
        {"/*", "*/", "a/*x", "a"},
        {"/*", "*/", "a*/b", "a*/b"},
        {"/*", "*/", "/*/", ""},
        {"#", "#", "a#b#c#d", "ac"},
        {"/*", "", "a/*x*/b", "a/*x*/b"},
        {"", "*/", "a/*x*/b", "a/*x*/b"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        CChecker::RemoveComments(text, c.start, c.end);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
    CChecker checker;
    QString text = "Haus /*das*/";
    checker.RemoveComments(text);
    EXPECT_EQ(text, "Haus ");
}

} // namespace
