/*
 * Plays and records one sound per device over a replaceable back end. Open checks for suitable
 * hardware and loads the file or sets the recording format; Play, Record and Stop then drive the
 * back end and keep m_playing and m_recording in step with it, so that at most one is true. The
 * ends of plays and recordings are posted to the shared notifier, except when the destructor
 * closes the device.
 */
#include "platform/wavedevice.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

bool setError(QString* error, const QString& text)
{
    // Error texts are cut to 128 characters; the false result lets callers return the call
    // directly.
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

std::unique_ptr<CWaveBackend>& backendSlot()
{
    static std::unique_ptr<CWaveBackend> backend;
    return backend;
}

unsigned nextDeviceId()
{
    static unsigned next = 0;
    // Skips 0 when the counter wraps, since 0 is the id of a device that was not opened.
    if (++next == 0)
        ++next;
    return next;
}

void postNotify(unsigned id, int flag)
{
    QPointer<CWaveNotifier> notifier = WaveNotifier();
    // Queued, so a listener runs from the event loop and not inside Play or Stop, and may even
    // delete the device, as the lambda holds the id and no device pointer.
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
        slot = MakeNullWaveBackend();
    return *slot;
}

// Devices fetch the back end anew in each call, so replace it only while none is playing or
// recording; otherwise their stop goes to the new one. The result is null when no back end was set
// or used before.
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
    // Taken last, so a failed open uses up no id.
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
        // Closing throws away a recording that was not stopped first.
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
    // Each play has its own number. If play 1 is superseded by play 2, a late report carrying 1 no
    // longer matches and Ended ignores it.
    const unsigned generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    // The callback can outlive the device, so it checks the shared flag before it touches this.
    auto ended = [this, alive, generation](bool ok) {
        if (auto a = alive.lock(); a && *a)
            Ended(generation, ok);
    };
    if (!backend.StartPlayback(m_wave, ended, error))
        return false;
    // Set only after a successful start. The back end must not call ended from within
    // StartPlayback, because Ended would find m_playing false and drop the report.
    m_playing = true;
    return true;
}

void CWaveDevice::Ended(unsigned generation, bool ok)
{
    if (generation != m_generation || !m_playing)
        return;
    m_playing = false;
    // The back end gets StopPlayback after a natural end too, here from inside its own ended
    // callback, so it must allow that.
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
    // A second Record lets the running recording go on and reports success.
    if (m_recording)
        return true;
    if (!backend.StartRecording(RecordingWaveFormat(), error))
        return false;
    // m_wave keeps the earlier sound until Stop fetches the samples, which is why Save refuses
    // during a recording.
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
        // A recording ended by Stop is announced with the same flag as a play that was cut off.
        // With nothing running, Stop posts nothing and returns true.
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
