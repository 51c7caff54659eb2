/*
 * Gives the compose tests a real deck, a real window and a clean way back. SetUp saves the global
 * settings and the host it replaces, writes and opens the deck, and makes the MDI area; a test
 * then calls Open and works on the panes through the short helpers. TearDown undoes this in an
 * order that lets the windows go before the things they use. Side 0 is the front and side 1 the
 * back throughout.
 */
#pragma once
// A deck of five cards opened from disk and a compose window on it in an MDI
// area of its own; the status bar is recorded.
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "compose/composeids.h"
#include "compose/composerules.h"
#include "compose/ui/composebar.h"
#include "compose/ui/composeframe.h"
#include "compose/ui/composehost.h"
#include "compose/ui/composeview.h"
#include "platform/ui/multidoctemplate.h"
#include "richedit/ui/panetext.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "tests/cards/box_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

namespace composefix {

// Keeps the last text of each status pane. The pane number is used as an index unchecked, so it
// must be 0 to 2.
class RecordingHost : public CComposeHost {
public:
    bool HasStatusBar() override { return true; }
    void SetStatusPaneText(int pane, const QString& text) override { panes[pane] = text; }
    QString panes[3];
};

class ComposeTest : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        CAppSettings& s = GetAppSettings();
        // These settings are global and outlive the test, so the old value is kept for TearDown.
        useEnter = s.m_bUseEnter;
        s.m_bUseEnter = true;
        clueFlags.assign(kClueCardFlagCount, 1);
        SetClueCardFlags(clueFlags);
        previousHost = SetComposeHost(&host);
        QList<deckfix::Card> cards;
        for (int i = 0; i < 5; ++i)
            cards << boxfix::MakeCard(QStringLiteral("c%1").arg(i), 0x900 + i);
        deckPath = WriteDeck("deck.vok", cards);
        deck = static_cast<CVokDoc*>(GetDocPool().OpenDocument(deckPath, {}, {}, RUNTIME_CLASS(CVokDoc), false));
        // When this fails, the test body is skipped but TearDown still runs; area is then still
        // null, which delete accepts.
        ASSERT_TRUE(deck);
        // Starts unmodified, so that a later IsModified tells about the test's own actions.
        deck->SetModifiedFlag(false);
        area = new QMdiArea;
        area->resize(1100, 850);
        area->show();
        area->activateWindow();
        // A widget has the keyboard focus only in an active window, and the focus checks depend on
        // that.
        EXPECT_TRUE(QTest::qWaitForWindowActive(area));
        composeTemplate.reset(NewComposeTemplate());
    }

    void TearDown() override
    {
        delete area;
        area = nullptr;
        // Carries out pending deleteLater calls now, while the template and the recording host
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        composeTemplate.reset();
        SetComposeHost(previousHost);
        SetClueCardFlags({});
        GetAppSettings().m_bUseEnter = useEnter;
        PoolTest::TearDown();
    }

    // Returns null if no window could be made. Front, Back, Text, Type and Key use the window
    // unchecked, so call this first.
    CKadroMDIC* Open(CVokDoc* doc)
    {
        window = OpenComposeWindow(*composeTemplate, doc, area);
        if (window)
            Front()->setFocus();
        QCoreApplication::processEvents();
        return window;
    }

    CKadroView* Front() const { return window->GetPane(0); }
    CKadroView* Back() const { return window->GetPane(1); }
    QString Text(int side) const { return GetPaneText(*window->GetPane(side)); }
    void Type(int side, const QString& text) { QTest::keyClicks(window->GetPane(side), text); }
    void Key(int side, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(window->GetPane(side), key, mods);
    }
    int Count() const { return int(deck->GetCardList()->GetCount()); }
    QStringList Fronts() const
    {
        // Reads the cards stored in the deck, not the panes; Text gives what a pane shows.
        QStringList t;
        for (int i = 0; i < Count(); ++i)
            t << deck->GetCard(i)->GetText(0);
        return t;
    }

    // Answers the next modal dialog by clicking its button of that name.
    static void AnswerDialog(const QString& button, bool tickDoNotShow = false)
    {
        // Call this before the step that opens the dialog: the modal loop blocks the caller, and
        // the timer fires inside it. A dialog without the named button is rejected, so the test
        // does not hang. With no modal dialog up, nothing happens.
        QTimer::singleShot(0, [button, tickDoNotShow] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (tickDoNotShow)
                if (auto* box = modal->findChild<QAbstractButton*>(QStringLiteral("DoNotShow")))
                    box->setChecked(true);
            if (auto* b = modal->findChild<QAbstractButton*>(button))
                b->click();
            else if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
        });
    }

    RecordingHost host;
    CComposeHost* previousHost = nullptr;
    std::vector<qint32> clueFlags;
    bool useEnter = true;
    QString deckPath;
    CVokDoc* deck = nullptr;
    QMdiArea* area = nullptr;
    std::unique_ptr<CMultiDocTemplate> composeTemplate;
    CKadroMDIC* window = nullptr;
};

} // namespace composefix
