// Opening documents by path, and the windows that show them.
#include "shell/ui/kadroapp.h"

#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "compose/ui/composeframe.h"
#include "platform/exceptions.h"
#include "platform/ui/mdichild.h"
#include "review/ui/questframe.h"
#include "review/ui/throughframe.h"
#include "shell/apprules.h"
#include "shell/paths.h"
#include "shell/ui/currentproject.h"
#include "shell/ui/mainframelink.h"

#include <QFileInfo>

namespace {

// The name of a new deck made from another one, in the working directory.
const QString kCopyDeckName = QStringLiteral("NEU");

} // namespace

void CKadroApp::SendToDocument(CKadroDoc* doc, unsigned id)
{
    CCommandRouter::Guard([&] { doc->OnCmdMsg(id, nullptr); });
}

void CKadroApp::ShowDocument(CKadroDoc* doc)
{
    if (!doc->IsDeck() || m_settings.m_bOpenAsListView)
        SendToDocument(doc, ID_LIST_FOR_DOCUMENT);
    else
        SendToDocument(doc, ID_COMPOSE_IN_DECK);
}

CKadroDoc* CKadroApp::OpenDocumentFile(const QString& requested)
{
    CDocPool& pool = GetDocPool();
    QString path = StripSurroundingQuotes(requested);
    // A pooled document is shown as it is, quoted or not.
    CKadroDoc* doc = pool.FindDocument(requested);
    if (!doc)
        doc = pool.FindDocument(path);
    if (doc) {
        ShowDocument(doc);
        return doc;
    }
    // A folder is no document (read as one it would become an empty deck
    // that can never be saved under its path).
    if (path.isEmpty() || QFileInfo(path).isDir())
        return nullptr;
    if (IsProjectFilePath(path)) {
        OpenProject(path);
        return nullptr;
    }
    path = QFileInfo(path).absoluteFilePath();
    if (CKadroDoc* known = pool.FindDocument(path)) {
        ShowDocument(known);
        return known;
    }
    const bool box = IsBoxFilePath(path);
    try {
        doc = pool.OpenDocument(path, QString(), QString(), box ? RUNTIME_CLASS(CBoxDoc) : RUNTIME_CLASS(CVokDoc),
                                true);
    } catch (const CException&) {
        // The pool has told the user.
        return nullptr;
    }
    if (!doc)
        return nullptr;
    if (box) {
        SendToDocument(doc, ID_LIST_FOR_DOCUMENT);
        pool.CheckDeckLinks();
        return doc;
    }
    if (auto* deck = DynamicDowncast<CVokDoc>(doc))
        deck->ValidateBoxLinks();
    ShowDocument(doc);
    return doc;
}

CMDIChildWnd* CKadroApp::ShowInNewWindow(AppTemplate kind, CDocument* doc)
{
    CMultiDocTemplate* tmpl = GetTemplate(kind);
    QMdiArea* area = MdiArea();
    if (!tmpl || !area || !doc)
        return nullptr;
    CMDIChildWnd* frame = tmpl->CreateNewFrame(doc, area);
    if (auto* review = dynamic_cast<CQuestMDIC*>(frame)) {
        auto* cards = dynamic_cast<CKadroDoc*>(doc);
        if (!cards) {
            delete review;
            return nullptr;
        }
        return StartReviewWindow(*tmpl, review, cards) ? review : nullptr;
    }
    // Compose and slideshow windows are shown once their placement is restored.
    if (auto* compose = dynamic_cast<CKadroMDIC*>(frame)) {
        tmpl->InitialUpdateFrame(compose, doc, false);
        compose->RestorePlacement();
        return compose;
    }
    if (auto* slideshow = dynamic_cast<CThroughMDI*>(frame)) {
        tmpl->InitialUpdateFrame(slideshow, doc, false);
        if (!slideshow->OnCreate()) {
            delete slideshow;
            return nullptr;
        }
        slideshow->RestorePlacement();
        return slideshow;
    }
    if (frame)
        tmpl->InitialUpdateFrame(frame, doc, true);
    return frame;
}

void CKadroApp::NewDeckFromActive(CKadroDoc* active)
{
    if (!active)
        return;
    CDocPool& pool = GetDocPool();
    const QString path = FreeDocumentPath(MakeWorkPath(kCopyDeckName), QStringLiteral(".vok"), IsTakenPath);
    auto* deck = static_cast<CVokDoc*>(pool.CreateDocument(path, RUNTIME_CLASS(CVokDoc)));
    deck->AppendDeck(active);
    SendToDocument(deck, ID_COMPOSE_IN_DECK);
    SendToDocument(deck, ID_FILE_SAVE_AS);
}
