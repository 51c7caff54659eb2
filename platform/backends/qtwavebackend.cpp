/*
 * Plays and records wave data on the default Qt Multimedia devices, at most one playback and one
 * recording at a time. A playback runs until its sink goes idle or fails, and finishPlayback then
 * posts the result to the event loop; StopPlayback drops the stored callback instead. A recording
 * gathers its bytes in m_recorded until StopRecording hands them over. Starting either kind first
 * ends a running one of the same kind.
 */
#include "platform/backends/backends.h"

#include "platform/wavedevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

namespace {

// Returns false in every case, so a failing caller can set the message and return in one
// statement. A null `error` is accepted, and the text is cut to 128 characters.
bool setError(QString* error, const QString& text)
{
    if (error)
        *error = text.left(128);
    return false;
}

// Qt Multimedia on the default output and input devices.
class QtWaveBackend : public CWaveBackend {
public:
    // Members are destroyed in reverse order of declaration, which would free the byte arrays
    // before the QBuffers that point into them. Stopping both directions here releases the buffers
    // first.
    ~QtWaveBackend() override
    {
        StopPlayback();
        QByteArray ignored;
        if (m_source)
            StopRecording(ignored, nullptr);
    }

    bool HasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }
    bool HasInput() const override { return !QMediaDevices::defaultAudioInput().isNull(); }

    bool StartPlayback(const WaveData& wave, std::function<void(bool)> ended, QString* error) override
    {
        StopPlayback();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return setError(error, QStringLiteral("No sound output device is available."));
        QAudioFormat format;
        format.setSampleRate(int(wave.format.sampleRate));
        format.setChannelCount(wave.format.channels);
        // The QBuffer reads straight from this member, so it may change only while no sink is
        // running; StopPlayback above has seen to that.
        m_playData = wave.samples;
        switch (wave.format.bitsPerSample) {
        case 8: format.setSampleFormat(QAudioFormat::UInt8); break;
        case 16: format.setSampleFormat(QAudioFormat::Int16); break;
        case 24: // no 24-bit sample type: widen each sample to 32 bits
            format.setSampleFormat(QAudioFormat::Int32);
            m_playData = widen24(wave.samples);
            break;
        default:
            // The remaining widths are taken as 32 bits, where only the format tag tells float
            // samples from integer ones.
            format.setSampleFormat(wave.format.formatTag == WAVE_FORMAT_IEEE_FLOAT ? QAudioFormat::Float
                                                                                   : QAudioFormat::Int32);
        }
        if (!device.isFormatSupported(format))
            return setError(error, QStringLiteral("The sound device cannot play this sample format."));
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_playBuffer = std::make_unique<QBuffer>(&m_playData);
        m_playBuffer->open(QIODevice::ReadOnly);
        // The callback is kept only from here on, so the failed checks above return false without
        // calling it.
        m_ended = std::move(ended);
        QAudioSink* sink = m_sink.get();
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink](QAudio::State state) {
            if (sink != m_sink.get())
                return;
            // The sink goes idle once the buffer has run out of data, which counts as a normal
            // end; a stop counts as a failure only when it carries an error.
            if (state == QAudio::IdleState)
                finishPlayback(true);
            else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError)
                finishPlayback(false);
        });
        m_sink->start(m_playBuffer.get());
        if (m_sink->error() != QAudio::NoError) {
            StopPlayback();
            return setError(error, QStringLiteral("The sound device refused to play."));
        }
        return true;
    }

    void StopPlayback() override
    {
        m_ended = nullptr;
        if (m_sink) {
            // The sink is released and disconnected before stop(), so its state change reports
            // nothing. deleteLater puts the deletion off to the event loop, because this may run
            // while the sink is still emitting a signal.
            QAudioSink* sink = m_sink.release();
            sink->disconnect();
            sink->stop();
            sink->deleteLater();
        }
        m_playBuffer.reset();
    }

    bool StartRecording(const WaveFormat& wave, QString* error) override
    {
        QByteArray ignored;
        // A recording still running is ended here and its samples are dropped.
        if (m_source)
            StopRecording(ignored, nullptr);
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return setError(error, QStringLiteral("No sound recording device is available."));
        QAudioFormat format;
        format.setSampleRate(int(wave.sampleRate));
        format.setChannelCount(wave.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (wave.bitsPerSample != 16 || !device.isFormatSupported(format))
            return setError(error, QStringLiteral("The sound device cannot record in this sample format."));
        m_recorded.clear();
        m_source = std::make_unique<QAudioSource>(device, format);
        m_recordBuffer = std::make_unique<QBuffer>(&m_recorded);
        m_recordBuffer->open(QIODevice::WriteOnly);
        m_source->start(m_recordBuffer.get());
        if (m_source->error() != QAudio::NoError) {
            m_source.reset();
            m_recordBuffer.reset();
            return setError(error, QStringLiteral("The sound device refused to record."));
        }
        return true;
    }

    bool StopRecording(QByteArray& samples, QString* error) override
    {
        if (!m_source) {
            samples.clear();
            return setError(error, QStringLiteral("No recording is running."));
        }
        m_source->stop();
        // The error must be read before the source is destroyed. An underrun still counts as
        // success, and the samples are handed over even when the result is false.
        const bool ok = m_source->error() == QAudio::NoError || m_source->error() == QAudio::UnderrunError;
        m_source.reset();
        m_recordBuffer.reset();
        samples = std::exchange(m_recorded, QByteArray());
        // Clearing the lowest bit rounds down to an even size: 1001 bytes become 1000.
        samples.truncate(samples.size() & ~qsizetype(1)); // whole 16-bit samples
        return ok || setError(error, QStringLiteral("The sound device failed while recording."));
    }

private:
    // Puts a zero byte below each little-endian sample, which keeps its sign and relative
    // loudness: 56 34 12 (0x123456) becomes 00 56 34 12 (0x12345600). One or two bytes left over
    // at the end are dropped, so 7 bytes in give 8 out.
    static QByteArray widen24(const QByteArray& in)
    {
        QByteArray out;
        out.reserve(in.size() / 3 * 4);
        for (qsizetype i = 0; i + 2 < in.size(); i += 3) {
            out += '\0';
            out += in[i];
            out += in[i + 1];
            out += in[i + 2];
        }
        return out;
    }

    // Taking the callback out of m_ended makes sure it is reported once, even if the sink changes
    // state again.
    void finishPlayback(bool ok)
    {
        // Reported from the event loop so the callback may stop or close the device.
        std::function<void(bool)> ended = std::exchange(m_ended, nullptr);
        if (ended)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [ended, ok] { ended(ok); }, Qt::QueuedConnection);
    }

    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_playBuffer;
    QByteArray m_playData;
    std::function<void(bool)> m_ended;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<QBuffer> m_recordBuffer;
    QByteArray m_recorded;
};

} // namespace

std::unique_ptr<CWaveBackend> MakeQtWaveBackend()
{
    return std::make_unique<QtWaveBackend>();
}
