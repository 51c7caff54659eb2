// A picture of a running slideshow, for the documentation: taken only when
// KADRIX_SLIDESHOW_SCREENSHOT names the file to write (run under a real display).
#include "review/ui/throughframe.h"
#include "tests/review/ui/review_fixture.h"

#include <QPixmap>

namespace {
class SlideshowScreenshot : public reviewfix::ReviewTest {};
} // namespace

TEST_F(SlideshowScreenshot, ARunningSlideshow)
{
    const QString target = qEnvironmentVariable("KADRIX_SLIDESHOW_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "KADRIX_SLIDESHOW_SCREENSHOT is not set";
    VWord* card = deck->GetCard(0);
    card->GetText(0) = QStringLiteral("the big old house by the river");
    card->GetText(1) = QStringLiteral("das große alte Haus am Fluss");
    for (int side = 0; side < 2; ++side)
        card->GetRtf(side).SetLength(0);
    CAppSettings& s = GetAppSettings();
    const int wait = s.m_nInitialWait;
    s.m_nInitialWait = 0;
    area->resize(760, 560);
    std::unique_ptr<CMultiDocTemplate> slides(NewSlideshowTemplate());
    CThroughMDI* show = OpenSlideshowWindow(*slides, Box(1), area);
    ASSERT_TRUE(show);
    show->SendCommand(ID_THROUGH_GO);
    show->OnTimer(kThroughQuestionTimer); // question and answer
    QApplication::processEvents();
    QTest::qWait(200);
    const bool saved = area->grab().save(target);
    s.m_nInitialWait = wait;
    delete area;
    area = nullptr;
    ASSERT_TRUE(saved);
}
