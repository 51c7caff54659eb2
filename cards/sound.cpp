#include "cards/sound.h"

#include "platform/message.h"
#include "platform/wavedevice.h"

#include <memory>

namespace {

struct WaveState {
    std::unique_ptr<CWaveDevice> device;
    bool busy = false;
    int recordingSide = -1;
    QString recordingPath; // the sound file of the side being recorded
};

WaveState& state()
{
    static WaveState s;
    return s;
}

} // namespace

bool IsWaveBusy() { return state().busy; }
unsigned GetWaveDeviceId() { return state().device ? state().device->Id() : 0; }
int GetRecordingSide() { return state().recordingSide; }

bool OpenWaveDevice(const QString& path)
{
    QString error;
    std::unique_ptr<CWaveDevice> device = CWaveDevice::Open(path, &error);
    if (!device) {
        AfxMessageBox(35304, MB_OK | MB_ICONEXCLAMATION, {path});
        return false;
    }
    CloseWaveDevice();
    WaveState& s = state();
    s.device = std::move(device);
    return true;
}

void CloseWaveDevice()
{
    WaveState& s = state();
    s.device.reset();
    s.busy = false;
    s.recordingSide = -1;
    s.recordingPath.clear();
}

void PlayWave()
{
    WaveState& s = state();
    if (!s.device)
        return;
    QString error;
    if (s.device->Play(&error)) {
        s.busy = true;
        return;
    }
    AfxMessageBox(35305, MB_OK | MB_ICONEXCLAMATION, {error});
    CloseWaveDevice();
}

void StopWave()
{
    WaveState& s = state();
    if (!s.device)
        return;
    QString error;
    if (!s.device->Stop(&error))
        AfxMessageBox(35307, MB_OK | MB_ICONEXCLAMATION, {error});
    CloseWaveDevice();
}

void RecordSound(int side, const QString& soundPath)
{
    WaveState& s = state();
    if (!s.device)
        return;
    QString error;
    if (s.device->Record(&error)) {
        s.busy = true;
        s.recordingSide = side;
        s.recordingPath = soundPath;
        return;
    }
    AfxMessageBox(35306, MB_OK | MB_ICONEXCLAMATION, {error});
    CloseWaveDevice();
}

void StopAndSaveSound()
{
    WaveState& s = state();
    if (!s.device)
        return;
    QString error;
    if (!s.device->Stop(&error)) {
        AfxMessageBox(35307, MB_OK | MB_ICONEXCLAMATION, {error});
        CloseWaveDevice();
        return;
    }
    // Only a recording of a card side is saved.
    if (s.recordingSide == 0 || s.recordingSide == 1) {
        if (!s.device->Save(s.recordingPath, &error))
            AfxMessageBox(35308, MB_OK | MB_ICONEXCLAMATION, {error});
    }
    CloseWaveDevice();
}
