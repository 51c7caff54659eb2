#pragma once
// A five-card deck, a second deck, and a project whose box 1 links cards of
// both; list windows on them in an MDI area of its own; a host that records
// the status line and answers the deletion warning; a view that records the
// hints the document sends.
#include "cards/box.h"
#include "compose/ui/listframe.h"
#include "compose/ui/listhost.h"
#include "compose/ui/listview.h"
#include "platform/ui/multidoctemplate.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "tests/cards/box_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace listfix {

class RecordingHost : public CListHost {
public:
    void SetStatusPaneText(int pane, const QString& text) override
    {
        if (pane == 1)
            status = text;
    }
    int AskDeleteCards(bool& doNotShow) override
    {
        ++warnings;
        doNotShow = tickDoNotShow;
        return answer;
    }
    CVokView* ShowListWindow(CKadroDoc* doc) override
    {
        ++shownLists;
        return listTemplate && area ? ::ShowListWindow(*listTemplate, doc, area) : nullptr;
    }
    // The print preview goes into a window of its own.
    void HideProjectBar() override
    {
        ++barHides;
        barShown = false;
    }
    void ShowProjectBarAsSet() override
    {
        ++barShows;
        barShown = true;
    }
    bool ShowPrintPreview(QWidget* p) override
    {
        if (!previewPossible)
            return false;
        previewPlace.resize(900, 700);
        p->setParent(&previewPlace);
        p->resize(previewPlace.size());
        previewPlace.show();
        p->show();
        preview = p;
        return true;
    }
    void EndPrintPreview(QWidget* p) override
    {
        ++previewEnds;
        if (p == preview)
            preview = nullptr;
    }
    CMultiDocTemplate* listTemplate = nullptr;
    QMdiArea* area = nullptr;
    QWidget previewPlace;
    QWidget* preview = nullptr;
    bool previewPossible = true;
    bool barShown = true;
    int barHides = 0, barShows = 0, previewEnds = 0;
    QString status;
    int warnings = 0, shownLists = 0;
    int answer = IDOK;
    bool tickDoNotShow = false;
};

// A view of the document that only writes down the hints it gets.
class SpyView : public CView {
public:
    QWidget* GetWidget() override { return &widget; }
    void OnUpdate(CView* sender, quintptr hint, CObject*) override
    {
        hints << hint;
        senders << sender;
    }
    QList<quintptr> hints;
    QList<CView*> senders;
    QWidget widget;
};

inline quintptr ShowCardHint(int index) { return (quintptr(index) << 16) + 3; }

// Runs `start`, which opens a modal dialog of type Dialog, and `answer` on that
// dialog once it is shown; fails when no such dialog came up.
template <class Dialog, class Start, class Answer>
void AnswerDialog(Start start, Answer answer)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        seen = true;
        answer(*d);
    });
    start();
    EXPECT_TRUE(seen);
}

class ListTest : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        CAppSettings& s = GetAppSettings();
        oldHeight = s.m_nCellHeight;
        oldFade = s.m_nFadeout;
        s.m_nCellHeight = 30;
        s.m_nFadeout = -1;
        clueFlags.assign(kClueCardFlagCount, 1);
        SetClueCardFlags(clueFlags);
        previousHost = SetListHost(&host);

        QList<deckfix::Card> a, b;
        for (int i = 0; i < 5; ++i)
            a << boxfix::MakeCard(QStringLiteral("a%1").arg(i), 0x900 + i);
        for (int i = 0; i < 3; ++i)
            b << boxfix::MakeCard(QStringLiteral("b%1").arg(i), 0xA00 + i);
        deckPath = WriteDeck("deck.vok", a);
        otherPath = WriteDeck("other.vok", b);
        OpenProject(Path("proj.bsy"));
        for (const char* name : {"proj.bar", "proj.b1"})
            project->AddBox(Path(name));
        deck = OpenDeck(deckPath);
        other = OpenDeck(otherPath);
        LinkCard(Box(1), deck, 1);
        LinkCard(Box(1), other, 0);
        LinkCard(Box(1), deck, 3);
        rec.Clear();

        area = new QMdiArea;
        area->resize(1100, 850);
        area->show();
        area->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area));
        listTemplate.reset(NewListTemplate());
        host.listTemplate = listTemplate.get();
        host.area = area;
    }

    void TearDown() override
    {
        delete area;
        area = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        listTemplate.reset();
        SetListHost(previousHost);
        SetClueCardFlags({});
        CAppSettings& s = GetAppSettings();
        s.m_nCellHeight = oldHeight;
        s.m_nFadeout = oldFade;
        PoolTest::TearDown();
    }

    CVokDoc* OpenDeck(const QString& path)
    {
        return static_cast<CVokDoc*>(GetDocPool().OpenDocument(path, {}, {}, RUNTIME_CLASS(CVokDoc), false));
    }
    CBoxDoc* Box(int i) const { return project->GetBox(i); }
    static void LinkCard(CBoxDoc* box, CVokDoc* from, int card)
    {
        box->InsertCardLink(static_cast<VokVWord*>(from->GetCard(card)), from, -1, false);
    }

    // Opens (or brings up) the document's list window and lets it restore its placement.
    CVokView* Open(CKadroDoc* doc)
    {
        CVokView* v = ShowListWindow(*listTemplate, doc, area);
        QCoreApplication::processEvents();
        if (v)
            v->setFocus();
        return v;
    }

    static QStringList Fronts(CKadroDoc* doc)
    {
        QStringList t;
        for (int i = 0; i < doc->GetCardList()->GetCount(); ++i)
            t << doc->GetCard(i)->GetText(0);
        return t;
    }

    // The point in the middle of the left cell of a row shown in the view.
    static QPoint RowPoint(CVokView* v, int row)
    {
        return QPoint(20, (row - v->FirstVisibleRow()) * v->GetCellHeight() + v->GetCellHeight() / 2);
    }
    static void Click(CVokView* v, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, RowPoint(v, row));
    }

    RecordingHost host;
    CListHost* previousHost = nullptr;
    std::vector<qint32> clueFlags;
    int oldHeight = 190, oldFade = -1;
    QString deckPath, otherPath;
    CVokDoc* deck = nullptr;
    CVokDoc* other = nullptr;
    QMdiArea* area = nullptr;
    std::unique_ptr<CMultiDocTemplate> listTemplate;
};

} // namespace listfix
