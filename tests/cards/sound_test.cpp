/*
 * Drives the card sound functions against a fake audio backend and checks device ids, the busy
 * state, recorded files and messages. The functions share one open device: OpenWaveDevice gives it
 * an id, PlayWave or RecordSound makes it busy, and closing or a failure brings the id back to 0.
 * The fake keeps the callback for the end of playback, so a test decides when a sound is over. The
 * fixture swaps the fake in before each test and restores the earlier backend afterwards.
 */
#include "cards/sound.h"
#include "cards/vword.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "platform/strings.h"
#include "platform/wavedevice.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Sound hardware under the test's control.
class FakeBackend : public CWaveBackend {
public:
    bool output = true;
    bool input = true;
    bool refusePlay = false;
    // Handed out as the recorded samples when recording stops.
    QByteArray toRecord;
    // Set while a sound plays. A test calls it to act as hardware that has reached the end of the
    // sound.
    std::function<void(bool)> ended;
    bool playing = false;
    bool recording = false;

    bool HasOutput() const override { return output; }
    bool HasInput() const override { return input; }
    bool StartPlayback(const WaveData&, std::function<void(bool)> e, QString* error) override
    {
        // Refuses before anything is stored, so a failed start leaves neither a callback nor the
        // playing state behind.
        if (refusePlay) {
            *error = "device busy";
            return false;
        }
        ended = std::move(e);
        playing = true;
        return true;
    }
    void StopPlayback() override
    {
        playing = false;
        // Dropped so that a stopped sound cannot report its end later.
        ended = nullptr;
    }
    // The assignment is intended: it notes the recording and returns true.
    bool StartRecording(const WaveFormat&, QString*) override { return recording = true; }
    bool StopRecording(QByteArray& samples, QString*) override
    {
        recording = false;
        samples = toRecord;
        return true;
    }
};

class CardSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto b = std::make_unique<FakeBackend>();
        // Taken before the move, because the backend then belongs to the sound code and this
        // pointer merely looks into it.
        fake = b.get();
        previous = SetWaveBackend(std::move(b));
        dir = QDir(kxtest::TempDir());
        wav = dir.filePath("hello.wav");
        ASSERT_TRUE(WriteWaveFile(wav, WaveData{RecordingWaveFormat(), QByteArray(200, '\x01')}));
    }
    void TearDown() override
    {
        // The device is closed while its own backend is still in place; only then is the earlier
        // one put back.
        CloseWaveDevice();
        SetWaveBackend(std::move(previous));
    }
    // The returned owner is dropped, which destroys the fake, so the pointer is cleared as well.
    // `previous` still holds the original backend for TearDown.
    void Install(std::unique_ptr<CWaveBackend> b) { SetWaveBackend(std::move(b)); fake = nullptr; }

    FakeBackend* fake = nullptr;
    std::unique_ptr<CWaveBackend> previous;
    QDir dir;
    QString wav;
    kxtest::MessageRecorder messages;
};

TEST_F(CardSound, PlaysAndAnnouncesTheEnd)
{
    QCoreApplication::processEvents(); // what earlier tests left queued
    QSignalSpy spy(WaveNotifier(), &CWaveNotifier::Notify);
    ASSERT_TRUE(OpenWaveDevice(wav));
    const unsigned id = GetWaveDeviceId();
    EXPECT_NE(id, 0u);
    // An open device is not busy yet; playing makes it so.
    EXPECT_FALSE(IsWaveBusy());
    PlayWave();
    EXPECT_TRUE(IsWaveBusy());
    ASSERT_TRUE(fake->ended);
    fake->ended(true);
    EXPECT_TRUE(spy.isEmpty()); // arrives from the event loop
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), id);
    EXPECT_EQ(spy[0][1].toInt(), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(CardSound, MissingFileGivesTheOpenMessageWithItsPath)
{
    const QString missing = dir.filePath("no such sound.wav");
    EXPECT_FALSE(OpenWaveDevice(missing));
    ASSERT_EQ(messages.Ids(), QList<unsigned>{35304});
    EXPECT_EQ(messages.Messages()[0].text,
              "The wave audio device could not be opened.\nCheck your devices (sound settings) and installation.\n"
              "Check also if the file " + missing + " is present.");
    EXPECT_EQ(GetWaveDeviceId(), 0u);

    // A path from a damaged deck with a NUL behind an existing sound is missing
    // too: the sound before the NUL is not played in its place.
    messages.Clear();
    // QString keeps its full length across a NUL, so the whole path reaches the open call.
    const QString damaged = wav + QChar(0) + "junk";
    EXPECT_FALSE(OpenWaveDevice(damaged));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35304});
    EXPECT_EQ(GetWaveDeviceId(), 0u);
}

TEST_F(CardSound, NoAudioDeviceFailsAndLeavesTheDeviceFree)
{
    Install(MakeNullWaveBackend());
    EXPECT_FALSE(OpenWaveDevice(wav));
    // An empty path opens the device for recording instead of for a file.
    EXPECT_FALSE(OpenWaveDevice(QString())); // a new recording neither
    EXPECT_EQ(messages.Ids(), (QList<unsigned>{35304, 35304}));
    EXPECT_EQ(GetWaveDeviceId(), 0u);
    EXPECT_FALSE(IsWaveBusy());
    EXPECT_EQ(GetRecordingSide(), -1);

    // Nothing is held: once a device is there, the next sound opens and plays.
    auto b = std::make_unique<FakeBackend>();
    // Kept here because Install clears the fixture's own pointer.
    FakeBackend* back = b.get();
    Install(std::move(b));
    ASSERT_TRUE(OpenWaveDevice(wav));
    PlayWave();
    EXPECT_TRUE(back->playing);
    EXPECT_TRUE(IsWaveBusy());
}

TEST_F(CardSound, FailedPlayShowsTheErrorAndCloses)
{
    fake->refusePlay = true;
    // Opening succeeds, since the backend refuses only once playing starts. The error text it
    // gives then ends the message, and the device is closed without a call from the test.
    ASSERT_TRUE(OpenWaveDevice(wav));
    PlayWave();
    ASSERT_EQ(messages.Ids(), QList<unsigned>{35305});
    EXPECT_TRUE(messages.Messages()[0].text.endsWith("device busy"));
    EXPECT_FALSE(IsWaveBusy());
    EXPECT_EQ(GetWaveDeviceId(), 0u);
}

TEST_F(CardSound, WithoutAnOpenDeviceNothingHappens)
{
    PlayWave();
    RecordSound(0, wav);
    StopWave();
    StopAndSaveSound();
    CloseWaveDevice();
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_FALSE(IsWaveBusy());
    EXPECT_EQ(GetRecordingSide(), -1);
    EXPECT_FALSE(fake->playing || fake->recording);
}

TEST_F(CardSound, RecordingIsSavedToTheSideWhereItStarted)
{
    const QString target = dir.filePath("recorded.wav");
    kxtest::Bytes pcm;
    // The samples run from -7000 to 7700 in steps of 300. The cast stores negative values in two's
    // complement, giving 100 bytes with both signs for the comparison below.
    for (int i = 0; i < 50; ++i)
        pcm.u16(quint16(i * 300 - 7000));
    fake->toRecord = pcm;

    ASSERT_TRUE(OpenWaveDevice(QString()));
    RecordSound(1, target);
    EXPECT_TRUE(IsWaveBusy());
    // The side is fixed when recording starts, and goes back to -1 once the recording is saved.
    EXPECT_EQ(GetRecordingSide(), 1);
    EXPECT_TRUE(fake->recording);
    StopAndSaveSound();
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(GetWaveDeviceId(), 0u);
    EXPECT_EQ(GetRecordingSide(), -1);

    WaveData back;
    ASSERT_TRUE(ReadWaveFile(target, back));
    EXPECT_EQ(back.format, RecordingWaveFormat());
    EXPECT_EQ(back.samples, pcm.data());
}

TEST_F(CardSound, ARecordingGoesToTheCardWhereItStartedWhateverIsShownLater)
{
    VokVWord recorded, shownLater;
    recorded.GetSoundPath(1) = dir.filePath("recorded-back.wav");
    shownLater.GetSoundPath(1) = dir.filePath("other-back.wav");
    fake->toRecord = QByteArray(40, '\x07');
    ASSERT_TRUE(OpenWaveDevice(QString()));
    // Card and side are settled here; the card passed when stopping does not change the target.
    RecordSound(recorded, 1);
    StopAndSaveSound(shownLater); // the learner moved on to another card
    EXPECT_TRUE(QFile::exists(recorded.GetSoundPath(1)));
    EXPECT_FALSE(QFile::exists(shownLater.GetSoundPath(1)));
}

TEST_F(CardSound, StopAndSaveSavesOnlyACardSide)
{
    const QString target = dir.filePath("side-less.wav");
    ASSERT_TRUE(OpenWaveDevice(QString()));
    // Side -1 stands for no card side: the recording is thrown away without a message, even though
    // a file name was given.
    RecordSound(-1, target);
    StopAndSaveSound();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(GetWaveDeviceId(), 0u);

    // A side without a file name cannot be saved: the message, and the device closes.
    ASSERT_TRUE(OpenWaveDevice(QString()));
    RecordSound(0, QString());
    StopAndSaveSound();
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35308});
    EXPECT_EQ(GetWaveDeviceId(), 0u);
}

TEST_F(CardSound, OpeningClosesTheDeviceAlreadyOpen)
{
    QSignalSpy spy(WaveNotifier(), &CWaveNotifier::Notify);
    ASSERT_TRUE(OpenWaveDevice(wav));
    PlayWave();
    const unsigned first = GetWaveDeviceId();
    ASSERT_TRUE(OpenWaveDevice(wav));
    // Each open gets a new id, so a late notification can be told apart from one for the current
    // sound.
    EXPECT_NE(GetWaveDeviceId(), first);
    EXPECT_FALSE(fake->playing); // the first sound was stopped
    EXPECT_FALSE(IsWaveBusy());

    // A failing open keeps the device that is open.
    const unsigned second = GetWaveDeviceId();
    // The new file has to open before the old device is given up, so a failure costs nothing.
    EXPECT_FALSE(OpenWaveDevice(dir.filePath("missing.wav")));
    EXPECT_EQ(GetWaveDeviceId(), second);
    // Delivers what is still queued, so that an end wrongly announced for the first sound would
    // reach the spy. Notifications with other ids may be left over from earlier tests and are
    // ignored.
    QCoreApplication::processEvents();
    for (const QList<QVariant>& n : spy)
        EXPECT_NE(n[0].toUInt(), first); // a closed play announces no end
}

TEST_F(CardSound, ChooseSoundFileProposesANameFromTheText)
{
    QList<SoundFileDialogRequest> calls;
    // Answers are used up one for each dialog; when none is left, the dialog counts as cancelled.
    // The path is filled in for Ok alone.
    QList<SoundFileDialogResult> answers;
    QString answerPath = dir.filePath("chosen.wav");
    kxtest::FakeWindowServices services;
    services.soundFile = [&](const SoundFileDialogRequest& r, QString& chosen) {
        calls << r;
        const SoundFileDialogResult a = answers.isEmpty() ? SoundFileDialogResult::Cancelled : answers.takeFirst();
        if (a == SoundFileDialogResult::Ok)
            chosen = answerPath;
        return a;
    };
    SetWorkingDirectory(dir.path());

    VokVWord card;
    card.GetText(0) = "a/b\r\nc\td\\e";
    answers = {SoundFileDialogResult::Ok};
    EXPECT_TRUE(ChooseSoundFile(card, 0, true));
    ASSERT_EQ(calls.size(), 1);
    // Each character that does not suit a file name becomes one space: the slash, the tab and the
    // backslash give one each, and the line break gives two because it is two characters.
    EXPECT_EQ(calls[0].proposedName, "a b  c d e");
    EXPECT_EQ(calls[0].folder, GetWorkingDirectory());
    EXPECT_EQ(calls[0].title, "Enter a wave file name");
    EXPECT_EQ(calls[0].filter, "Wave files (*.wav)|*.wav||");
    EXPECT_EQ(calls[0].defaultExtension, "wav");
    // Follows the last argument of ChooseSoundFile, as the call with false below confirms.
    EXPECT_TRUE(calls[0].promptOverwrite);
    EXPECT_EQ(card.GetSoundPath(0), answerPath);

    // An existing sound path is proposed as it is.
    calls.clear();
    answers = {SoundFileDialogResult::Cancelled};
    EXPECT_FALSE(ChooseSoundFile(card, 0, false));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].proposedName, answerPath);
    EXPECT_FALSE(calls[0].promptOverwrite);
    EXPECT_EQ(card.GetSoundPath(0), answerPath); // unchanged

    // A name the dialog cannot use: a second dialog without a name.
    calls.clear();
    card.GetText(1) = "back";
    answers = {SoundFileDialogResult::Error, SoundFileDialogResult::Cancelled};
    EXPECT_FALSE(ChooseSoundFile(card, 1, true));
    // The first dialog failed on its proposed name, so a second one opens with none; cancelling
    // that leaves the card without a sound path.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].proposedName, QString());
    EXPECT_TRUE(card.GetSoundPath(1).isEmpty());
}

TEST_F(CardSound, FeedbackSoundsTurnThemselvesOffAfterAFailure)
{
    CAppSettings& settings = GetAppSettings();
    settings.m_bPlaySound = 1;
    PlayFeedbackWave("no-such-feedback.wav");
    // First the message for the file that did not open, then the one that goes with switching the
    // feedback sounds off.
    EXPECT_EQ(messages.Ids(), (QList<unsigned>{35304, 35276}));
    EXPECT_EQ(settings.m_bPlaySound, 0);
    PlayFeedbackWave("no-such-feedback.wav"); // off now: nothing more
    EXPECT_EQ(messages.Ids().size(), 2);

    // Played from the program folder, and not over a card sound.
    settings.m_bPlaySound = 1;
    // Kept so that the real program folder can be put back right after the one sound that needs
    // the changed folder.
    const QString programFolder = GetProgramDirectory();
    SetProgramDirectory(dir.path());
    ASSERT_TRUE(WriteWaveFile(dir.filePath("fill.wav"), WaveData{RecordingWaveFormat(), QByteArray(8, 0)}));
    PlayFeedbackWave("fill.wav");
    SetProgramDirectory(programFolder);
    EXPECT_TRUE(fake->playing);
    EXPECT_TRUE(IsWaveBusy());
    const unsigned id = GetWaveDeviceId();
    // Skipped because a sound is still playing: the id stays the same, and no message appears
    // although this test never wrote the file.
    PlayFeedbackWave("other.wav");
    EXPECT_EQ(GetWaveDeviceId(), id);
    EXPECT_EQ(messages.Ids().size(), 2);
}

} // namespace
