/*
 * Takes the checker's settings through the profile file and back, with defaults for keys the file
 * lacks. The profile name is shared state, so the fixture points it at a fresh file for each test
 * and puts the former name back afterwards. The round trip saves with one CChecker and loads with
 * another, so the values have to pass through the file. Some tests also look into the file itself,
 * for the order of keys, the quoting and keys written twice.
 */
#include "platform/profile.h"
#include "review/checker.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class CheckerSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before SetProfileName replaces it, or TearDown would have no former name to
        // restore.
        m_previous = GetProfileName();
        m_path = QDir(kxtest::TempDir()).filePath(QStringLiteral("checker-%1.ini").arg(++s_count));
        // The counter starts again with each run, so a file left by an earlier run could bear the
        // same name and hide the defaults.
        QFile::remove(m_path);
        SetProfileName(m_path);
    }
    void TearDown() override { SetProfileName(m_previous); }

    // Gives the raw bytes, which show quotes and repeated keys that reading through the profile
    // would not. A file that can't be opened gives an empty text.
    QByteArray FileText() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_path;
    QString m_previous;
    // Static because GoogleTest builds a new fixture object for each test; a plain member would
    // give the same file name every time.
    static inline int s_count = 0;
};

// A new setting must be added here too, or a round trip that loses it would still pass. EXPECT_EQ
// goes on after a difference, so one run reports each field that differs.
void ExpectSameSettings(const CChecker& a, const CChecker& b)
{
    EXPECT_EQ(a.m_bIgnoreCase, b.m_bIgnoreCase);
    EXPECT_EQ(a.m_nWordCheck, b.m_nWordCheck);
    EXPECT_EQ(a.m_strIgnore[0], b.m_strIgnore[0]);
    EXPECT_EQ(a.m_strIgnore[1], b.m_strIgnore[1]);
    EXPECT_EQ(a.m_strCommentStart, b.m_strCommentStart);
    EXPECT_EQ(a.m_strCommentEnd, b.m_strCommentEnd);
    EXPECT_EQ(a.m_strOrTag, b.m_strOrTag);
    EXPECT_EQ(a.m_nWordStyle, b.m_nWordStyle);
    EXPECT_EQ(a.m_crWordColor, b.m_crWordColor);
    EXPECT_EQ(a.m_nSpanStyle, b.m_nSpanStyle);
    EXPECT_EQ(a.m_crSpanColor, b.m_crSpanColor);
    EXPECT_EQ(a.m_nColorTarget, b.m_nColorTarget);
    EXPECT_EQ(a.m_bMarkAnswer, b.m_bMarkAnswer);
    EXPECT_EQ(a.m_bMarkSolution, b.m_bMarkSolution);
}

TEST_F(CheckerSettings, DefaultsWhenMissingAndWrittenInOrder)
{
    // Every field starts away from its default, so each default must come
    // from the loading.
    CChecker loaded;
    loaded.m_bIgnoreCase = 0;
    loaded.m_nWordCheck = 0;
    loaded.m_strIgnore[0] = loaded.m_strIgnore[1] = "x";
    loaded.m_strCommentStart = loaded.m_strCommentEnd = loaded.m_strOrTag = "#";
    loaded.m_nWordStyle = loaded.m_nSpanStyle = 2;
    loaded.m_crWordColor = loaded.m_crSpanColor = 0x123456;
    loaded.m_nColorTarget = 7;
    loaded.m_bMarkAnswer = loaded.m_bMarkSolution = 0;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.m_bIgnoreCase, 1);
    EXPECT_EQ(loaded.m_nWordCheck, 1);
    EXPECT_EQ(loaded.m_strIgnore[0], " .,;()!?");
    EXPECT_EQ(loaded.m_strIgnore[1], " .,;()!?");
    EXPECT_EQ(loaded.m_strCommentStart, "/*");
    EXPECT_EQ(loaded.m_strCommentEnd, "*/");
    EXPECT_EQ(loaded.m_strOrTag, "/&/");
    EXPECT_EQ(loaded.m_nWordStyle, 1);    // bold
    EXPECT_EQ(loaded.m_crWordColor, 255u); // pure red
    EXPECT_EQ(loaded.m_nSpanStyle, 4);    // underline
    EXPECT_EQ(loaded.m_crSpanColor, 0u);  // black
    EXPECT_EQ(loaded.m_nColorTarget, 1);
    EXPECT_EQ(loaded.m_bMarkAnswer, 1);
    EXPECT_EQ(loaded.m_bMarkSolution, 1);

    ASSERT_TRUE(loaded.SaveSettings());
    CIniFile ini(m_path);
    ASSERT_TRUE(ini.Load());
    // The whole list is compared, so a key that is added, dropped or moved fails here.
    EXPECT_EQ(ini.Keys("Options: Checker"),
              (QStringList{"IgnoreCase", "WordCheck", "Ignore1", "Ignore2", "Comment Start", "Comment End", "Or",
                           "HighlightStyleWord", "HighlightColorWord", "HighlightStyleSentence",
                           "HighlightColorSentence", "HighlightColorTarget", "MarkDiffsInput",
                           "MarkDiffsSolution"}));
    EXPECT_TRUE(FileText().contains("Ignore1=\" .,;()!?\"")); // the leading blank survives
}

TEST_F(CheckerSettings, RoundTripKeepsChangedColourTarget)
{
    // Each value differs from the default expected in the test above, so a key that isn't written
    // or read shows up. The blanks at the ends of " -", "?! " and " | " must survive as well.
    CChecker saved;
    saved.m_bIgnoreCase = 0;
    saved.m_nWordCheck = 0;
    saved.m_strIgnore[0] = " -";
    saved.m_strIgnore[1] = "?! ";
    saved.m_strCommentStart = "[";
    saved.m_strCommentEnd = "]";
    saved.m_strOrTag = " | ";
    saved.m_nWordStyle = CFE_ITALIC | CFE_UNDERLINE;
    saved.m_crWordColor = RGB(0, 128, 255);
    saved.m_nSpanStyle = CFE_BOLD;
    saved.m_crSpanColor = RGB(12, 34, 56);
    saved.m_nColorTarget = 0;
    saved.m_bMarkAnswer = 0;
    saved.m_bMarkSolution = 0;
    ASSERT_TRUE(saved.SaveSettings());

    CChecker loaded;
    loaded.LoadSettings();
    ExpectSameSettings(loaded, saved);
    // The colour is one number with red in the lowest byte: 12 + 34 * 256 + 56 * 65536 = 3678732.
    // A missing key would show as -1.
    EXPECT_EQ(GetProfileInt("Options: Checker", "HighlightColorSentence", -1), int(RGB(12, 34, 56)));

    // Saving again changes the keys in place.
    loaded.m_nColorTarget = 1;
    ASSERT_TRUE(loaded.SaveSettings());
    CChecker again;
    again.LoadSettings();
    ExpectSameSettings(again, loaded);
    // A second save that appended its keys would make this 2.
    EXPECT_EQ(FileText().count("HighlightColorTarget"), 1);
}

TEST_F(CheckerSettings, AFailedWriteIsReported)
{
    // The settings file would lie below a plain file, which no one can create.
    const QString blocker = m_path + ".file";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SetProfileName(blocker + "/kadro.ini");
    CChecker checker;
    EXPECT_FALSE(checker.SaveSettings());
    // The same checker saves once the path is good, so a failed write doesn't block later ones.
    SetProfileName(m_path);
    EXPECT_TRUE(checker.SaveSettings());
}

TEST_F(CheckerSettings, ReadsAHandWrittenSection)
{
    QFile f(m_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[options: checker]\nwordcheck=0\nComment End=\nOr=\n[Other]\nIgnoreCase=0\n");
    // Closed before loading, since buffered text may not have reached the file yet.
    f.close();
    CChecker loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.m_nWordCheck, 0);
    EXPECT_EQ(loaded.m_strCommentEnd, "");
    EXPECT_EQ(loaded.m_strOrTag, "");
    EXPECT_EQ(loaded.m_bIgnoreCase, 1);
    EXPECT_EQ(loaded.m_strCommentStart, "/*");
}

} // namespace
