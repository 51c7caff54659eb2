// The statistics dialogs, the mastery of a project and the pie chart's pixels.
#include "review/ui/statsdialogs.h"

#include "review/statistics.h"
#include "review/ui/piechart.h"
#include "tests/cards/box_fixture.h"
#include "tests/review/ui/dialog_support.h"

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>
#include <set>

using reviewtest::Ctl;
using reviewtest::OnNextModal;

namespace {

// A missing control yields a marker text with its id instead of a null dereference, so a list
// comparison fails and names the control.
QString Shown(const QWidget* d, int id)
{
    auto* label = Ctl<QLabel>(d, id);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(id);
}

// The six values of "Today" in control order.
QStringList TodayShown(const QWidget* d)
{
    QStringList s;
    // In order: session time, right answers, their percentage, wrong answers, their percentage,
    // and the number of questions. A caller compares all six at once, so the order here must match
    // its expected list.
    for (int id : {1047, 1043, 1044, 1045, 1046, 1041})
        s << Shown(d, id);
    return s;
}

QStringList CardShown(const QWidget* d)
{
    QStringList s;
    // The four middle ids are those of the "Today" dialog. The first is the review count and the
    // last the highest box.
    for (int id : {1048, 1043, 1044, 1045, 1046, 1050})
        s << Shown(d, id);
    return s;
}

TEST(TodayDialog, ShowsTodaysCountersAndResetsOnlyOnOk)
{
    kxtest::FakeWindowServices services;
    QList<unsigned> help;
    services.help = [&](unsigned id) { help.append(id); };
    CAppSettings settings;
    settings.m_nTodayQuestions = 3;
    settings.m_nTodayRight = 2;
    // 3725 seconds are 1 h 2 min 5 s, shown as 01:02. The display drops seconds, so a run up to 54
    // seconds slower still shows the same text.
    settings.m_tSessionStart = QDateTime::currentSecsSinceEpoch() - 3725;

    // The handler is queued before the call that opens the dialog, because that call returns only
    // once the handler has closed it.
    OnNextModal([](QDialog* d) {
        // Percentages are cut, not rounded: 2 of 3 is 66.67 and shows as 66%, 1 of 3 shows as 33%,
        // so the pair need not add up to 100.
        EXPECT_EQ(TodayShown(d), QStringList({"01:02", "2", "66%", "1", "33%", "3"}));
        // Control 9 is Help, 1040 is Reset, and 1 (used below) is OK.
        Ctl<QPushButton>(d, 9)->click();
        Ctl<QPushButton>(d, 1040)->click();
        EXPECT_EQ(TodayShown(d), QStringList({"00:00", "0", "100%", "0", "0%", "0"}));
        // The slices hold the wrong share first and the right share second. With no questions left
        // the chart counts as all right, hence 0 and 1.
        EXPECT_EQ(static_cast<CTodayDialog*>(d)->m_slices, QList<double>({0.0, 1.0}));
        d->reject();
    });
    // Reset changes only what the dialog shows. Leaving it with reject returns false and the
    // settings keep 3 and 2.
    EXPECT_FALSE(RunTodayDialog(nullptr, settings));
    EXPECT_EQ(settings.m_nTodayQuestions, 3);
    EXPECT_EQ(settings.m_nTodayRight, 2);
    EXPECT_EQ(help, QList<unsigned>({0x20000 + 204}));

    OnNextModal([](QDialog* d) {
        Ctl<QPushButton>(d, 1040)->click();
        Ctl<QPushButton>(d, 1)->click();
    });
    // Taken before the dialog runs, so the new session start cannot be smaller even if the clock
    // moves on a second meanwhile.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(RunTodayDialog(nullptr, settings));
    EXPECT_EQ(settings.m_nTodayQuestions, 0);
    EXPECT_EQ(settings.m_nTodayRight, 0);
    EXPECT_GE(settings.m_tSessionStart, now);

    // No reviews: all right; OK without reset keeps the counters.
    settings.m_nTodayQuestions = 4;
    settings.m_nTodayRight = 4;
    // The hours wrap at a full day: 25 hours are shown as 01:00.
    settings.m_tSessionStart = now - 25 * 3600;
    OnNextModal([](QDialog* d) {
        EXPECT_EQ(TodayShown(d), QStringList({"01:00", "4", "100%", "0", "0%", "4"}));
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunTodayDialog(nullptr, settings));
    EXPECT_EQ(settings.m_nTodayQuestions, 4);
}

TEST(CardStatDialog, ShowsTheCardAndResetsItWithOk)
{
    auto deck = std::make_unique<CVokDoc>();
    auto* card = new VokVWord;
    deck->GetCardList()->AddTail(card);
    // The deck starts unmodified, so the IsModified checks below reflect only what the dialogs
    // did. The later assignments go straight to the card's fields and do not pass through the
    // deck.
    deck->SetModifiedFlag(false);

    // Never reviewed, never in a box.
    OnNextModal([](QDialog* d) {
        // Zero reviews must not lead to a division by zero; they are shown as 100% right.
        EXPECT_EQ(CardShown(d), QStringList({"0", "0", "100%", "0", "0%", "0"}));
        EXPECT_EQ(d->windowTitle(), "Current card");
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunCardStatDialog(nullptr, card, deck.get()));

    // The getters return references, so the test can set the counters directly. 3 right of 4 gives
    // 75% and 25%, and highest box 3, counted from zero, is shown as 4.
    card->GetReviewCount() = 4;
    card->GetRightCount() = 3;
    card->GetHighestBox() = 3;
    OnNextModal([](QDialog* d) {
        EXPECT_EQ(CardShown(d), QStringList({"4", "3", "75%", "1", "25%", "4"}));
        Ctl<QPushButton>(d, 1040)->click();
        EXPECT_EQ(CardShown(d), QStringList({"0", "0", "100%", "0", "0%", "0"}));
        d->reject();
    });
    EXPECT_FALSE(RunCardStatDialog(nullptr, card, deck.get()));
    EXPECT_EQ(card->GetReviewCount(), 4);
    EXPECT_EQ(card->GetHighestBox(), 3);
    // Covers both runs so far: OK without a reset, and a reset that was then rejected. Neither may
    // mark the deck as changed.
    EXPECT_FALSE(deck->IsModified());

    OnNextModal([](QDialog* d) {
        Ctl<QPushButton>(d, 1040)->click();
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunCardStatDialog(nullptr, card, deck.get()));
    EXPECT_EQ(card->GetReviewCount(), 0);
    EXPECT_EQ(card->GetRightCount(), 0);
    EXPECT_TRUE(deck->IsModified());

    // More right answers than reviews (a damaged file) still draws.
    card->GetReviewCount() = 1;
    card->GetRightCount() = 5;
    OnNextModal([](QDialog* d) {
        // Rendering into a pixmap forces the chart to be painted at once; otherwise the dialog
        // could close before its first paint event. With 5 right of 1 the shares fall outside 0 to
        // 1.
        d->grab();
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunCardStatDialog(nullptr, card, deck.get()));

    // No top card: nothing opens.
    EXPECT_FALSE(RunCardStatDialog(nullptr, nullptr, deck.get()));
}

// ---------------------------------------------------------------------------

// A deck of cards in boxes 0 to 9 and a project of a pool and three boxes.
class Mastery : public boxfix::PoolTest {
protected:
    // Builds two independent sets of box numbers: the one stored in each card of the deck file,
    // and the project box each card is linked into. The deck's mastery is counted from the first,
    // the project's from the second.
    void SetUp() override
    {
        PoolTest::SetUp();
        QList<deckfix::Card> cards;
        const int boxes[] = {0, 1, 3, 4, 8, 9};
        for (int i = 0; i < 6; ++i) {
            cards << boxfix::MakeCard(QStringLiteral("c%1").arg(i), 0x700 + i);
            cards.last().current = quint16(boxes[i]);
        }
        deckPath = WriteDeck("m.vok", cards);
        OpenProject(Path("m.bsy"));
        for (const char* name : {"m.bar", "m.b1", "m.b2", "m.b3"})
            project->AddBox(Path(name));
        deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
        // A fatal failure here ends SetUp before the null deck is used, and GoogleTest then skips
        // the test body.
        ASSERT_NE(deck, nullptr);
        // Pool 1 card, box 1 two, box 3 three.
        const int into[] = {0, 1, 1, 3, 3, 3};
        // Card i goes into box into[i], where index 0 is the pool. Box 2 stays empty.
        for (int i = 0; i < 6; ++i)
            project->GetBox(into[i])->InsertCardLink(static_cast<VokVWord*>(deck->GetCard(i)), deck, -1, false);
    }
    QString deckPath;
    CVokDoc* deck = nullptr;
};

TEST_F(Mastery, OfADeckOfABoxInAProjectAndWithoutOne)
{
    CMasteryDialog ofDeck;
    // The stored boxes 0, 1, 3, 4, 8, 9 fall into the groups 0 | 1, 3 | 4 | 8, 9, which gives 1,
    // 2, 1, 2. Linking the cards into the project has not changed these numbers.
    ofDeck.SetCounts(deck->CountMastery());
    EXPECT_EQ(ofDeck.CountText(0), "1");
    EXPECT_EQ(ofDeck.CountText(1), "2");
    EXPECT_EQ(ofDeck.CountText(2), "1");
    EXPECT_EQ(ofDeck.CountText(3), "2");
    EXPECT_EQ(ofDeck.PercentText(1), "33%");
    // This dialog rounds, unlike the two above: 1 of 6 is 16.67 and shows as 17%.
    EXPECT_EQ(ofDeck.PercentText(2), "17%");
    EXPECT_EQ(ofDeck.TotalText(), "6");
    EXPECT_EQ(ofDeck.Heading(), "Check your knowledge of this deck");
    EXPECT_EQ(ofDeck.windowTitle(), "Mastery for " + deck->GetTitle());

    CMasteryDialog ofProject;
    // Any box of the project answers for the whole project. Box 1 holds two cards, yet the total
    // is 6.
    ofProject.SetCounts(project->GetBox(1)->CountMastery());
    EXPECT_EQ(ofProject.CountText(0), "1"); // the pool
    EXPECT_EQ(ofProject.CountText(1), "5"); // boxes 1 to 3
    EXPECT_EQ(ofProject.CountText(2), "0");
    EXPECT_EQ(ofProject.TotalText(), "6");
    EXPECT_EQ(ofProject.PercentText(1), "83%");
    EXPECT_EQ(ofProject.Heading(), "Check your knowledge of this project");
    EXPECT_EQ(ofProject.windowTitle(), "Mastery for the project");
    // The list comparison is exact, so each slice must come from the same single division of count
    // by total.
    EXPECT_EQ(ofProject.m_slices, QList<double>({1.0 / 6, 5.0 / 6, 0.0, 0.0}));

    // The box is fetched while the project is still current; afterwards it has no current project
    // to count and reports zeros with empty texts.
    CBoxDoc* box = project->GetBox(3);
    GetDocPool().SetCurrentProject(nullptr);
    const CardClassCounts none = box->CountMastery();
    EXPECT_EQ(none.total, 0);
    EXPECT_TRUE(none.heading.isEmpty());
    EXPECT_TRUE(none.caption.isEmpty());
    CMasteryDialog empty;
    empty.SetCounts(none);
    EXPECT_EQ(empty.CountText(0), "0");
    EXPECT_EQ(empty.PercentText(0), "0%");
    // With a total of zero the first slice takes the whole chart, so an ellipse is still drawn,
    // although the percentage reads 0%.
    EXPECT_EQ(empty.m_slices, QList<double>({1.0, 0.0, 0.0, 0.0}));
}

TEST_F(Mastery, NumberOfReviewsShowsItsGroupsAndHelp)
{
    kxtest::FakeWindowServices helpSink;
    QList<unsigned> help;
    helpSink.help = [&](unsigned id) { help.append(id); };
    CReviewCountDialog dialog;
    CardClassCounts c;
    c.counts[0] = 1;
    c.counts[1] = 1;
    c.counts[2] = 1;
    c.total = 3;
    c.caption = "Test frequency in m";
    dialog.SetCounts(c);
    // Each group is rounded by itself: three times 33% is 99, and nothing is adjusted to reach
    // 100.
    for (int id : {1093, 1095, 1097})
        EXPECT_EQ(Shown(&dialog, id), "33%");
    EXPECT_EQ(Shown(&dialog, 1101), "0%");
    EXPECT_EQ(Shown(&dialog, 1091), "3");
    EXPECT_EQ(dialog.windowTitle(), "Test frequency in m");
    Ctl<QPushButton>(&dialog, 9)->click();
    CMasteryDialog mastery;
    // Both dialogs report to the same sink, so the list also proves that each has its own help id.
    Ctl<QPushButton>(&mastery, 9)->click();
    EXPECT_EQ(help, QList<unsigned>({0x20000 + 244, 0x20000 + 246}));
}

// ---------------------------------------------------------------------------
// The chart's pixels.

constexpr int kW = 220, kH = 170;

QImage Draw(const QList<double>& fractions)
{
    QImage image(kW, kH, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. The white ground lets the tests tell untouched pixels
    // from drawn ones.
    image.fill(Qt::white);
    QPainter p(&image);
    CPieChart(fractions).Draw(p, QRect(0, 0, kW, kH));
    return image;
}

// The top face's geometry for the rectangle above.
struct Face {
    // The divisions are integer ones, done before the conversion to double: cx = 5 + 209 / 2 =
    // 109, cy = 5 + 144 / 2 = 77, rx = 104, ry = 72. The front edge is thus at y = 149, and the
    // side is sampled 8 pixels below it.
    double cx = 5 + (kW - 11) / 2, cy = 5 + (kH - 26) / 2, rx = (kW - 11) / 2, ry = (kH - 26) / 2;
    // The angle is in radians and r is a fraction of the radius, 1 being the edge. Since y grows
    // downwards, positive angles run clockwise on the screen. For example at(0, 0.5) is (161, 77).
    QPoint at(double angle, double r) const
    {
        return QPoint(int(cx + r * rx * std::cos(angle)), int(cy + r * ry * std::sin(angle)));
    }
};

QColor At(const QImage& image, QPoint p) { return image.pixelColor(p); }

int Count(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

TEST(PieChart, OneGroupIsAFullEllipseWithItsFrontSide)
{
    const QImage image = Draw({1.0, 0.0, 0.0, 0.0});
    const Face f;
    EXPECT_EQ(At(image, f.at(0, 0)), CPieChart::Color(0));
    EXPECT_EQ(At(image, f.at(2.0, 0.7)), CPieChart::Color(0));
    // The side under the front edge.
    EXPECT_EQ(At(image, QPoint(int(f.cx), int(f.cy + f.ry) + 8)), CPieChart::Color(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Count(image, CPieChart::Color(i)), 0);
    // No antialiasing: only the five colours and white.
    std::set<QRgb> seen;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            seen.insert(image.pixel(x, y));
    // The sets must be equal, so black has to appear as well, and a single blended pixel would
    // fail the test.
    const std::set<QRgb> allowed = {QColor(Qt::white).rgb(), QColor(Qt::black).rgb(), CPieChart::Color(0).rgb()};
    EXPECT_EQ(seen, allowed);
}

TEST(PieChart, HalvesRunClockwiseFromMinus36Degrees)
{
    const double deg = 3.14159265358979 / 180;
    const QImage image = Draw({0.5, 0.5});
    const Face f;
    // Slice 0 runs from -36 to 144 degrees clockwise, through the bottom.
    EXPECT_EQ(At(image, f.at(54 * deg, 0.6)), CPieChart::Color(0));
    // 54 and 234 degrees are the middles of the two halves, while -20 and -50 lie on either side
    // of the start at -36.
    EXPECT_EQ(At(image, f.at(234 * deg, 0.6)), CPieChart::Color(1));
    EXPECT_EQ(At(image, f.at(-20 * deg, 0.6)), CPieChart::Color(0));
    EXPECT_EQ(At(image, f.at(-50 * deg, 0.6)), CPieChart::Color(1));
    // Both show a side: slice 0 at the front right, slice 1 at the left.
    EXPECT_EQ(At(image, QPoint(int(f.cx + f.rx * 0.3), int(f.cy + f.ry * std::sqrt(1 - 0.09)) + 8)),
              CPieChart::Color(0));
    // The root gives the height of the ellipse's edge at that x: 0.95 squared is 0.9025, so the
    // edge is near (10, 99) and the sample at (10, 107). That is about 162 degrees, past slice 0's
    // end at 144.
    EXPECT_EQ(At(image, QPoint(int(f.cx - f.rx * 0.95), int(f.cy + f.ry * std::sqrt(1 - 0.9025)) + 8)),
              CPieChart::Color(1));
}

TEST(PieChart, ATinySliceIsInvisibleAndASmallBackSliceHasNoSide)
{
    // 0.002 of the circle is 0.72 degrees, about one pixel at the widest edge. The slice after it
    // must still be drawn.
    const QImage tiny = Draw({0.5, 0.002, 0.498});
    EXPECT_EQ(Count(tiny, CPieChart::Color(1)), 0);
    EXPECT_GT(Count(tiny, CPieChart::Color(2)), 1000);

    // 1 in 20 from -36 to -18 degrees: wholly behind, so no side; its top
    // face is filled with its colour and holds no black inside.
    const double deg = 3.14159265358979 / 180;
    const QImage small = Draw({0.05, 0.95});
    const Face f;
    int inside = 0;
    // The samples stay 3 degrees away from both borders, at -36 and -18, to keep clear of the
    // black lines there.
    for (double a = -33; a <= -21; a += 1)
        for (double r = 0.3; r <= 0.9; r += 0.05) {
            const QColor c = At(small, f.at(a * deg, r));
            EXPECT_NE(c, QColor(Qt::black)) << a << " " << r;
            inside += c == CPieChart::Color(0);
        }
    EXPECT_GT(inside, 100);
    // Below the top face nothing is of slice 0's colour.
    for (int y = int(f.cy + 2); y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (small.pixelColor(x, y) == CPieChart::Color(0))
                FAIL() << "slice 0 at " << x << "," << y;
}

TEST(PieChart, OnlyFourColoursAndOddFractionsDrawWithoutACrash)
{
    // The fifth fraction has no colour of its own; the first four must still be drawn.
    const QImage five = Draw({0.2, 0.2, 0.2, 0.2, 0.2});
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(Count(five, CPieChart::Color(i)), 100);
    // These results are dropped on purpose: returning at all is the check. The NaN matters because
    // it fails every ordered comparison and so slips through range tests written that way.
    Draw({-1.5, 2.5});
    Draw({});
    Draw({std::nan(""), 1.0});
}

TEST(PieChart, TheLegendFillsEachControlWithItsColour)
{
    QWidget dialog;
    dialog.resize(200, 100);
    QList<QWidget*> legends;
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget(&dialog);
        w->setGeometry(10 + 30 * i, 20, 14, 14);
        legends << w;
    }
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    CPieChart({0.25, 0.25, 0.25, 0.25}).DrawLegend(p, legends, &dialog);
    p.end();
    for (int i = 0; i < 4; ++i) {
        // Each control is probed at its first pixel, its middle and its last one: 10 + 14 - 1 = 23
        // across and 20 + 14 - 1 = 33 down. The outline has the group's colour, not black.
        EXPECT_EQ(image.pixelColor(10 + 30 * i, 20), CPieChart::Color(i)); // the outline
        EXPECT_EQ(image.pixelColor(17 + 30 * i, 27), CPieChart::Color(i));
        EXPECT_EQ(image.pixelColor(23 + 30 * i, 33), CPieChart::Color(i));
    }
    // The fifth control spans x 130 to 143, so 137 is its middle.
    EXPECT_EQ(image.pixelColor(137, 27), QColor(Qt::white)); // no fifth colour
}

} // namespace
