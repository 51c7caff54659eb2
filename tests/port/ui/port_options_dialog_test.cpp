// The import/export options dialog: its pairs of character and code edits
// follow the user's typing, refuse what is no number, and the runner takes and
// gives back the settings record's values.
#include "port/portids.h"
#include "port/ui/portoptionsdialog.h"
#include "shell/appsettings.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Pair = CPortOptionsDialog::Pair;

class PortOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.m_nCode[0] = 61;
        dialog.m_nCode[1] = 124;
        dialog.m_nCode[2] = 123;
        dialog.m_nCode[3] = 125;
        dialog.show();
        QApplication::processEvents();
    }
    // What the user does: the edit gets the focus, its text is selected and typed over.
    void TypeOver(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
    }
    QStringList Shown() const
    {
        QStringList out;
        for (int pair = 0; pair < 4; ++pair)
            out << dialog.CharEdit(pair)->text() + u' ' + dialog.CodeEdit(pair)->text();
        return out;
    }

    kxtest::MessageRecorder rec;
    kxtest::FakeWindowServices services;
    CPortOptionsDialog dialog;
};

TEST_F(PortOptions, OpensWithTheCharactersOfTheCodes)
{
    EXPECT_EQ(dialog.windowTitle(), "Import/export options");
    EXPECT_EQ(Shown(), (QStringList{"= 61", "| 124", "{ 123", "} 125"}));
}

TEST_F(PortOptions, APairFollowsTheUsersEdits)
{
    TypeOver(dialog.CodeEdit(Pair::EndOfFront), "59");
    EXPECT_EQ(dialog.CharEdit(Pair::EndOfFront)->text(), ";");
    TypeOver(dialog.CharEdit(Pair::EndTag), "]");
    EXPECT_EQ(dialog.CodeEdit(Pair::EndTag)->text(), "93");
    // An emptied character stands for the line feed.
    TypeOver(dialog.CharEdit(Pair::EndOfBack), "");
    EXPECT_EQ(dialog.CodeEdit(Pair::EndOfBack)->text(), "10");
    EXPECT_EQ(dialog.CharEdit(Pair::EndOfBack)->text(), "");
    // The low 16 bits of a code name the character.
    TypeOver(dialog.CodeEdit(Pair::StartTag), "65601");
    EXPECT_EQ(dialog.CharEdit(Pair::StartTag)->text(), "A");
    EXPECT_TRUE(rec.Messages().isEmpty());

    // A write of the program is no user edit: the pair stays.
    dialog.CodeEdit(Pair::EndOfFront)->setText("66");
    EXPECT_EQ(dialog.CharEdit(Pair::EndOfFront)->text(), ";");

    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nCode[0], 66u);
    EXPECT_EQ(dialog.m_nCode[1], 10u);
    EXPECT_EQ(dialog.m_nCode[2], 65601u);
    EXPECT_EQ(dialog.m_nCode[3], 93u);
}

TEST_F(PortOptions, TextThatIsNoNumberIsRefused)
{
    QLineEdit* code = dialog.CodeEdit(Pair::EndOfFront);
    code->setFocus();
    code->end(false);
    QTest::keyClicks(code, "x");
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_PARSE_UINT});
    EXPECT_EQ(rec.Messages().value(0).text, "Please enter a positive integer.");
    EXPECT_EQ(Shown()[0], "= 61");

    // An emptied code waits for the new number; OK refuses it.
    rec.Clear();
    TypeOver(code, "");
    EXPECT_EQ(code->text(), "");
    EXPECT_TRUE(rec.Messages().isEmpty());
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_PARSE_UINT});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), code);
    TypeOver(code, "4294967296");
    EXPECT_EQ(rec.Ids(), (QList<unsigned>{IDS_PARSE_UINT, IDS_PARSE_UINT}));
}

TEST_F(PortOptions, HelpAsksForItsPage)
{
    QList<unsigned> ids;
    services.help = [&](unsigned id) { ids << id; };
    QTest::mouseClick(dialog.findChild<QPushButton*>("57670"), Qt::LeftButton);
    EXPECT_EQ(ids, QList<unsigned>{131177});
}

TEST(PortOptionsRunner, TakesAndGivesBackTheSettings)
{
    kxtest::MessageRecorder rec;
    CAppSettings& s = GetAppSettings();
    const int old[6] = {s.m_nSeperatorStart, s.m_nSeperatorEnd, s.m_nVoiceSeperatorStart,
                        s.m_nVoiceSeperatorEnd, s.m_bPortFilenames, s.m_bCollectSeperators};
    s.m_nSeperatorStart = 59;
    s.m_bPortFilenames = 0;
    s.m_bCollectSeperators = 1;
    for (bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            auto* d = qobject_cast<CPortOptionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->CharEdit(0)->text(), ";");
            EXPECT_FALSE(d->PortFilenamesCheck()->isChecked());
            EXPECT_TRUE(d->TrimCheck()->isChecked());
            d->PortFilenamesCheck()->setChecked(true);
            d->CharEdit(1)->setFocus();
            d->CharEdit(1)->selectAll();
            QTest::keyClicks(d->CharEdit(1), "#");
            QTest::mouseClick(d->findChild<QPushButton*>(ok ? "1" : "2"), Qt::LeftButton);
        });
        EXPECT_EQ(RunPortOptionsDialog(), ok);
        EXPECT_EQ(s.m_bPortFilenames, ok ? 1 : 0);
        EXPECT_EQ(s.m_nSeperatorEnd, ok ? int('#') : old[1]);
        EXPECT_EQ(s.m_nSeperatorStart, 59);
    }
    s.m_nSeperatorStart = old[0];
    s.m_nSeperatorEnd = old[1];
    s.m_nVoiceSeperatorStart = old[2];
    s.m_nVoiceSeperatorEnd = old[3];
    s.m_bPortFilenames = old[4];
    s.m_bCollectSeperators = old[5];
}

// A picture of the dialog for the documentation: taken only when
// KADRIX_SCREENSHOT names the file to write (run under a real display).
TEST_F(PortOptions, Screenshot)
{
    const QString target = qEnvironmentVariable("KADRIX_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT is not set";
    dialog.TrimCheck()->setChecked(true);
    QTest::qWait(200);
    ASSERT_TRUE(dialog.grab().save(target));
}

} // namespace
