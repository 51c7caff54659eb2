#include "platform/backends/backends.h"
#include "platform/wavedevice.h"
#include "platform/wavefile.h"
#include "tests/common/testing.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <gtest/gtest.h>

TEST(QtWaveBackend, WithoutADeviceOpeningIsAnOrdinaryFailure)
{
    // The real back end on this machine: without sound hardware opening is an
    // ordinary failure with a reason and leaves nothing open.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "this machine has an audio output";
    std::unique_ptr<CWaveBackend> previous = SetWaveBackend(MakeQtWaveBackend());
    WaveData wave;
    wave.format = RecordingWaveFormat();
    wave.samples = QByteArray(4410, '\0');
    const QString path = QDir(kxtest::TempDir()).filePath(QStringLiteral("backend.wav"));
    QString error;
    ASSERT_TRUE(WriteWaveFile(path, wave, &error)) << error.toStdString();
    std::unique_ptr<CWaveDevice> device = CWaveDevice::Open(path, &error);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.isEmpty());
    SetWaveBackend(std::move(previous));
}
