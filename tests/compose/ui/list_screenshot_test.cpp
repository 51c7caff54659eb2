// Pictures of a deck list and a box list and of the list dialogs, for the
// documentation: taken only when KADRIX_SCREENSHOT_DIR names the folder to
// write them to (run under a real display).
#include "tests/compose/ui/list_fixture.h"

#include "compose/listids.h"
#include "compose/ui/listdialogs.h"

#include <QDir>
#include <QPixmap>
#include <QTimer>

namespace {

using listfix::ListTest;
// A suite of its own on the list fixture, so the pictures can be run or left out by name.
class ListScreenshot : public ListTest {};

void setRtf(VWord* card, int side, const QByteArray& body)
{
    // The body goes in as raw RTF, so its braces and backslashes have to be valid markup. The
    // empty first entry of the colour table is the default colour 0, which makes \cf1 the red and
    // \cf2 the blue.
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red200\\green30\\blue30;"
                           "\\red20\\green90\\blue170;}\\f0\\fs24 " +
                           body + "\\par}";
    // Emptied first, or the tail of a longer old text would stay behind the new one.
    card->GetRtf(side).SetLength(0);
    card->GetRtf(side).Write(rtf.constData(), quint32(rtf.size()));
    card->GetRtf(side).SeekToBegin();
}

void grabModal(const QString& file)
{
    // Has to be set up before the dialog opens, since a modal dialog blocks its caller: the timer
    // fires inside the dialog's own event loop, takes the picture and rejects it, which lets the
    // caller go on. The file name is captured by copy because this function has returned by then.
    QTimer::singleShot(300, [file] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            d->grab().save(file);
            static_cast<QDialog*>(d)->reject();
        }
    });
}

} // namespace

TEST_F(ListScreenshot, DeckAndBoxLists)
{
    const QString folder = qEnvironmentVariable("KADRIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KADRIX_SCREENSHOT_DIR is not set";
    // In RTF \'fc is one character, u with diaeresis, and takes just two hex digits, so the cke
    // after it stays text.
    const char* words[5][2] = {{"the house", "das Haus"},
                               {"the {\\b river} bank", "das {\\b Flussufer}"},
                               {"to {\\i swim}", "{\\cf1 schwimmen}"},
                               {"the bridge", "die {\\cf2 Br\\'fccke}"},
                               {"a long sentence that needs a second line in its cell to be read",
                                "ein langer Satz, der in seiner Zelle eine zweite Zeile braucht"}};
    for (int i = 0; i < 5; ++i)
        for (int side = 0; side < 2; ++side) {
            deck->GetCard(i)->GetText(side) = QString::fromLatin1(words[i][side]);
            setRtf(deck->GetCard(i), side, words[i][side]);
        }
    deck->GetCard(2)->GetSoundPath(1) = QStringLiteral("schwimmen.wav");
    deck->GetCard(0)->GetReviewCount() = 2;
    deck->GetCard(1)->GetReviewCount() = 7;
    deck->GetCard(3)->GetReviewCount() = 12;
    GetAppSettings().m_nCellHeight = 44;
    area->resize(760, 560);

    CVokView* v = Open(deck);
    ASSERT_TRUE(v);
    ChildFrameOf(v)->setGeometry(10, 10, 700, 300);
    v->SetSelection({1, 1});
    v->OnCmdMsg(ID_LIST_SHOW_REVIEWS, nullptr);
    QApplication::processEvents();
    // Leaves time for painting before the picture is taken.
    QTest::qWait(200);
    ASSERT_TRUE(ChildFrameOf(v)->grab().save(QDir(folder).filePath("list-deck.png")));

    CVokView* b = Open(Box(1));
    ASSERT_TRUE(b);
    ChildFrameOf(b)->setGeometry(30, 40, 700, 220);
    b->SetHiddenSide(1);
    b->SetSelection({2, 2});
    QApplication::processEvents();
    QTest::qWait(200);
    ASSERT_TRUE(ChildFrameOf(b)->grab().save(QDir(folder).filePath("list-box.png")));

    grabModal(QDir(folder).filePath("list-hide-side.png"));
    b->OnCmdMsg(ID_LIST_HIDE_SIDE, nullptr);
    grabModal(QDir(folder).filePath("list-cell-height.png"));
    b->OnCmdMsg(ID_LIST_CELL_SIZE, nullptr);
    grabModal(QDir(folder).filePath("list-sort-alpha.png"));
    int side = 0;
    bool descending = false;
    RunSortAlphaDialog(side, descending);
}
