// Every help id a dialog of the program sends has a line of its own in the
// shipped mapping, and the page of that line is shipped.
#include "cards/ui/projectdialogs.h"
#include "keyboard/keyboardids.h"
#include "review/ui/feedbackdialogs.h"
#include "review/ui/optionsheets.h"
#include "review/ui/scheduledialogs.h"
#include "review/ui/statsdialogs.h"
#include "shell/helpmap.h"
#include "shell/shellids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Dialogs without an HID constant are looked up at this base plus their template number, so a
// template numbered 0x101 is expected in the mapping as 0x20101.
constexpr unsigned kDialogHelp = 0x20000;

// The sender is only printed when a check fails; the lookup goes by id alone.
struct SentId {
    quint32 id;
    const char* sender;
};

// The help ids the dialogs send, by the constants they send them with.
const SentId kSentIds[] = {
    {HID_NEW_PROJECT, "new project"},
    {HID_SHORTCUTS, "shortcuts"},
    {HID_CHOOSE_BOX, "choose a box"},
    {HID_FOLDER, "folder dialog"},
    {HID_KEYBOARD, "keyboard window"},
    {HID_KEY_PROPERTIES, "key properties"},
    {HID_KEYBOARD_LAYOUT_PAGE, "keyboard layout page"},
    {kDialogHelp + CProjectStructureDialog::kTemplate, "project structure"},
    {kDialogHelp + CDuplicateCardDialog::kTemplate, "duplicate card"},
    {kDialogHelp + CPoolToBoxDialog::kTemplate, "pool to box 1"},
    {kDialogHelp + CMissingFileDialog::kTemplate, "missing file"},
    {kDialogHelp + CRepeatDialog::kTemplate, "review schedule"},
    {kDialogHelp + CNoCardsDueDialog::kTemplate, "no cards due"},
    {kDialogHelp + CWorkloadDialog::kTemplate, "workload completed"},
    {kDialogHelp + CScheduleActiveDialog::kTemplate, "review schedule is active"},
    {kDialogHelp + CQuestStringsDialog::kTemplate, "feedback messages"},
    {kDialogHelp + CQuestTimingDialog::kTemplate, "timing"},
    {kDialogHelp + CTodayDialog::kTemplate, "today statistics"},
    {kDialogHelp + CCardStatDialog::kTemplate, "current card statistics"},
    {kDialogHelp + CMasteryDialog::kTemplate, "mastery"},
    {kDialogHelp + CReviewCountDialog::kTemplate, "number of reviews"},
    {kDialogHelp + CCompareBasicPage::kTemplate, "answer check: general"},
    {kDialogHelp + CCompareCommentPage::kTemplate, "answer check: comments"},
    {kDialogHelp + CCompareHighlightingPage::kTemplate, "answer check: markup"},
};

TEST(HelpIds, EverySentIdHasAShippedLineAndPage)
{
    // QStringLiteral takes nothing but a string literal, so KADRIX_SOURCE_RES has to be defined as
    // a quoted path when the test is built.
    const QString res = QStringLiteral(KADRIX_SOURCE_RES);
    QFile file(res + "/HelpMappings.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<quint32, QString> lines;
    // Lines that ParseLine turns down are skipped without a failure. When an id occurs twice,
    // QHash::insert replaces the earlier page, so the last line for an id is the one checked
    // below.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (const auto entry = CHelpMap::ParseLine(line))
            lines.insert(entry->first, entry->second);

    for (const SentId& s : kSentIds) {
        // A missing line ends the whole test here, because there is no page to go on with. The two
        // checks below are EXPECTs, so one run can report several bad pages.
        ASSERT_TRUE(lines.contains(s.id)) << s.sender << " sends 0x" << std::hex << s.id << " with no line";
        const QString page = lines.value(s.id);
        // A line that only leads to the default page does not count as a page for the dialog.
        EXPECT_NE(page, QStringLiteral("help_default.htm")) << s.sender;
        EXPECT_TRUE(QFileInfo::exists(QDir(res).filePath(kHelpFolder + page))) << s.sender << ": " << page.toStdString();
    }
}

} // namespace
