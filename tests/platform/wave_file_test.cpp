/*
 * Tests reading and writing of WAVE data, mostly against byte sequences put together by hand, so
 * that reader and writer are not just measured against each other. ParseWave and BuildWave work on
 * bytes in memory, ReadWaveFile and WriteWaveFile on files. Unusual but valid layouts must be
 * read, and damaged ones refused with an error text. The last test reads real sound files from a
 * folder given by the environment.
 */
#include "platform/wavefile.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Packs the values as little-endian 16-bit samples. The cast keeps the bit pattern, so -1 is
// stored as FF FF.
QByteArray samples16(std::initializer_list<qint16> values)
{
    kxtest::Bytes b;
    for (qint16 v : values)
        b.u16(quint16(v));
    return b;
}

TEST(WaveFile, WrittenFileReadsBackWithTheSameSamples)
{
    const QString path = QDir(kxtest::TempDir()).filePath("roundtrip.wav");
    // Seven samples of two bytes make the 14 data bytes counted in the header below; both ends of
    // the 16-bit range are among them.
    WaveData wave{RecordingWaveFormat(), samples16({0, 1, -1, 32767, -32768, 1234, -4321})};
    ASSERT_TRUE(WriteWaveFile(path, wave));

    WaveData back;
    QString error;
    ASSERT_TRUE(ReadWaveFile(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back.format, RecordingWaveFormat());
    EXPECT_EQ(back.samples, wave.samples);

    // The canonical 44-byte header of a 22,050 Hz 16-bit mono file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header and 14 for the samples. The byte rate is 22050 * 2 = 44100.
    const QByteArray header = kxtest::Bytes()
                                  .raw("RIFF", 4).u32(36 + 14).raw("WAVE", 4)
                                  .raw("fmt ", 4).u32(16).u16(1).u16(1).u32(22050).u32(44100).u16(2).u16(16)
                                  .raw("data", 4).u32(14);
    EXPECT_EQ(bytes.left(44), header);
    EXPECT_EQ(bytes.size(), 44 + 14);
}

TEST(WaveFile, ReadsOtherLayouts)
{
    // An odd-length chunk before the format is skipped with its pad byte; an
    // 8-bit stereo file; a trailing half frame is dropped.
    const QByteArray file = kxtest::Bytes()
                                .raw("RIFF", 4).u32(100).raw("WAVE", 4)
                                .raw("LIST", 4).u32(3).raw("abc", 3).u8(0)
                                .raw("fmt ", 4).u32(16).u16(1).u16(2).u32(8000).u32(16000).u16(2).u16(8)
                                .raw("data", 4).u32(5).raw("\x10\x20\x30\x40\x50", 5).u8(0);
    WaveData w;
    QString error;
    // The RIFF size says 100 although only 54 bytes follow it, so the parser must go by the chunks
    // themselves.
    ASSERT_TRUE(ParseWave(file, w, &error)) << error.toStdString();
    EXPECT_EQ(w.format, (WaveFormat{WAVE_FORMAT_PCM, 2, 8000, 8}));
    // A frame of 8-bit stereo is two bytes, so the five data bytes hold two whole frames and 0x50
    // is dropped.
    EXPECT_EQ(w.samples, QByteArray("\x10\x20\x30\x40", 4));

    // Extensible header naming float samples.
    const QByteArray ext = kxtest::Bytes()
                               .raw("RIFF", 4).u32(72).raw("WAVE", 4)
                               .raw("fmt ", 4).u32(40).u16(0xFFFE).u16(1).u32(44100).u32(176400).u16(4).u16(32)
                               .u16(22).u16(32).u32(4).u16(3).zeros(14)
                               .raw("data", 4).u32(4).u32(0x3F800000);
    // In an extensible header the tag is 0xFFFE and the real format is in the first two bytes of
    // the sub-format, here 3 for float. The remaining 14 bytes are zero, so the result must not
    // depend on them.
    ASSERT_TRUE(ParseWave(ext, w, &error)) << error.toStdString();
    EXPECT_EQ(w.format.formatTag, WAVE_FORMAT_IEEE_FLOAT);
    EXPECT_EQ(w.samples.size(), 4);
    // Float writes back with its extension-size field and reads the same.
    WaveData again;
    ASSERT_TRUE(ParseWave(BuildWave(w), again));
    EXPECT_EQ(again.format, w.format);
    EXPECT_EQ(again.samples, w.samples);
}

TEST(WaveFile, DamagedFilesAreRefused)
{
    const QByteArray good = BuildWave(WaveData{RecordingWaveFormat(), samples16({1, 2, 3, 4})});
    // Puts the four fields under test into an otherwise fixed file with a 4-byte data chunk.
    auto fmt = [](quint16 tag, quint16 channels, quint16 align, quint16 bits) {
        return kxtest::Bytes()
            .raw("RIFF", 4).u32(40).raw("WAVE", 4)
            .raw("fmt ", 4).u32(16).u16(tag).u16(channels).u32(22050).u32(0).u16(align).u16(bits)
            .raw("data", 4).u32(4).u32(0).data();
    };
    QByteArray hugeChunk = good;
    // Bytes 16 to 19 hold the format chunk's length. 0x7FFFFFFF is the largest signed 32-bit
    // value, so adding it to an offset in 32 bits would overflow.
    hugeChunk[16] = char(0xFF); hugeChunk[17] = char(0xFF); hugeChunk[18] = char(0xFF); hugeChunk[19] = char(0x7F);
    QByteArray noFormat = kxtest::Bytes().raw("RIFF", 4).u32(12).raw("WAVE", 4).raw("data", 4).u32(0);

    // The good file is 44 + 8 bytes: 30 ends inside the format chunk, and three bytes less leaves
    // 5 of the 8 announced data bytes. Mono 16-bit needs a block align of 2, so 4 contradicts the
    // other fields.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not riff", QByteArray("RIFX0000WAVE")},
        {"cut in the header", good.left(30)},
        {"cut in the data", good.left(good.size() - 3)},
        {"chunk length past the end", hugeChunk},
        {"data before format", noFormat},
        {"compressed", fmt(2, 1, 2, 16)},
        {"no channels", fmt(1, 0, 0, 16)},
        {"block align wrong", fmt(1, 1, 4, 16)},
        {"12-bit", fmt(1, 1, 2, 12)},
    };
    for (const auto& c : cases) {
        WaveData w;
        QString error;
        EXPECT_FALSE(ParseWave(c.bytes, w, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

} // namespace

TEST(WaveFile, TheShippedFeedbackSoundsRead)
{
    const QString data = qEnvironmentVariable("KADRIX_DATA_DIR");
    // Without the folder the test fails here and does not pass unnoticed.
    ASSERT_FALSE(data.isEmpty());
    for (const char* name : {"good.wav", "bad.wav", "known.wav", "notknown.wav", "Show.wav", "fill.wav"}) {
        WaveData wave;
        QString error;
        ASSERT_TRUE(ReadWaveFile(data + QStringLiteral("/") + QLatin1String(name), wave, &error)) << name;
        EXPECT_EQ(wave.format, RecordingWaveFormat()) << name;
        // The size is in bytes; the limit catches a file that has a valid header but hardly any
        // sound.
        EXPECT_GT(wave.samples.size(), 1000) << name;
    }
}
