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

bool setError(QString* error, const QString& text)
{
    if (error)
        *error = text.left(128);
    return false;
}

class NullWaveBackend : public CWaveBackend {
public:
    bool HasOutput() const override { return false; }
    bool HasInput() const override { return false; }
    bool StartPlayback(const WaveData&, std::function<void(bool)>, QString* error) override
    {
        return setError(error, QStringLiteral("No sound output device is available."));
    }
    void StopPlayback() override {}
    bool StartRecording(const WaveFormat&, QString* error) override
    {
        return setError(error, QStringLiteral("No sound recording device is available."));
    }
    bool StopRecording(QByteArray& samples, QString* error) override
    {
        samples.clear();
        return setError(error, QStringLiteral("No recording is running."));
    }
};

// Qt Multimedia on the default output and input devices.
class QtWaveBackend : public CWaveBackend {
public:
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
        m_playData = wave.samples;
        switch (wave.format.bitsPerSample) {
        case 8: format.setSampleFormat(QAudioFormat::UInt8); break;
        case 16: format.setSampleFormat(QAudioFormat::Int16); break;
        case 24: // no 24-bit sample type: widen each sample to 32 bits
            format.setSampleFormat(QAudioFormat::Int32);
            m_playData = widen24(wave.samples);
            break;
        default:
            format.setSampleFormat(wave.format.formatTag == WAVE_FORMAT_IEEE_FLOAT ? QAudioFormat::Float
                                                                                   : QAudioFormat::Int32);
        }
        if (!device.isFormatSupported(format))
            return setError(error, QStringLiteral("The sound device cannot play this sample format."));
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_playBuffer = std::make_unique<QBuffer>(&m_playData);
        m_playBuffer->open(QIODevice::ReadOnly);
        m_ended = std::move(ended);
        QAudioSink* sink = m_sink.get();
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink](QAudio::State state) {
            if (sink != m_sink.get())
                return;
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
        const bool ok = m_source->error() == QAudio::NoError || m_source->error() == QAudio::UnderrunError;
        m_source.reset();
        m_recordBuffer.reset();
        samples = std::exchange(m_recorded, QByteArray());
        samples.truncate(samples.size() & ~qsizetype(1)); // whole 16-bit samples
        return ok || setError(error, QStringLiteral("The sound device failed while recording."));
    }

private:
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

std::unique_ptr<CWaveBackend>& backendSlot()
{
    static std::unique_ptr<CWaveBackend> backend;
    return backend;
}

unsigned nextDeviceId()
{
    static unsigned next = 0;
    if (++next == 0)
        ++next;
    return next;
}

void postNotify(unsigned id, int flag)
{
    QPointer<CWaveNotifier> notifier = WaveNotifier();
    QMetaObject::invokeMethod(
        notifier, [notifier, id, flag] {
            if (notifier)
                Q_EMIT notifier->Notify(id, flag);
        },
        Qt::QueuedConnection);
}

} // namespace

CWaveBackend& GetWaveBackend()
{
    std::unique_ptr<CWaveBackend>& slot = backendSlot();
    if (!slot)
        slot = std::make_unique<QtWaveBackend>();
    return *slot;
}

std::unique_ptr<CWaveBackend> SetWaveBackend(std::unique_ptr<CWaveBackend> backend)
{
    return std::exchange(backendSlot(), std::move(backend));
}

std::unique_ptr<CWaveBackend> MakeNullWaveBackend() { return std::make_unique<NullWaveBackend>(); }

CWaveNotifier* WaveNotifier()
{
    static CWaveNotifier* notifier = new CWaveNotifier(QCoreApplication::instance());
    return notifier;
}

std::unique_ptr<CWaveDevice> CWaveDevice::Open(const QString& path, QString* error)
{
    CWaveBackend& backend = GetWaveBackend();
    std::unique_ptr<CWaveDevice> device(new CWaveDevice);
    if (path.isEmpty()) {
        if (!backend.HasInput()) {
            setError(error, QStringLiteral("No sound recording device is available."));
            return nullptr;
        }
        device->m_wave.format = RecordingWaveFormat();
    } else {
        if (!backend.HasOutput()) {
            setError(error, QStringLiteral("No sound output device is available."));
            return nullptr;
        }
        if (!ReadWaveFile(path, device->m_wave, error))
            return nullptr;
    }
    device->m_id = nextDeviceId();
    return device;
}

CWaveDevice::~CWaveDevice()
{
    *m_alive = false;
    CWaveBackend& backend = GetWaveBackend();
    if (m_playing)
        backend.StopPlayback();
    if (m_recording) {
        QByteArray ignored;
        backend.StopRecording(ignored, nullptr);
    }
}

bool CWaveDevice::Play(QString* error)
{
    if (m_recording)
        return setError(error, QStringLiteral("The device is recording."));
    CWaveBackend& backend = GetWaveBackend();
    if (m_playing) {
        backend.StopPlayback();
        m_playing = false;
        postNotify(m_id, MCI_NOTIFY_SUPERSEDED);
    }
    const unsigned generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    auto ended = [this, alive, generation](bool ok) {
        if (auto a = alive.lock(); a && *a)
            Ended(generation, ok);
    };
    if (!backend.StartPlayback(m_wave, ended, error))
        return false;
    m_playing = true;
    return true;
}

void CWaveDevice::Ended(unsigned generation, bool ok)
{
    if (generation != m_generation || !m_playing)
        return;
    m_playing = false;
    GetWaveBackend().StopPlayback();
    postNotify(m_id, ok ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE);
}

bool CWaveDevice::Record(QString* error)
{
    CWaveBackend& backend = GetWaveBackend();
    if (m_playing) {
        backend.StopPlayback();
        m_playing = false;
        postNotify(m_id, MCI_NOTIFY_SUPERSEDED);
    }
    if (m_recording)
        return true;
    if (!backend.StartRecording(RecordingWaveFormat(), error))
        return false;
    m_recording = true;
    return true;
}

bool CWaveDevice::Stop(QString* error)
{
    CWaveBackend& backend = GetWaveBackend();
    bool ok = true;
    if (m_playing) {
        backend.StopPlayback();
        m_playing = false;
        postNotify(m_id, MCI_NOTIFY_ABORTED);
    }
    if (m_recording) {
        QByteArray samples;
        m_recording = false;
        ok = backend.StopRecording(samples, error);
        m_wave.format = RecordingWaveFormat();
        m_wave.samples = samples;
        postNotify(m_id, MCI_NOTIFY_ABORTED);
    }
    return ok;
}

bool CWaveDevice::Save(const QString& path, QString* error)
{
    if (m_recording)
        return setError(error, QStringLiteral("The recording is still running."));
    if (path.isEmpty())
        return setError(error, QStringLiteral("No file name was given for the sound."));
    return WriteWaveFile(path, m_wave, error);
}
