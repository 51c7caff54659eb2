// A picture of a review in progress, for the documentation: taken only when
// KADRIX_SCREENSHOT names the file to write (run under a real display).
#include "tests/review/ui/review_fixture.h"

#include <QPixmap>

namespace {
class ReviewScreenshot : public reviewfix::ReviewTest {};

void setCard(VWord* card, const QString& front, const QString& back)
{
    card->GetText(0) = front;
    card->GetText(1) = back;
    for (int side = 0; side < 2; ++side)
        card->GetRtf(side).SetLength(0);
}
} // namespace

TEST_F(ReviewScreenshot, AReviewInProgress)
{
    const QString target = qEnvironmentVariable("KADRIX_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT is not set";
    setCard(deck->GetCard(0), QStringLiteral("the big old house by the river"),
            QStringLiteral("das große alte Haus am Fluss"));
    area->resize(900, 640);
    ASSERT_TRUE(Open(Box(1)));
    window->resize(860, 600);
    QApplication::processEvents();
    window->SetTopRowHeight(200);
    window->SetLeftColumnWidth(400);
    Type(QStringLiteral("das grose alte Haus am Fluss"));
    Key(Qt::Key_Return);
    window->ShowSolution(false);
    QApplication::processEvents();
    QTest::qWait(200);
    ASSERT_TRUE(area->grab().save(target));
}
