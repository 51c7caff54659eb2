#pragma once
// Card sounds: the one wave device of the program. At most one sound is open at
// a time, to play a card's wave file or to record a new one. Play and record
// return at once; the end of a play is announced by WaveNotifier() (the main
// window closes the device then). Every failure shows its message and leaves
// the device closed, so the next sound starts afresh.
#include <QString>

bool IsWaveBusy();          // a sound plays or records
unsigned GetWaveDeviceId(); // 0 = none open
int GetRecordingSide();     // the side being recorded, -1 = none

// Opens the device on a wave file to play, or with an empty path for a new
// recording. A device already open is closed once the new one is open. On
// failure shows 35304 with the path and leaves the state as it was.
bool OpenWaveDevice(const QString& path);
// Closes the open device (if any) and resets the state.
void CloseWaveDevice();
// Plays the open file from its start; nothing when no device is open.
void PlayWave();
// Stops what plays or records and closes the device; nothing when none is open.
void StopWave();

// Starts recording into the open device for a card side whose sound file is
// `soundPath`; the recording is saved there however the cards shown change meanwhile.
void RecordSound(int side, const QString& soundPath);
// Stops the recording and saves it to the sound file of the side where it started.
void StopAndSaveSound();
