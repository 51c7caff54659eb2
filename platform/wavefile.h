#pragma once
// Wave files: RIFF/WAVE with uncompressed PCM (8, 16, 24 or 32 bits), 32-bit
// float samples, or the extensible header naming one of the two. Reading checks
// every chunk length against the file, so a damaged file is refused with a
// reason instead of being half read.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum : quint16 {
    WAVE_FORMAT_PCM = 1,
    WAVE_FORMAT_IEEE_FLOAT = 3,
    WAVE_FORMAT_EXTENSIBLE = 0xFFFE,
};

struct WaveFormat {
    quint16 formatTag = WAVE_FORMAT_PCM; // PCM or IEEE float after reading
    quint16 channels = 1;
    quint32 sampleRate = 22050;
    quint16 bitsPerSample = 16;

    quint16 BlockAlign() const { return quint16(channels * ((bitsPerSample + 7) / 8)); }
    quint32 ByteRate() const { return sampleRate * BlockAlign(); }
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// The format recordings are made in: 22,050 Hz, 16 bits, mono.
WaveFormat RecordingWaveFormat();

struct WaveData {
    WaveFormat format;
    QByteArray samples; // the data chunk, whole frames only
};

// Parses a whole wave file held in memory. On failure returns false and, when
// given, fills `error` with a short reason.
bool ParseWave(const QByteArray& bytes, WaveData& out, QString* error = nullptr);
// The file bytes of a PCM or float wave: RIFF header, "fmt " chunk of 16 bytes
// (18 with a zero extension size for float), "data" chunk, padded to even length.
QByteArray BuildWave(const WaveData& wave);

bool ReadWaveFile(const QString& path, WaveData& out, QString* error = nullptr);
// Writes aside and replaces the target only after a complete write.
bool WriteWaveFile(const QString& path, const WaveData& wave, QString* error = nullptr);
