// A picture of the compose window, for the documentation: taken only when
// KADRIX_SCREENSHOT names the file to write (run under a real display).
#include "tests/compose/ui/compose_fixture.h"

#include <QPixmap>

namespace {
// Gives the pictures a suite name of their own, so they can be picked by a test filter.
class ComposeScreenshot : public composefix::ComposeTest {};
} // namespace

TEST_F(ComposeScreenshot, ACardBeingWritten)
{
    const QString target = qEnvironmentVariable("KADRIX_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT is not set";
    VWord* card = deck->GetCard(2);
    card->GetText(0) = QStringLiteral("the big old house by the river");
    card->GetText(1) = QStringLiteral("das große alte Haus am Fluss");
    // Empties the rich text of the old card, so that it cannot contradict the new plain text.
    for (int side = 0; side < 2; ++side)
        card->GetRtf(side).SetLength(0);
    deck->SetWordWrap(1, true);
    area->resize(900, 420);
    ASSERT_TRUE(Open(deck));
    window->GoToCard(2);
    window->resize(860, 380);
    // Lets the new window size take effect before the splitter is placed within it.
    QApplication::processEvents();
    window->SetSplitterWidth(420);
    Back()->setFocus();
    Back()->moveCursor(QTextCursor::End);
    Type(1, " ");
    // With a bare caret the comment string is left selected between the delimiters, so the words
    // typed next replace it and end up inside the comment.
    Back()->OnComment();
    Type(1, "das Flussufer");
    // Brings the buttons up to date by hand, so that the picture shows them as they are for the
    // current caret.
    window->Bar()->UpdateButtons();
    QApplication::processEvents();
    QTest::qWait(200);
    ASSERT_TRUE(area->grab().save(target));
}

// The five pages of the deck-properties sheet side by side, written to the file
// KADRIX_SHEET_SCREENSHOT names.
#include "compose/ui/deckpropertiessheet.h"

#include "platform/layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTabWidget>

namespace {
// A fixed set of keyboard layouts, so that the picture does not depend on the machine. Loading and
// activating report success and change nothing.
struct PictureLayouts : CKeyboardLayoutService {
    bool IsAvailable() const override { return true; }
    QString GetCurrentLayoutName() override { return QStringLiteral("00000409"); }
    bool LoadLayout(const QString&) override { return true; }
    bool ActivateLayout(const QString&) override { return true; }
    QList<KeyboardLayoutInfo> GetLayouts() override
    {
        return {{"00000409", "English (US)"}, {"00000407", "German"}, {"00000419", "Russian"}};
    }
};
} // namespace

TEST_F(ComposeScreenshot, TheDeckPropertiesPages)
{
    const QString target = qEnvironmentVariable("KADRIX_SHEET_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "KADRIX_SHEET_SCREENSHOT is not set";
    deck->SetPrompt(0, QStringLiteral("What is the German for"));
    deck->SetPrompt(1, QStringLiteral("Wie heißt das auf Englisch?"));
    deck->SetLayoutId(0, QStringLiteral("00000409"));
    deck->SetLayoutId(1, QStringLiteral("00000407"));
    PictureLayouts layouts;
    // Installed before the sheet is made and put back after the last picture, because layouts is a
    // local and must not stay behind as the global service.
    CKeyboardLayoutService* previous = SetKeyboardLayoutService(&layouts);
    CKadroOptions sheet(*deck);
    // Paths as an installed program shows them.
    sheet.KeysPage()->m_strFrontKeys = QStringLiteral("/usr/share/kadrix/Standard.key");
    sheet.KeysPage()->m_strBackKeys = QStringLiteral("/home/learner/Documents/Kadrix/german.key");
    sheet.resize(700, 300);
    sheet.show();
    QList<QImage> pages;
    // A page has to be the current tab to be drawn, so each is brought to the front and given time
    // to paint before it is grabbed.
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
        sheet.Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        QTest::qWait(100);
        pages << sheet.grab().toImage();
    }
    SetKeyboardLayoutService(previous);
    // The two keyboard pages also on their own, next to the overview.
    const QDir dir = QFileInfo(target).absoluteDir();
    // Written to the folder of the target under fixed names, so files of the same name there are
    // replaced.
    ASSERT_TRUE(pages[1].save(dir.filePath(QStringLiteral("deck-properties-keys.png"))));
    ASSERT_TRUE(pages[2].save(dir.filePath(QStringLiteral("deck-properties-layout.png"))));
    // Three columns and two rows, measured by the first page, as all are grabs of the same sheet.
    // Page 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1; with five pages the last place stays
    // white.
    QImage all(pages[0].width() * 3, pages[0].height() * 2, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    for (int i = 0; i < pages.size(); ++i)
        p.drawImage((i % 3) * pages[0].width(), (i / 3) * pages[0].height(), pages[i]);
    // The painter must be finished with the image before it is saved.
    p.end();
    ASSERT_TRUE(all.save(target));
}
