/*
 * Checks two sides of the bitmap buttons: how focus changes travel up to a window that listens for
 * them, and how pictures are looked up by name through a loader function that the caller supplies.
 */
#include "platform/ui/usrbuttons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the reports in order. The buttons' direct parent is a plain QWidget, so a report has to
// look further up to find this sink.
class Frame : public QWidget, public CChildFocusSink {
public:
    void OnChildSetFocus(unsigned id) override { log << QStringLiteral("set %1").arg(id); }
    void OnChildKillFocus(unsigned id) override { log << QStringLiteral("kill %1").arg(id); }
    QStringList log;
};

} // namespace

TEST(UsrButtons, FocusChangesAreReportedToTheWindowAboveTheBar)
{
    Frame frame;
    auto* bar = new QWidget(&frame);
    auto* layout = new QHBoxLayout(bar);
    auto* a = new CUsrBitmapButton(1065, QStringLiteral("COMPARE"), bar);
    auto* b = new CUsrButton(1098, QStringLiteral("Ask fronts"), bar);
    layout->addWidget(a);
    layout->addWidget(b);
    frame.show();
    frame.activateWindow();
    // Qt delivers focus events only in the active window, so without this wait the log could stay
    // empty.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    a->setFocus();
    b->setFocus();
    // Moving the focus reports the loss on the old button before the gain on the new one.
    EXPECT_EQ(frame.log, QStringList({"set 1065", "kill 1065", "set 1098"}));
    EXPECT_TRUE(b->hasFocus());
}

TEST(UsrButtons, PicturesLoadByNameAndMissingOnesStayEmpty)
{
    QStringList asked;
    // Knows only names ending in U or D and notes every name it is asked for, so a test can see
    // both the lookups and the handling of missing pictures.
    const NamedBitmapLoader loader = [&](const QString& name, COLORREF face) {
        asked << name;
        if (!name.endsWith(u'U') && !name.endsWith(u'D'))
            return QImage();
        QImage i(8, 8, QImage::Format_ARGB32);
        i.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
        return i;
    };
    CUsrBitmapButton button(1069, QStringLiteral("KNOWN"));
    EXPECT_TRUE(button.LoadBitmaps(loader));
    // The four suffixes stand for up, down, focused and disabled. All are tried, and a missing F
    // or X does not make the load fail.
    EXPECT_EQ(asked, QStringList({"KNOWNU", "KNOWND", "KNOWNF", "KNOWNX"}));
    EXPECT_FALSE(button.Picture(CUsrBitmapButton::Up).isNull());
    EXPECT_FALSE(button.Picture(CUsrBitmapButton::Down).isNull());
    EXPECT_TRUE(button.Picture(CUsrBitmapButton::Focused).isNull());
    EXPECT_TRUE(button.Picture(CUsrBitmapButton::Disabled).isNull());
    // The name served as text until a picture was there to replace it.
    EXPECT_TRUE(button.text().isEmpty());
    // Without a normal picture nothing loads and the name stays as text.
    CUsrBitmapButton none(1071, QStringLiteral("NOTKNOWN"));
    EXPECT_FALSE(none.LoadBitmaps([](const QString&, COLORREF) { return QImage(); }));
    EXPECT_EQ(none.text(), "NOTKNOWN");
    // Here the full picture name is passed and no suffix is added: KNOWND is found, while COMMENTA
    // ends in neither U nor D.
    EXPECT_TRUE(button.LoadFaceBitmap(QStringLiteral("KNOWND"), loader));
    EXPECT_FALSE(button.LoadFaceBitmap(QStringLiteral("COMMENTA"), loader));
}
