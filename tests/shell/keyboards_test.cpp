/*
 * Tests the cache of key sets and the switching of keyboard layouts. Key sets are written to a
 * temporary folder and fetched through a CKeySetCache, which loads each path once, keeps the sets
 * it hands out, and falls back from a side's file to Standard.key and then to a built-in set.
 * Layout tests install a recording service in place of the real one and check messages and
 * activations. The last test runs both through the installed application settings, which hold the
 * cache and the choices for the two sides.
 */
#include "keyboard/keystorage.h"
#include "platform/exceptions.h"
#include "platform/layouts.h"
#include "shell/appsettings.h"
#include "shell/keyboards.h"
#include "shell/paths.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The expected keys in order. Each character is one UTF-16 unit, so size() equals the number of
// keys.
const QString kBuiltIn = QString::fromUtf16(u"ÁÂÃÄÆÇÈÉÊËÌÍÎÏÒÓÔÕÙÚÛÝàáâãåçèéêëìíîïñòóôõõöùúûýÿ¿");

// Writes one key per text and returns the path for use in the same expression. EXPECT is used
// because ASSERT cannot appear in a function that returns a value. The keys are allocated here, so
// the set is emptied before it goes out of scope.
QString saveSet(const QString& path, std::initializer_list<const char*> texts)
{
    CKeyStorage set;
    for (const char* t : texts)
        set.AddTail(new KeyContent(t, 0, 0));
    EXPECT_TRUE(set.Save(path, true));
    ClearObList(set, true);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Joins the texts in key order, so with one-character keys a single comparison checks number,
// content and order.
QString keyTexts(const CKeyStorage& set)
{
    QString s;
    for (qsizetype i = 0; i < set.GetCount(); ++i)
        s += set.GetKey(i)->GetText();
    return s;
}

// Gives each test its own folder and an empty cache. The program directory belongs to the whole
// process, so it is restored after tests that point it at the temporary folder.
class KeySetCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        dir = m_tmp.path();
        m_oldProgram = GetProgramDirectory();
    }
    void TearDown() override { SetProgramDirectory(m_oldProgram); }

    QString dir;
    CKeySetCache cache;

private:
    QTemporaryDir m_tmp;
    QString m_oldProgram;
};

// A layout service that knows a few layouts and records what it is asked to do.
class RecordingLayouts : public CKeyboardLayoutService {
public:
    // Set to false, the service acts like a system without layout support: no current name, and
    // loading and activating fail.
    bool available = true;
    QString current = "00000409";
    QStringList known = {"00000409", "00000407"};
    // Holds successful activations in order. Activating does not change current, so tests set that
    // themselves.
    QStringList activated;

    bool IsAvailable() const override { return available; }
    QString GetCurrentLayoutName() override { return available ? current : QString(); }
    bool LoadLayout(const QString& id) override { return available && known.contains(id); }
    bool ActivateLayout(const QString& id) override
    {
        // A layout that cannot be loaded is refused before it is recorded.
        if (!LoadLayout(id))
            return false;
        activated << id;
        return true;
    }
};

// Installs a service for the length of a scope and puts the previous one back. Declare it after
// the service it is given, so that the service is uninstalled before it is destroyed.
class InstalledLayouts {
public:
    explicit InstalledLayouts(CKeyboardLayoutService* s) : m_previous(SetKeyboardLayoutService(s)) {}
    ~InstalledLayouts() { SetKeyboardLayoutService(m_previous); }

private:
    CKeyboardLayoutService* m_previous;
};

} // namespace

TEST_F(KeySetCacheTest, APathIsLoadedOnceAndSharedExactlyByItsSpelling)
{
    const QString path = saveSet(dir + "/Greek.key", {"a", "b"});
    CKeyStorage* first = cache.GetKeyboard(path, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(keyTexts(*first), "ab");
    EXPECT_EQ(first->GetPathName(), path);
    // The same pointer comes back although the second argument differs, so that argument plays no
    // part in finding a cached set.
    EXPECT_EQ(cache.GetKeyboard(path, false), first);

    // The same file named in another letter case is another entry.
    CKeyStorage* other = cache.GetKeyboard(dir + "/GREEK.key", true);
    EXPECT_NE(other, first);
    EXPECT_EQ(keyTexts(*other), "ab");
    EXPECT_EQ(cache.GetCount(), 2);
}

TEST_F(KeySetCacheTest, AFailureIsPassedOnAndNothingIsCached)
{
    EXPECT_THROW(cache.GetKeyboard(dir + "/none.key", true), CFileException);
    EXPECT_THROW(cache.GetKeyboard(QString(), true), CFileException);
    // A failed load must not leave an entry behind, or later calls would find it instead of trying
    // the file again.
    EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(KeySetCacheTest, ADamagedFileIsNeitherCachedNorWrittenBack)
{
    const QString path = saveSet(dir + "/cut.key", {"x", "y"});
    QByteArray bytes = readFile(path);
    bytes.chop(20); // the second key and the layout are cut off
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    kxtest::MessageRecorder messages;
    CKeyStorage* set = cache.GetKeyboard(path, false);
    // The keys read before the cut are still returned, so the caller gets a usable set along with
    // the message.
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(messages.Ids(), QList<unsigned>{35255});
    EXPECT_TRUE(messages.Messages()[0].text.contains(path));
    EXPECT_EQ(keyTexts(*set), "x");
    EXPECT_TRUE(set->GetPathName().isEmpty());
    // The cache owns the set without listing it under its path: the pointer stays valid, yet the
    // next request reads the file again.
    EXPECT_TRUE(cache.Owns(set));
    EXPECT_EQ(cache.Find(path), nullptr);
    EXPECT_EQ(cache.GetKeyboardPath(*set), QString());

    // The set cannot be saved over the file it came from, and the file is tried again.
    EXPECT_THROW(set->Save(set->GetPathName(), true), CFileException);
    EXPECT_EQ(readFile(path), bytes);
    CKeyStorage* again = cache.GetKeyboard(path, false);
    // The first set is still alive in the cache, so a different address proves a new load.
    EXPECT_NE(again, set);
}

TEST_F(KeySetCacheTest, GetKeyboardPathTakesTheFirstEqualSetInTheOrderCached)
{
    const QString z = saveSet(dir + "/z.key", {"1", "2"});
    const QString a = saveSet(dir + "/a.key", {"1", "2"});
    const QString c = saveSet(dir + "/c.key", {"3"});
    // z is cached before a, so the expected answer differs from what sorting by name would give.
    for (const QString& p : {c, z, a})
        cache.GetKeyboard(p, true);

    CKeyStorage probe;
    probe.AddTail(new KeyContent("1", 0, 0));
    probe.AddTail(new KeyContent("2", 0, 0));
    EXPECT_EQ(cache.GetKeyboardPath(probe), z);
    // One extra key is enough to make the sets unequal; a matching beginning does not count.
    probe.AddTail(new KeyContent("3", 0, 0));
    EXPECT_EQ(cache.GetKeyboardPath(probe), QString());
    ClearObList(probe, true);
}

TEST_F(KeySetCacheTest, AddKeepsTheSetAlreadyCachedUnderAPath)
{
    auto* first = new CKeyStorage;
    auto* second = new CKeyStorage;
    EXPECT_TRUE(cache.Add("/decks/a0.key", first));
    EXPECT_TRUE(cache.Add("/decks/a0.key", first));
    // The second set is rejected for this path but still taken over by the cache, so the caller
    // must not delete it. GetCount counts paths, not owned sets.
    EXPECT_FALSE(cache.Add("/decks/a0.key", second));
    EXPECT_EQ(cache.Find("/decks/a0.key"), first);
    EXPECT_TRUE(cache.Owns(second));
    EXPECT_EQ(cache.GetCount(), 1);
}

TEST_F(KeySetCacheTest, StandardKeyboardFallsBackToStandardKeyThenTheBuiltInSet)
{
    SetProgramDirectory(dir);
    // Only the program folder's Standard.key: a missing side file falls back to it.
    const QString standard = saveSet(dir + "/Standard.key", {"s"});
    // dir is the program folder here and has no Missing.key, so the lookup moves on to
    // Standard.key, and the set carries that file's path.
    CKeyStorage* set = cache.GetStandardKeyboard(0, "Missing.key");
    EXPECT_EQ(set->GetPathName(), standard);
    EXPECT_EQ(keyTexts(*set), "s");
    // A name with a folder is taken as it is.
    QDir().mkpath(dir + "/own");
    const QString own = saveSet(dir + "/own/Side.key", {"o"});
    EXPECT_EQ(keyTexts(*cache.GetStandardKeyboard(1, own)), "o");
    // A bare name is looked for directly in the program folder, not in own, so this falls back to
    // Standard.key.
    EXPECT_EQ(keyTexts(*cache.GetStandardKeyboard(1, "Side.key")), "s");
}

TEST_F(KeySetCacheTest, WithoutReadableFilesTheBuiltInSetIsCachedUnderStandardKey)
{
    SetProgramDirectory(dir);
    kxtest::MessageRecorder messages;
    // The folder is empty, so both the side's file and Standard.key are missing. The built-in set
    // then takes the path of Standard.key as its name, although no such file exists.
    CKeyStorage* set = cache.GetStandardKeyboard(0, "Missing.key");
    EXPECT_EQ(set->GetCount(), 49);
    EXPECT_EQ(keyTexts(*set), kBuiltIn);
    EXPECT_EQ(set->GetPathName(), MakeProgramPath("Standard.key"));
    EXPECT_EQ(cache.GetStandardKeyboard(0, "Missing.key"), set);
    // The other side ends at the same cache entry, so both sides share one set.
    EXPECT_EQ(cache.GetStandardKeyboard(1, "Other.key"), set);
    EXPECT_TRUE(messages.Ids().isEmpty());
}

TEST_F(KeySetCacheTest, ADamagedStandardFileGivesTheBuiltInSetAndStaysAsItWas)
{
    SetProgramDirectory(dir);
    const QByteArray damage = kxtest::Bytes().i32(24).i32(3).u8(0xFF);
    {
        QFile f(dir + "/Standard.key");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damage);
    }
    kxtest::MessageRecorder messages;
    CKeyStorage* set = cache.GetStandardKeyboard(0, "Standard.key");
    EXPECT_EQ(keyTexts(*set), kBuiltIn);
    // Unlike with a missing file, the path name is empty, so saving the set cannot overwrite the
    // damaged file.
    EXPECT_TRUE(set->GetPathName().isEmpty());
    // It is still cached under the file's path, so the next request gets the same set without
    // another read.
    EXPECT_EQ(cache.Find(dir + "/Standard.key"), set);
    EXPECT_EQ(cache.GetStandardKeyboard(0, "Standard.key"), set);
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(readFile(dir + "/Standard.key"), damage);
}

TEST(BuiltInKeySet, HasTheFortyNineCharactersAsPlainKeys)
{
    ASSERT_EQ(kBuiltIn.size(), 49);
    CKeyStorage* set = MakeBuiltInKeySet();
    ASSERT_EQ(set->GetCount(), 49);
    EXPECT_EQ(keyTexts(*set), kBuiltIn);
    for (qsizetype i = 0; i < set->GetCount(); ++i) {
        const KeyContent* k = set->GetKey(i);
        EXPECT_EQ(k->m_nVirtualKey, 0);
        EXPECT_EQ(k->m_nModifierCode, 0);
        EXPECT_EQ(k->GetCharFormat(), nullptr);
        EXPECT_TRUE(k->m_bPasteFont);
        EXPECT_FALSE(k->m_bDiacritics);
    }
    EXPECT_EQ(set->m_nKeysPerRow, 3);
    EXPECT_EQ(set->m_x, -1);
    EXPECT_TRUE(set->GetPathName().isEmpty());
    // The caller owns a set made this way: first its keys are cleared, then the set itself is
    // deleted.
    ClearObList(*set, true);
    delete set;
}

TEST(BuiltInKeySet, TheShippedStandardFileHoldsTheBuiltInKeys)
{
    CKeySetCache cache;
    // A fallback to the built-in set would give the same texts and path name. The keys per row
    // tell them apart: the file has 7, the built-in set 3.
    CKeyStorage* set = cache.GetStandardKeyboard(0, "Standard.key");
    EXPECT_EQ(set->GetPathName(), MakeProgramPath("Standard.key"));
    EXPECT_EQ(keyTexts(*set), kBuiltIn);
    EXPECT_EQ(set->m_nKeysPerRow, 7); // read from the file, not built in
}

TEST(KeyboardLayouts, InitWarnsAboutUnusableLayoutsAndKeepsThem)
{
    RecordingLayouts layouts;
    InstalledLayouts installed(&layouts);
    kxtest::MessageRecorder messages;
    // A value that is no layout name, to show that the call overwrites it with the layout active
    // at the start.
    QString start = "x";
    InitKeyboardLayouts("00000407", "0000041F", start);
    EXPECT_EQ(start, "00000409");
    // The service knows 00000407 but not 0000041F, so there is one warning, for the right side. An
    // empty choice, as in the next call, causes none.
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35227});

    messages.Clear();
    InitKeyboardLayouts("", "00000407", start);
    EXPECT_TRUE(messages.Ids().isEmpty());
    // An unusable layout stays the side's choice; activating it does nothing.
    EXPECT_EQ(ActivateKeyboardLayout(1, "00000407", "0000041F", start), QString());
    EXPECT_TRUE(layouts.activated.isEmpty());
}

TEST(KeyboardLayouts, WithoutAServiceNothingIsSaid)
{
    RecordingLayouts layouts;
    layouts.available = false;
    InstalledLayouts installed(&layouts);
    kxtest::MessageRecorder messages;
    QString start = "x";
    InitKeyboardLayouts("00000407", "0000041F", start);
    // The start layout is cleared, not left at its old value, and the unusable layouts cause no
    // warning because no service could offer any.
    EXPECT_EQ(start, QString());
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(ActivateKeyboardLayout(0, "00000407", "", start), QString());
}

TEST(KeyboardLayouts, ActivateSwitchesToASideOrBackToTheStartLayout)
{
    RecordingLayouts layouts;
    InstalledLayouts installed(&layouts);
    const QString start = "00000409";
    // Side 0 takes the first layout, side 1 the second and -1 the start layout. The return value
    // is the layout activated, or empty if nothing was done, as for side 1 without a layout or for
    // 2, which is no side.
    EXPECT_EQ(ActivateKeyboardLayout(0, "00000407", "", start), "00000407");
    EXPECT_EQ(ActivateKeyboardLayout(1, "00000407", "", start), QString());
    EXPECT_EQ(ActivateKeyboardLayout(-1, "00000407", "", start), "00000409");
    EXPECT_EQ(ActivateKeyboardLayout(2, "00000407", "00000407", start), QString());
    EXPECT_EQ(layouts.activated, (QStringList{"00000407", "00000409"}));

    // With no side layouts, going back does nothing even when another layout is active.
    layouts.activated.clear();
    layouts.current = "00000407";
    EXPECT_EQ(ActivateKeyboardLayout(-1, "", "", start), QString());
    EXPECT_TRUE(layouts.activated.isEmpty());
}

TEST_F(KeySetCacheTest, TheApplicationsRecordHoldsTheCacheAndTheSideChoices)
{
    SetProgramDirectory(dir);
    saveSet(dir + "/Front.key", {"f"});
    RecordingLayouts layouts;
    InstalledLayouts installed(&layouts);
    {
        CAppSettings settings;
        InstallAppSettings(&settings);
        settings.m_strKeyFilename1 = "Front.key";
        settings.m_strKeyFilename2 = "Missing.key";
        settings.m_strKeyboardLeft = "00000407";
        settings.m_strKeyboardRight = "0000041F";

        kxtest::MessageRecorder messages;
        InitKeyboardLayouts();
        EXPECT_EQ(settings.m_strStartLayout, "00000409");
        EXPECT_EQ(settings.m_strKeyboardRight, "0000041F");
        EXPECT_EQ(messages.Ids(), QList<unsigned>{35227});
        EXPECT_EQ(ActivateKeyboardLayout(0), "00000407");

        CKeyStorage* front = GetStandardKeyboard(0);
        EXPECT_EQ(keyTexts(*front), "f");
        EXPECT_EQ(GetKeyboard(dir + "/Front.key", true), front);
        // Neither Missing.key nor Standard.key is in the folder, so the right side gets the 49
        // built-in keys.
        EXPECT_EQ(GetStandardKeyboard(1)->GetCount(), 49);
        EXPECT_EQ(GetKeyboardPath(*front), dir + "/Front.key");
        EXPECT_EQ(&GetKeySetCache(), &GetKeySetCache(settings));
        // One entry is Front.key, the other the built-in set under Standard.key. Asking for
        // Front.key by its full path added none.
        EXPECT_EQ(GetKeySetCache().GetCount(), 2);
        // Must come before the block ends, or the installed pointer would outlive settings.
        InstallAppSettings(nullptr);
    }
}
