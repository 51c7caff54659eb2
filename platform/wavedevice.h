#pragma once
// The wave-audio device: one opened sound, either a wave file to play or a new
// recording, over an audio back end. Play and record return at once and report
// their end through WaveNotifier(); stop, save and close finish before they
// return. Errors come back as short texts for the caller's message.
//
// The program installs the Qt Multimedia back end at start (platform/backends);
// until a back end is installed, the null one is used: every open fails with a
// reason, as on a machine without sound hardware.
#include "platform/wavefile.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// How a play or a recording ended.
enum : int {
    MCI_NOTIFY_SUCCESSFUL = 1,
    MCI_NOTIFY_SUPERSEDED = 2,
    MCI_NOTIFY_ABORTED = 4,
    MCI_NOTIFY_FAILURE = 8,
};

// The sound hardware.
class CWaveBackend {
public:
    virtual ~CWaveBackend() = default;
    virtual bool HasOutput() const = 0;
    virtual bool HasInput() const = 0;
    // Starts playing the samples; `ended` runs later, once, with true when the
    // sound played to its end and false when the device failed. Not called
    // after StopPlayback.
    virtual bool StartPlayback(const WaveData& wave, std::function<void(bool)> ended, QString* error) = 0;
    virtual void StopPlayback() = 0;
    virtual bool StartRecording(const WaveFormat& format, QString* error) = 0;
    // Ends the recording and hands over the samples recorded.
    virtual bool StopRecording(QByteArray& samples, QString* error) = 0;
};

// The back end in use, and a way to replace it; returns the previous one.
CWaveBackend& GetWaveBackend();
std::unique_ptr<CWaveBackend> SetWaveBackend(std::unique_ptr<CWaveBackend> backend);
// A back end with no devices at all.
std::unique_ptr<CWaveBackend> MakeNullWaveBackend();

// Announces the end of a play or a recording: the id of the device and the
// MCI_NOTIFY_ value. Queued, so it always arrives from the event loop.
class CWaveNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void Notify(unsigned deviceId, int flag);
};
CWaveNotifier* WaveNotifier();

class CWaveDevice {
public:
    // Opens a wave file for playing, or, with an empty path, a new recording.
    // Returns null with a reason when the file cannot be used or no device fits.
    static std::unique_ptr<CWaveDevice> Open(const QString& path, QString* error);
    ~CWaveDevice(); // closes

    unsigned Id() const { return m_id; }
    bool IsPlaying() const { return m_playing; }
    bool IsRecording() const { return m_recording; }

    bool Play(QString* error);   // from the start
    bool Record(QString* error); // replaces what the device holds
    bool Stop(QString* error);
    // Writes what the device holds (the recording, or the file opened) as a wave file.
    bool Save(const QString& path, QString* error);

private:
    CWaveDevice() = default;
    void Ended(unsigned generation, bool ok);

    unsigned m_id = 0;
    WaveData m_wave;
    bool m_playing = false;
    bool m_recording = false;
    unsigned m_generation = 0; // tells a late end report of an earlier play apart
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
