#pragma once
// Card sounds: the one wave device of the program. At most one sound is open at
// a time, to play a card's wave file or to record a new one. Play and record
// return at once; the end of a play is announced by WaveNotifier() (the main
// window closes the device then). Every failure shows its message and leaves
// the device closed, so the next sound starts afresh.
#include <QString>
#include <functional>

class VWord;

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

// Starts recording into the open device for the card's side; nothing when no
// device is open.
void RecordSound(VWord& card, int side);
// Stops the recording and saves it to the sound file of the card and side where
// it started, whichever card is shown now. `card` is the card the caller shows;
// the recording does not depend on it.
void StopAndSaveSound(VWord& card);
// The same for a side whose sound file is `soundPath`.
void RecordSound(int side, const QString& soundPath);
void StopAndSaveSound();

// Lets the user choose the sound file of a side. The proposed name is the side's
// sound path, or, when it has none, the side's text with line breaks, tabs and
// slashes made blanks. A name the dialog cannot use gets a second dialog with no
// name. True when a file was chosen (it becomes the side's sound path).
bool ChooseSoundFile(VWord& card, int side, bool askBeforeOverwriting);

// Plays a wave file of the program folder as review feedback, unless a card
// sound is busy or "Play Sound" is off. When it cannot be played, 35276 tells the
// user and the feedback sounds are turned off.
void PlayFeedbackWave(const QString& name);
