/*
 * Reads and writes RIFF/WAVE files by way of a complete byte array in memory. ReadWaveFile loads
 * the file and hands it to ParseWave, which walks the chunks, checks the format and copies out the
 * samples; WriteWaveFile saves what BuildWave lays out. The numbers go through small helpers that
 * fix the byte order as little-endian on every machine. Failures return false with a short text.
 */
#include "platform/wavefile.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace {

// The cast to quint8 keeps a char above 127 from turning negative and spoiling the high byte. The
// bytes 0x22 0x56 give 0x5622, which is 22050.
quint16 le16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 le32(const char* p) { return quint32(le16(p)) | (quint32(le16(p + 2)) << 16); }

void put16(QByteArray& b, quint16 v)
{
    b += char(v & 0xFF);
    b += char(v >> 8);
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

bool fail(QString* error, const char* why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

} // namespace

WaveFormat RecordingWaveFormat() { return WaveFormat{WAVE_FORMAT_PCM, 1, 22050, 16}; }

bool ParseWave(const QByteArray& bytes, WaveData& out, QString* error)
{
    const char* d = bytes.constData();
    const quint64 size = quint64(bytes.size());
    if (size < 12 || memcmp(d, "RIFF", 4) != 0 || memcmp(d + 8, "WAVE", 4) != 0)
        return fail(error, "The file is not a wave file.");
    // The RIFF length may be larger than the file when a recorder was cut short;
    // the chunks themselves are checked one by one.
    const quint64 riffEnd = qMin<quint64>(size, 8 + quint64(le32(d + 4)));

    bool haveFormat = false;
    WaveFormat fmt;
    quint64 pos = 12;
    // Positions are 64-bit, so adding a 32-bit chunk length cannot wrap. Fewer than 8 bytes left
    // cannot hold a chunk header and end the walk.
    while (pos + 8 <= riffEnd) {
        const char* chunk = d + pos;
        const quint64 length = le32(chunk + 4);
        const quint64 body = pos + 8;
        // The loop condition ensures body is at most riffEnd, so the subtraction cannot go below
        // zero.
        if (length > riffEnd - body)
            return fail(error, "The wave file is damaged: a chunk runs past the end of the file.");
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16)
                return fail(error, "The wave file is damaged: its format chunk is too short.");
            const char* f = d + body;
            fmt.formatTag = le16(f);
            fmt.channels = le16(f + 2);
            fmt.sampleRate = le32(f + 4);
            // The byte rate at offset 8 is not read; ByteRate() computes it from the other fields.
            const quint16 blockAlign = le16(f + 12);
            fmt.bitsPerSample = le16(f + 14);
            if (fmt.formatTag == WAVE_FORMAT_EXTENSIBLE) {
                // cbSize (2), valid bits (2), channel mask (4), sub-format GUID (16):
                // the GUID's first two bytes are the real format tag.
                if (length < 40)
                    return fail(error, "The wave file is damaged: its format chunk is too short.");
                fmt.formatTag = le16(f + 24);
            }
            if (fmt.formatTag != WAVE_FORMAT_PCM && fmt.formatTag != WAVE_FORMAT_IEEE_FLOAT)
                return fail(error, "The wave file is compressed; only PCM wave files can be played.");
            const bool bitsOk = fmt.formatTag == WAVE_FORMAT_PCM
                                    ? (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 ||
                                       fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32)
                                    : fmt.bitsPerSample == 32;
            // The stored block size must agree with the computed one: 2 channels of 16 bits need
            // 4. Refusing zero channels here also keeps the division by BlockAlign() below from
            // dividing by zero.
            if (!bitsOk || fmt.channels == 0 || fmt.channels > 8 || fmt.sampleRate == 0 ||
                fmt.sampleRate > 768000 || blockAlign != fmt.BlockAlign())
                return fail(error, "The wave file has a sample format that cannot be played.");
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return fail(error, "The wave file is damaged: its data comes before its format.");
            // Drops a partial frame at the end: 1003 bytes with 4-byte frames give 250 frames, so
            // 1000 bytes are copied.
            const quint64 frames = length / fmt.BlockAlign();
            out.format = fmt;
            out.samples = bytes.mid(qsizetype(body), qsizetype(frames * fmt.BlockAlign()));
            // The first data chunk ends the parse, and later chunks are not looked at. As out is
            // filled only here, a failed parse leaves it unchanged.
            return true;
        }
        // A chunk with its body at 44 and a length of 5 is followed by one at 50, not 49.
        pos = body + length + (length & 1); // chunks are padded to even length
    }
    return fail(error, haveFormat ? "The wave file holds no sound data." : "The wave file has no format chunk.");
}

QByteArray BuildWave(const WaveData& wave)
{
    const WaveFormat& f = wave.format;
    const bool isFloat = f.formatTag == WAVE_FORMAT_IEEE_FLOAT;
    const quint32 fmtLength = isFloat ? 18 : 16;
    const quint32 dataLength = quint32(wave.samples.size());
    // The pad byte counts in the RIFF length but not in the data chunk's own length.
    const quint32 pad = dataLength & 1;
    QByteArray b;
    b.reserve(qsizetype(12 + 8 + fmtLength + 8 + dataLength + pad));
    b += "RIFF";
    // The RIFF length leaves out the first 8 bytes of the file: 1000 bytes of PCM samples give 4 +
    // 8 + 16 + 8 + 1000 = 1036, in a file of 1044 bytes.
    put32(b, 4 + 8 + fmtLength + 8 + dataLength + pad);
    b += "WAVE";
    b += "fmt ";
    put32(b, fmtLength);
    put16(b, isFloat ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM);
    put16(b, f.channels);
    put32(b, f.sampleRate);
    put32(b, f.ByteRate());
    put16(b, f.BlockAlign());
    put16(b, f.bitsPerSample);
    if (isFloat)
        put16(b, 0);
    b += "data";
    put32(b, dataLength);
    b += wave.samples;
    if (pad)
        b += '\0';
    return b;
}

bool ReadWaveFile(const QString& path, WaveData& out, QString* error)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fail(error, "The wave file cannot be opened.");
    // A sound of a card is small; refuse what could not be one rather than
    // reading gigabytes into memory.
    if (file.size() > qint64(1) << 30)
        return fail(error, "The wave file is too large.");
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so only the file's error state shows that
    // the read broke off.
    if (file.error() != QFileDevice::NoError)
        return fail(error, "The wave file cannot be read.");
    return ParseWave(bytes, out, error);
}

bool WriteWaveFile(const QString& path, const WaveData& wave, QString* error)
{
    QSaveFile file(path);
    // Lets the save go on where no temporary file can be made beside the target; the target is
    // then written in place.
    file.setDirectWriteFallback(true);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly))
        return fail(error, "The wave file cannot be created.");
    const QByteArray bytes = BuildWave(wave);
    // After a short write commit is not reached, so a temporary file is discarded and never
    // replaces the target.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, "The wave file cannot be written completely.");
    return true;
}
