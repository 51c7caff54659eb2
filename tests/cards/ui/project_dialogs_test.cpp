/*
 * Exercises the project dialogs without a user: the tests fill the public fields, call the
 * handlers or click buttons, and read back fields, results and messages. Fields have to be set
 * before FillList, InitDialog or show copies them into the controls. Fake window services stand in
 * for the file chooser and the help, recording what the dialogs ask for.
 */
#include "cards/ui/projectdialogs.h"

#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Compares the whole label, so the ampersand of the shortcut belongs in the text. The callers
// click the result without a check, so a wrong label ends in a null pointer.
QPushButton* ButtonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class ProjectStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.m_names = {"/w/pool.bar", "/w/box.b1", "/w/box.b2", "/w/box.b3"};
        dialog.FillList();
        services.chooseFile = [this](const FileRequest& request) {
            requests.append(request);
            // The scripted answer of the file chooser; an empty path means cancelled.
            return next;
        };
    }
    void Select(int row)
    {
        dialog.List()->setCurrentRow(row);
        // Sets the selected state explicitly as well, so the tests do not depend on the current
        // row bringing the selection with it.
        dialog.List()->item(row)->setSelected(true);
    }

    // Declared before the dialog and therefore destroyed after it, so the services outlast the
    // dialog that uses them.
    kxtest::FakeWindowServices services;
    CProjectStructureDialog dialog;
    QList<FileRequest> requests;
    QString next = "/w/new.b4";
};

TEST_F(ProjectStructure, InsertPutsThePathBeforeTheSelectionOrAtTheEnd)
{
    dialog.OnInsert(); // nothing selected
    EXPECT_EQ(dialog.m_names.last(), "/w/new.b4");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].defaultExtension, "box");
    EXPECT_FALSE(requests[0].mustExist); // a new name makes a new box
    EXPECT_EQ(requests[0].title, "Choose a box or enter the name for a new one:");

    next = "/w/middle.b9";
    // Row 2 is box.b2: the new path takes index 2, and box.b2 moves to index 3.
    Select(2);
    dialog.OnInsert();
    EXPECT_EQ(dialog.m_names,
              QStringList({"/w/pool.bar", "/w/box.b1", "/w/middle.b9", "/w/box.b2", "/w/box.b3", "/w/new.b4"}));
    EXPECT_EQ(dialog.List()->count(), 6);

    next = "/w/last.b7";
    Select(1);
    dialog.OnAppend(); // drops the selection first
    EXPECT_EQ(dialog.m_names.last(), "/w/last.b7");

    next.clear(); // cancelled
    dialog.OnInsert();
    // Four names and three insertions make 7; the cancelled one adds nothing.
    EXPECT_EQ(dialog.m_names.size(), 7);
}

TEST_F(ProjectStructure, DetachNeedsASelection)
{
    dialog.OnDetach();
    EXPECT_EQ(dialog.m_names.size(), 4);
    Select(1);
    dialog.OnDetach();
    // The selected row 1, box.b1, is gone and the rest keep their order.
    EXPECT_EQ(dialog.m_names, QStringList({"/w/pool.bar", "/w/box.b2", "/w/box.b3"}));
}

TEST_F(ProjectStructure, ALongPathWidensTheScrollExtent)
{
    const int before = dialog.ScrollExtent();
    EXPECT_GT(before, 0);
    dialog.m_names.append("/w/" + QString(300, u'x') + ".b5");
    dialog.FillList();
    // The new path has 306 characters against 11 in the longest one before. A factor of 5 proves
    // the growth and leaves room for narrow letters and margins.
    EXPECT_GT(dialog.ScrollExtent(), before * 5);
}

TEST(DuplicateCardDialog, ShowsTheFontsAndReportsTheCheckBoxWithEitherAnswer)
{
    const QFont large("Serif", 30);
    CDuplicateCardDialog dialog;
    dialog.m_strFront = "front";
    dialog.m_strBack = "back";
    // The dialog gets a pointer to the font, so the font is declared first and outlives it.
    dialog.m_pFrontFont = &large;
    dialog.InitDialog();
    EXPECT_EQ(dialog.FrontEdit()->toPlainText(), "front");
    EXPECT_EQ(dialog.FrontEdit()->font().pointSize(), 30);
    // No back font was given, so that field uses the font of the dialog.
    EXPECT_EQ(dialog.BackEdit()->font(), dialog.font());

    dialog.CheckBox()->setChecked(true);
    ButtonWithText(&dialog, "&Don't delete")->click();
    EXPECT_EQ(dialog.result(), CDuplicateCardDialog::kDontDelete);
    // The check box counts with this answer too, not just with Ok.
    EXPECT_TRUE(dialog.m_bDoNotAsk);

    CDuplicateCardDialog other;
    other.InitDialog();
    ButtonWithText(&other, "Ok")->click();
    EXPECT_EQ(other.result(), QDialog::Accepted);
    EXPECT_FALSE(other.m_bDoNotAsk);
}

TEST(PoolToBoxDialog, RefusesLettersAndStaysOpen)
{
    kxtest::MessageRecorder rec;
    CPoolToBoxDialog dialog;
    dialog.m_nCount = 10;
    dialog.show();
    EXPECT_EQ(dialog.Edit()->text(), "10");
    dialog.Edit()->setText("12a");
    dialog.accept();
    EXPECT_TRUE(rec.Saw(61712));
    EXPECT_TRUE(dialog.isVisible());
    // The refused text leaves the old count in place; a value is taken over only when the dialog
    // accepts it.
    EXPECT_EQ(dialog.m_nCount, 10);

    dialog.Edit()->setText("25");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nCount, 25);
}

TEST(DialogHelp, HelpButtonsAskForTheTemplatesHelp)
{
    QList<unsigned> asked;
    kxtest::FakeWindowServices services;
    services.help = [&](unsigned id) { asked.append(id); };
    CMissingFileDialog missing;
    CProjectStructureDialog structure;
    ButtonWithText(&missing, "&Help")->click();
    ButtonWithText(&structure, "&Help")->click();
    // The ids come in the order of the clicks. The second is 0x20000 + 104, built like the first.
    EXPECT_EQ(asked, QList<unsigned>({0x20000 + 242, 131176}));
}

} // namespace
