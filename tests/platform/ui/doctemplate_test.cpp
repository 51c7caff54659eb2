/*
 * Opens a document through CMultiDocTemplate with minimal document and view types, then closes its
 * frames one after the other. A frame closes silently while another one still shows the document;
 * the last one asks about unsaved changes, and the answer decides whether frame and document live
 * on. The steps build on each other, so their order matters.
 */
#include "platform/document.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/view.h"
#include "tests/common/testing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

class NumberDoc : public CDocument {
public:
    qint32 value = 0;
    // Nothing needs storing, because the save question is answered with Cancel or No.
    void Serialize(CArchive& ar) override {}
};

class LabelView : public QLabel, public CView {
public:
    using QLabel::QLabel;
    QWidget* GetWidget() override { return this; }
    int updates = 0;
    void OnUpdate(CView*, quintptr, CObject*) override { ++updates; }
};

} // namespace

TEST(DocTemplate, FramesHoldViewsAndTheLastFrameClosesTheDocument)
{
    QMdiArea area;
    area.resize(400, 300);
    area.show();
    NumberDoc* made = nullptr;
    // The factory also keeps its pointer in made, so the test can check that this very document is
    // returned.
    CMultiDocTemplate tmpl([&] { return made = new NumberDoc; }, [] { return new CMDIChildWnd; },
                           [](QWidget* parent) { return new LabelView(parent); });
    CDocument* doc = tmpl.OpenDocumentFile(QString(), &area);
    ASSERT_EQ(doc, made);
    ASSERT_EQ(doc->GetViews().size(), 1);
    CMDIChildWnd* first = ChildFrameOf(doc->GetViews()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetActiveView(), doc->GetViews()[0]);
    EXPECT_EQ(first->GetActiveDocument(), doc);
    auto* view = static_cast<LabelView*>(doc->GetViews()[0]);
    EXPECT_EQ(view->updates, 1); // the initial update

    // A second frame on the same document may close without a question.
    CMDIChildWnd* second = tmpl.CreateNewFrame(doc, &area);
    tmpl.InitialUpdateFrame(second, doc);
    EXPECT_EQ(FramesOfDocument(doc).size(), 2);
    kxtest::MessageRecorder rec;
    // With the document modified, a missing question can only be due to the other frame that is
    // still open.
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(rec.Messages().isEmpty());
    // No event loop runs here, so deferred deletions have to be delivered by hand before the
    // frames are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FramesOfDocument(doc).size(), 1);

    // The last frame asks; Cancel keeps everything.
    rec.Answer(IDCANCEL);
    EXPECT_FALSE(first->close());
    EXPECT_TRUE(rec.Saw(IDS_ASK_TO_SAVE));
    EXPECT_EQ(tmpl.GetDocuments().size(), 1);

    // No closes the frame and deletes the document.
    rec.Answer(IDNO);
    EXPECT_TRUE(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tmpl.GetDocuments().isEmpty());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}
