// Fuzz target for the WAV reader: any bytes are parsed as a wave file. A damaged
// file must be refused with a reason, never crash, hang or allocate without
// bound; a file that parsed holds whole frames, and it builds back into a file
// that parses to the same format and samples.
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "platform/wavefile.h"
#include "tests/fuzz/fuzz_common.h"

#include <cstdint>

namespace {

kxtest::Bytes Header(quint32 riffSize) { return std::move(kxtest::Bytes().raw("RIFF", 4).u32(riffSize).raw("WAVE", 4)); }

kxfuzz::Seeds MakeSeeds()
{
    kxtest::Bytes samples;
    for (qint16 v : {0, 1, -1, 32767, -32768, 1234, -4321})
        samples.u16(quint16(v));
    kxfuzz::Seeds seeds;
    seeds.append({QStringLiteral("recording"), BuildWave(WaveData{RecordingWaveFormat(), samples})});
    seeds.append({QStringLiteral("list-and-8-bit-stereo"),
                  Header(100).raw("LIST", 4).u32(3).raw("abc", 3).u8(0)
                      .raw("fmt ", 4).u32(16).u16(1).u16(2).u32(8000).u32(16000).u16(2).u16(8)
                      .raw("data", 4).u32(5).raw("\x10\x20\x30\x40\x50", 5).u8(0)});
    seeds.append({QStringLiteral("extensible-float"),
                  Header(72).raw("fmt ", 4).u32(40).u16(0xFFFE).u16(1).u32(44100).u32(176400).u16(4).u16(32)
                      .u16(22).u16(32).u32(4).u16(3).zeros(14)
                      .raw("data", 4).u32(4).u32(0x3F800000)});
    seeds.append({QStringLiteral("24-bit"),
                  BuildWave(WaveData{WaveFormat{WAVE_FORMAT_PCM, 2, 48000, 24}, QByteArray(12, '\x7f')})});
    seeds.append({QStringLiteral("float"),
                  BuildWave(WaveData{WaveFormat{WAVE_FORMAT_IEEE_FLOAT, 1, 22050, 32}, QByteArray(8, '\x3f')})});
    return seeds;
}

const QList<QByteArray> kDictionary = {"RIFF", "WAVE", "fmt ", "data", "LIST", "fact", "\xfe\xff", "\x01\x00",
                                       "\x03\x00"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_wave", kxfuzz::App::Gui, MakeSeeds, kDictionary);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveData wave;
    QString error;
    if (!ParseWave(kxfuzz::ToBytes(data, size), wave, &error)) {
        if (error.isEmpty())
            kxfuzz::Fail("a refused file gives no reason");
        return 0;
    }
    const int align = wave.format.BlockAlign();
    if (align == 0 || wave.samples.size() % align != 0)
        kxfuzz::Fail("parsed samples are not whole frames");
    if (wave.format.formatTag != WAVE_FORMAT_PCM && wave.format.formatTag != WAVE_FORMAT_IEEE_FLOAT)
        kxfuzz::Fail("a parsed format is neither PCM nor float");
    WaveData again;
    if (!ParseWave(BuildWave(wave), again))
        kxfuzz::Fail("a built wave does not parse");
    if (!(again.format == wave.format) || again.samples != wave.samples)
        kxfuzz::Fail("a built wave parses to other samples");
    return 0;
}
