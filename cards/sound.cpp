/*
 * Plays and records wave sounds through one device that the whole program shares, and lets the
 * user choose the sound file of a card side. OpenWaveDevice must succeed first; without a device,
 * playing, recording and stopping do nothing. A successful start marks the state busy, and
 * stopping closes the device, so each new sound needs a new opening. When playing, recording or
 * stopping fails, a message appears and the device is closed as well.
 */
#include "cards/sound.h"

#include "cards/cardids.h"
#include "cards/vword.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/wavedevice.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace {

struct WaveState {
    std::unique_ptr<CWaveDevice> device;
    // Set when playing or recording starts and cleared only by CloseWaveDevice. A sound that has
    // run to its end does not clear it by itself.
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
    // A path holding a NUL character names no file (the system would play the
    // file its first part names): it counts as missing.
    std::unique_ptr<CWaveDevice> device = IsUsablePath(path) ? CWaveDevice::Open(path, &error) : nullptr;
    if (!device) {
        AfxMessageBox(IDS_WAVE_OPEN_FAILED, MB_OK | MB_ICONEXCLAMATION, {path});
        return false;
    }
    // The old device is closed only now that the new one is open, so a failed opening leaves a
    // running sound alone. A recording still in progress is dropped unsaved here.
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
    AfxMessageBox(IDS_WAVE_PLAY_FAILED, MB_OK | MB_ICONEXCLAMATION, {error});
    CloseWaveDevice();
}

void StopWave()
{
    WaveState& s = state();
    if (!s.device)
        return;
    QString error;
    if (!s.device->Stop(&error))
        AfxMessageBox(IDS_WAVE_STOP_FAILED, MB_OK | MB_ICONEXCLAMATION, {error});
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
        // Side and path are kept from the start of the recording, so a later change of the card's
        // sound path does not redirect it, and StopAndSaveSound needs no card.
        s.recordingPath = soundPath;
        return;
    }
    AfxMessageBox(IDS_WAVE_RECORD_FAILED, MB_OK | MB_ICONEXCLAMATION, {error});
    CloseWaveDevice();
}

void StopAndSaveSound()
{
    WaveState& s = state();
    if (!s.device)
        return;
    QString error;
    if (!s.device->Stop(&error)) {
        AfxMessageBox(IDS_WAVE_STOP_FAILED, MB_OK | MB_ICONEXCLAMATION, {error});
        CloseWaveDevice();
        return;
    }
    // Only a recording of a card side is saved.
    if (s.recordingSide == 0 || s.recordingSide == 1) {
        if (!IsUsablePath(s.recordingPath))
            AfxMessageBox(IDS_WAVE_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION,
                          {QStringLiteral("The wave file cannot be created.")});
        else if (!s.device->Save(s.recordingPath, &error))
            AfxMessageBox(IDS_WAVE_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION, {error});
    }
    // The device is closed after a failed save too, so the save cannot be repeated.
    CloseWaveDevice();
}

void RecordSound(VWord& card, int side) { RecordSound(side, card.GetSoundPath(side)); }

void StopAndSaveSound(VWord&) { StopAndSaveSound(); }

bool ChooseSoundFile(VWord& card, int side, bool askBeforeOverwriting)
{
    QString proposed = card.GetSoundPath(side);
    if (proposed.isEmpty()) {
        // A name made from the card's text must not name folders or span lines.
        proposed = card.GetText(side);
        for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(u'\t'), QChar(u'/'), QChar(u'\\')})
            proposed.replace(c, u' ');
    }
    SoundFileDialogRequest request;
    request.proposedName = proposed;
    request.folder = GetWorkingDirectory();
    request.title = LoadString(35321);
    request.filter = LoadString(35320);
    request.defaultExtension = QStringLiteral("wav");
    request.pathMustExist = true;
    request.promptOverwrite = askBeforeOverwriting;
    QString chosen;
    SoundFileDialogResult result = GetWindowServices().ChooseSoundFile(request, chosen);
    if (result == SoundFileDialogResult::Error) {
        // The dialog may fail because of the proposed name, so it is tried once more with an empty
        // one. Cancelling does not lead here.
        request.proposedName.clear();
        result = GetWindowServices().ChooseSoundFile(request, chosen);
    }
    if (result != SoundFileDialogResult::Ok)
        return false;
    card.GetSoundPath(side) = chosen;
    return true;
}

void PlayFeedbackWave(const QString& name)
{
    CAppSettings& settings = GetAppSettings();
    // Opening a device would close the one in use, so a feedback sound gives way to a sound or
    // recording under way.
    if (IsWaveBusy() || !settings.m_bPlaySound)
        return;
    if (!OpenWaveDevice(MakeProgramPath(name))) {
        AfxMessageBox(IDS_FEEDBACK_SOUND_FAILED, MB_OK | MB_ICONEXCLAMATION);
        // Turns feedback sounds off in the shared settings, so the user does not get the message
        // again at the next sound.
        settings.m_bPlaySound = 0;
        return;
    }
    PlayWave();
}
