// Fuzz target for the profile layer: any bytes are parsed as an INI file. Every
// key of every section must read without a crash or a hang; the text the layer
// would save must parse to the same text and values again; and a value written
// into the parsed file must read back as written (line breaks as blanks).
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "platform/profile.h"
#include "tests/fuzz/fuzz_common.h"

#include <cstdint>

namespace {

kxfuzz::Seeds MakeSeeds()
{
    kxfuzz::Seeds seeds;
    seeds.append({QStringLiteral("sections"),
                  "; a comment\n[Import/Export]\nSeperator Start=61\n  seperator end = 124 \n"
                  "Whitespaces=\"  ab \"\n[question behaviour]\nAuto up=1\nAuto down='0'\nnot a key line\n"
                  "[WindowPlacement]\nMainframe=" +
                      CIniFile::EncodeBinary(kxtest::Bytes().u32(44).u32(0).u32(3).i32(-1).i32(-1).i32(-1).i32(-1)
                                                 .i32(10).i32(10).i32(600).i32(400))
                          .toLatin1() +
                      "\n0 - 0=MDAAAA\n\n[Empty]\n"});
    seeds.append({QStringLiteral("integers"), "[S]\na=-12abc\nb=+7\nc=abc\nd=2147483648\ne=-2147483649\nf= 0x10\n"});
    seeds.append({QStringLiteral("windows-1252"), "[S]\r\nName=M\xe4""dchen\r\nOther=\x80\x9f\r\n"});
    seeds.append({QStringLiteral("utf8-bom"), "\xef\xbb\xbf[S]\nName=\xc3\xa4\xe2\x82\xac\n"});
    seeds.append({QStringLiteral("damaged"), "[unclosed\n=value\n[]\nkey\n[S]\n=\n==\n[S]\nk=1\nk=2\n"});
    return seeds;
}

const QList<QByteArray> kDictionary = {"[", "]", "=", "\n", "\r\n", "\"", "'", ";", "-", "+", "AA", "PP",
                                       "\xef\xbb\xbf", "[Boxstuff]", "[WindowPlacement]"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_profile", kxfuzz::App::Gui, MakeSeeds, kDictionary);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = kxfuzz::ToBytes(data, size);
    CIniFile ini;
    ini.FromText(input);
    const QStringList sections = ini.Sections();
    for (const QString& section : sections) {
        for (const QString& key : ini.Keys(section)) {
            if (!ini.HasKey(section, key))
                kxfuzz::Fail("a listed key is not found");
            ini.GetInt(section, key, 0);
            ini.GetBinary(section, key);
            if (const auto bytes = ini.GetBinary(section, key))
                if (CIniFile::EncodeBinary(*bytes) != ini.Value(section, key)->toUpper())
                    kxfuzz::Fail("a byte record does not encode back to its letters");
        }
    }

    const QByteArray text = ini.ToText();
    CIniFile again;
    again.FromText(text);
    if (again.ToText() != text)
        kxfuzz::Fail("the saved text does not parse to itself");
    for (const QString& section : sections)
        for (const QString& key : ini.Keys(section))
            if (again.Value(section, key) != ini.Value(section, key))
                kxfuzz::Fail("a value changes when the file is saved and read again");

    // A value made of the input: written and read back, then through the text.
    QString value = QString::fromUtf8(input.left(256));
    again.SetString(QStringLiteral("Fuzz"), QStringLiteral("Value"), value);
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    if (again.GetString(QStringLiteral("Fuzz"), QStringLiteral("Value")) != value)
        kxfuzz::Fail("a written value reads back otherwise");
    CIniFile third;
    third.FromText(again.ToText());
    if (third.GetString(QStringLiteral("Fuzz"), QStringLiteral("Value")) != value)
        kxfuzz::Fail("a written value reads back otherwise from the saved text");
    return 0;
}
