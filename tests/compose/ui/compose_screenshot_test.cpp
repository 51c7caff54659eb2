// A picture of the compose window, for the documentation: taken only when
// KADRIX_SCREENSHOT names the file to write (run under a real display).
#include "tests/compose/ui/compose_fixture.h"

#include <QPixmap>

namespace {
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
    for (int side = 0; side < 2; ++side)
        card->GetRtf(side).SetLength(0);
    deck->SetWordWrap(1, true);
    area->resize(900, 420);
    ASSERT_TRUE(Open(deck));
    window->GoToCard(2);
    window->resize(860, 380);
    QApplication::processEvents();
    window->SetSplitterWidth(420);
    Back()->setFocus();
    Back()->moveCursor(QTextCursor::End);
    Type(1, " ");
    Back()->OnComment();
    Type(1, "das Flussufer");
    window->Bar()->UpdateButtons();
    QApplication::processEvents();
    QTest::qWait(200);
    ASSERT_TRUE(area->grab().save(target));
}
