/*
 * Checks that the background loader fills the caller's image from a readable file, and that for an
 * unreadable one it reports a single message and leaves the image as it was. The bad files are
 * written to a temporary folder, one of them from a hand-built header.
 */
#include "shell/background.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using kxtest::Bytes;

// The local QFile closes and flushes when the function returns, so the bytes are on disk before
// the caller uses the path.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(kxtest::TempDir()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A bitmap header that claims a picture of the size, with no pixels behind it.
QByteArray BitmapHeader(qint32 width, qint32 height)
{
    // The 14-byte file header and the 40-byte info header make 54, given both as file size and as
    // pixel offset.
    return Bytes()
        .raw("BM", 2)
        .u32(54)
        .u32(0)
        .u32(54)
        .u32(40)
        .i32(width)
        .i32(height)
        .u16(1)
        .u16(24)
        .u32(0)
        .u32(0)
        .u32(2835)
        .u32(2835)
        .u32(0)
        .u32(0);
}

TEST(BackgroundImage, ReadsAPictureAndRefusesWhatCannotBeRead)
{
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString good = QDir(kxtest::TempDir()).filePath("wolken.bmp");
    ASSERT_TRUE(picture.save(good, "BMP"));

    kxtest::MessageRecorder messages;
    QImage image;
    EXPECT_TRUE(LoadBackgroundImageFile(good, image));
    EXPECT_EQ(image.size(), QSize(8, 4));
    EXPECT_TRUE(messages.Messages().isEmpty());

    // The short file breaks off inside its info header. The huge one claims 60000 x 60000 pixels
    // of three bytes, about 10.8 GB.
    const QString cases[] = {
        QDir(kxtest::TempDir()).filePath("missing.bmp"),
        WriteFile("garbage.bmp", "this is no picture"),
        WriteFile("short.bmp", BitmapHeader(8, 4).left(20)),
        WriteFile("huge.bmp", BitmapHeader(60000, 60000)),
        QString(),
    };
    for (const QString& path : cases) {
        // Emptied for each path, so the list below must hold exactly one message.
        messages.Clear();
        EXPECT_FALSE(LoadBackgroundImageFile(path, image)) << path.toStdString();
        EXPECT_EQ(messages.Ids(), QList<unsigned>{35264}) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(8, 4)) << "left unchanged";
    }
}

} // namespace
