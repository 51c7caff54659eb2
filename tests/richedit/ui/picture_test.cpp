/*
 * Checks how pictures get into a pane, by paste, drop, Paste Special and Insert Object, and how
 * they are then counted, scaled and removed. A picture takes one character position in the text,
 * and the document keeps an item for it that it finds by walking its panes. Dialogs are answered
 * by callbacks placed in the fake window services, so a test sets the answer first and then calls
 * the handler that asks for it.
 */
#include "richedit/multiricheditcntritem.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/ui/multiricheditview.h"
#include "richedit/richeditids.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class Pane : public CMultiRichEditView {
public:
    void Drop(const QMimeData* data) { insertFromMimeData(data); }
};

QImage redImage()
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

// The services are declared first and therefore destroyed last, after the pane and the document
// that may ask them.
struct Pictures : ::testing::Test {
    kxtest::FakeWindowServices services;
    CMultiRichEditDoc doc;
    Pane pane;
    void SetUp() override
    {
        doc.m_bAutoDelete = false;
        doc.AddView(&pane);
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QApplication::clipboard()->clear();
    }
    // Passes the command id with a CCmdUI, which asks for its state without running it.
    bool enabled(unsigned id)
    {
        CCmdUI ui(id);
        pane.OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }
};

} // namespace

TEST_F(Pictures, PastedOrDroppedImagesBecomeOneCharacter)
{
    pane.setPlainText(QStringLiteral("ab"));
    pane.moveCursor(QTextCursor::End);
    // On the heap because the clipboard takes ownership of the data; the QMimeData used for the
    // drop below stays on the stack.
    auto* data = new QMimeData;
    data->setImageData(redImage());
    QApplication::clipboard()->setMimeData(data);
    pane.OnEditPaste();
    // The caret stood after "ab", so the picture sits at position 2 and the length grows from 2 to
    // 3.
    ASSERT_EQ(pane.PicturePositions(), QList<int>{2});
    EXPECT_EQ(pane.GetTextLength(), 3);
    EXPECT_EQ(pane.PictureAt(2).size(), QSize(20, 10));
    EXPECT_TRUE(enabled(ID_OLE_EDIT_PROPERTIES)); // the new picture is selected

    // A dropped image file, offered with its path as text too, is a picture.
    const QString file = QDir(kxtest::TempDir()).filePath(QStringLiteral("drop.png"));
    ASSERT_TRUE(redImage().save(file));
    // The pasted picture is still selected. Without this move the drop would replace it and one
    // picture would remain.
    pane.moveCursor(QTextCursor::End);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(file)});
    drop.setText(file);
    pane.Drop(&drop);
    EXPECT_EQ(pane.PicturePositions().size(), 2);
    EXPECT_FALSE(pane.toPlainText().contains(QStringLiteral("drop.png")));

    // Every picture has one item; a deleted one loses it at the next walk.
    EXPECT_EQ(doc.GetItems().size(), 2);
    pane.selectAll();
    pane.OnEditClear();
    // The deletion alone does not refresh the item list; marking the cache stale makes GetItems
    // walk the panes again.
    doc.MarkObjectCacheStale();
    EXPECT_TRUE(doc.GetItems().isEmpty());
}

TEST_F(Pictures, PasteSpecialOffersRichTextUnformattedTextAndPicture)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b bold}}"));
    data->setText(QStringLiteral("bold"));
    data->setImageData(redImage());
    QApplication::clipboard()->setMimeData(data);
    QStringList offered;
    int choice = 1;
    // Both variables are captured by reference: the offered list can be checked after the call,
    // and a later change of choice alters the next answer.
    services.pasteFormat = [&](const QStringList& c) {
        offered = c;
        return choice;
    };
    pane.OnEditPasteSpecial();
    // An entry is a name, a line feed and further text, and only the name is compared. The order
    // counts, since the answer is an index into this list.
    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[0].startsWith(QStringLiteral("Rich Text (RTF)\n")));
    EXPECT_TRUE(offered[1].startsWith(QStringLiteral("Unformatted Text\n")));
    EXPECT_TRUE(offered[2].startsWith(QStringLiteral("Picture\n")));
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("bold"));
    QTextCursor c(pane.document());
    // Position 1 reads the format of the first character. The RTF flavour is bold, so a lighter
    // weight proves that the plain text was used.
    c.setPosition(1);
    EXPECT_LT(c.charFormat().fontWeight(), QFont::Bold); // unformatted

    choice = 2;
    pane.OnEditPasteSpecial();
    EXPECT_EQ(pane.PicturePositions().size(), 1);
    choice = -1; // cancelled
    pane.OnEditPasteSpecial();
    // Four letters and one picture make five; the cancelled dialog adds nothing.
    EXPECT_EQ(pane.GetTextLength(), 5);
    EXPECT_EQ(pane.m_nPasteType, 0u);
}

TEST_F(Pictures, InsertObjectInsertsAPictureFileOrReports)
{
    const QString file = QDir(kxtest::TempDir()).filePath(QStringLiteral("insert.png"));
    ASSERT_TRUE(redImage().save(file));
    QString answer = file;
    // The callback reads answer when it is called, so assigning a new path below is enough to
    // change the reply.
    services.pictureFile = [&] { return answer; };
    kxtest::MessageRecorder rec;
    pane.OnInsertObject();
    EXPECT_EQ(pane.PicturePositions(), QList<int>{0});
    EXPECT_TRUE(rec.Messages().isEmpty());

    // No file is written under this name, so the insertion fails with one message and the first
    // picture stays the only one.
    answer = QDir(kxtest::TempDir()).filePath(QStringLiteral("not-a-picture.png"));
    pane.OnInsertObject();
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_FAILED_TO_CREATE});
    EXPECT_EQ(pane.PicturePositions().size(), 1);
}

TEST_F(Pictures, ObjectPropertiesScalesTheSelectedPicture)
{
    EXPECT_FALSE(enabled(ID_OLE_EDIT_PROPERTIES));
    // The inserted picture is left selected, which is what enables the properties command.
    ASSERT_TRUE(pane.InsertPicture(redImage()));
    ASSERT_TRUE(enabled(ID_OLE_EDIT_PROPERTIES));
    // The answer is held between 10 and 500: 250 passes, 5 is raised to 10 and 900 is lowered to
    // 500.
    const std::pair<int, int> cases[] = {{250, 250}, {5, 10}, {900, 500}};
    for (const auto& [asked, got] : cases) {
        // The init capture copies the value; a structured binding cannot be captured by its plain
        // name before C++20.
        services.pictureScale = [asked = asked](int) { return asked; };
        pane.OnObjectProperties();
        EXPECT_EQ(pane.PictureScale(0), got) << asked;
    }
    CMultiRichEditCntrItem* item = pane.GetSelectedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(pane.IsSelected(item));
    // The item reports the scale left by the last case, 900 cut to 500.
    EXPECT_EQ(item->GetScale(), 500);
    EXPECT_EQ(pane.GetSelectedItem(), item); // looked up, not made again
}
