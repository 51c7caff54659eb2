/*
 * Holds the application's settings in memory and exchanges them with the profile file through one
 * table, which loading and saving walk in the same order. A row either names a member, which
 * ExchangePlain reads or writes by its type, or a function that does both directions itself.
 * InitSettingsFile chooses the file that the later calls work on, and SaveSettings writes nothing
 * until LoadSettings has finished. The row order matters: the working directory is set first and
 * checked only once the box name is loaded, because the check may rewrite that name. The rest
 * manages window placements and box modes and picks the record the application uses.
 */
#include "shell/appsettings.h"

#include "shell/shellids.h"
#include "platform/message.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "shell/fonts.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <variant>

namespace {

namespace S = SettingsSection;

// The whitespace characters that the record appends to the stored "Whitespaces".
const QString kBuiltInWhitespace = QStringLiteral("\n\r\t ");

// The folder of the program's data folder whose files a first start copies into
// the new working directory.
const QString kSampleFolder = QStringLiteral("Samples");

// Bounds both the load loop and SetBoxMode, so the highest box number is 65535 and a wild number
// cannot make the vector grow without limit.
constexpr int kMaxBoxModes = 0x10000;

// Only size and face are marked as valid in the mask. The height is in twips, 20 to the point, so
// 240 is 12 point.
CHARFORMAT DefaultCharFormat()
{
    CHARFORMAT cf;
    cf.dwMask = CFM_SIZE | CFM_FACE;
    cf.yHeight = 240;
    cf.SetFaceName(QStringLiteral("Arial"));
    return cf;
}

int CentimetresToTwips(double cm)
{
    // Cuts the fraction off instead of rounding: 8.45 cm is about 4790.55 twips and becomes 4790.
    return int(std::trunc(ConvertLength(cm, kUnitCm, kUnitTwips)));
}

RECT ReadRect(const QString& section, const QString& key, const RECT& def)
{
    // The length asked for here is what allows the result of FromBytes to be used without a test;
    // the two have to stay in step.
    if (const auto bytes = GetProfileBinary(section, key, 16))
        return *RECT::FromBytes(*bytes);
    return def;
}

COLORREF ReadColor(const QString& section, const QString& key, COLORREF def)
{
    if (const auto bytes = GetProfileBinary(section, key, 4))
        return qFromLittleEndian<quint32>(bytes->constData());
    return def;
}

// The byte order is fixed, so the record does not depend on the processor: RGB(1, 2, 3) is stored
// as 01 02 03 00, which ReadColor turns back into the same value.
QByteArray ColorBytes(COLORREF c)
{
    char le[4];
    qToLittleEndian(quint32(c), le);
    return QByteArray(le, 4);
}

// The file of a folder whose name matches without regard to case.
QString FindInFolder(const QString& folder, const QString& name)
{
    // The exact spelling is tried first. It saves listing the folder, and it wins where a
    // case-sensitive disk holds several spellings of the name.
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return {};
}

// Returns a reference to the pointer, so the same function serves for reading and for assigning. A
// null pointer means that no record is installed and GetAppSettings uses its own.
CAppSettings*& InstalledSettings()
{
    static CAppSettings* installed = nullptr;
    return installed;
}

} // namespace

// ---- child placements ------------------------------------------------------------

QByteArray CChildPlacement::ToBytes() const
{
    // The split values follow the window placement, four little-endian bytes each. FromBytes reads
    // them back at the fixed offsets 44 and 48, so a change to the layout has to be made in both.
    QByteArray b = wp.ToBytes();
    char le[4];
    for (qint32 v : split) {
        qToLittleEndian(quint32(v), le);
        b.append(le, 4);
    }
    return b;
}

std::optional<CChildPlacement> CChildPlacement::FromBytes(const QByteArray& bytes)
{
    // Only a record of the exact length is accepted. The unchecked use of the inner FromBytes and
    // the two fixed offsets below depend on this test.
    if (bytes.size() != kSize)
        return std::nullopt;
    CChildPlacement p;
    p.wp = *WINDOWPLACEMENT::FromBytes(bytes.left(WINDOWPLACEMENT::kSize));
    p.split[0] = qint32(qFromLittleEndian<quint32>(bytes.constData() + 44));
    p.split[1] = qint32(qFromLittleEndian<quint32>(bytes.constData() + 48));
    return p;
}

// ---- the record ------------------------------------------------------------------

static_assert(CAppSettings::kClueCards == kClueCardFlagCount);

CAppSettings::CAppSettings() = default;

CAppSettings::~CAppSettings()
{
    // The published clue card flags may refer to this record's own vector, which is about to be
    // destroyed, so they are withdrawn first. Flags that belong to another record are left alone,
    // and the test for an empty vector keeps two null pointers from counting as a match.
    if (!m_ClueCards.empty() && GetClueCardFlags().data() == m_ClueCards.data())
        SetClueCardFlags({});
    // Without this GetAppSettings would go on handing out a destroyed record. Afterwards it falls
    // back to the process record.
    if (InstalledSettings() == this)
        InstalledSettings() = nullptr;
}

void CAppSettings::AddSettingsSection(std::function<void()> load, std::function<void()> save)
{
    // Either function may be empty; it is tested before each call. The sections run in the order
    // they were added, ahead of the table, both when loading and when saving.
    m_OtherSections.emplace_back(std::move(load), std::move(save));
}

// Prefers a file in the user's data folder, filled at the first start from the one shipped beside
// the program. If that folder cannot be made, the user is told and the file in the program folder
// is used directly. The chosen path is set as the profile name in either case, so this has to run
// before LoadSettings.
QString CAppSettings::InitSettingsFile()
{
    QString path;
    const QString folder = QDir(GetAppDataFolder()).filePath(QStringLiteral("Kadrix"));
    // mkpath also succeeds for a folder that already exists, so only a real failure or an unknown
    // data folder leads to the fallback.
    if (GetAppDataFolder().isEmpty() || !QDir().mkpath(folder)) {
        AfxMessageBoxText(LoadString(IDS_SETTINGS_FOLDER_FAILED) + QDir::toNativeSeparators(folder), MB_OK,
                          IDS_SETTINGS_FOLDER_FAILED);
        const QString shipped = FindInFolder(GetProgramDirectory(), QStringLiteral("KADRO.INI"));
        path = shipped.isEmpty() ? MakeProgramPath(QStringLiteral("KADRO.INI")) : shipped;
    } else {
        path = QDir(folder).filePath(QStringLiteral("kadro.ini"));
        if (!QFileInfo::exists(path)) {
            const QString shipped = FindInFolder(GetProgramDirectory(), QStringLiteral("KADRO.INI"));
            // QFile::copy carries the permissions over, and a shipped file may be read-only; the
            // owner needs write access for later saves. If nothing was copied, the path names a
            // file that does not exist yet and the settings take their defaults.
            if (!shipped.isEmpty() && QFile::copy(shipped, path))
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    SetProfileName(path);
    return path;
}

// ---- the table of settings -------------------------------------------------------

struct CAppSettings::Exchange {
    // The exchange functions serve both directions and tell them apart by this flag alone; it
    // starts out as loading.
    bool saving = false;
    // Loading only: what the working-directory check needs.
    QString storedWorkingDirectory;
    // Tells a first start from a later one, so that the sample project is offered only when there
    // were no settings at all.
    bool settingsFileExisted = false;
};

// One row of the table: where the value is stored, which member holds it and what it is when the
// key is missing. A row with an exchange function leaves `member` empty and never reaches
// ExchangePlain.
struct CAppSettings::Setting {
    // The value a plain setting reads into and writes from. Colours, rectangles
    // and character formats are byte records of 4, 16 and 60 bytes.
    using Member = std::variant<std::monostate, int CAppSettings::*, bool CAppSettings::*, QString CAppSettings::*,
                                COLORREF CAppSettings::*, RECT CAppSettings::*, CHARFORMAT CAppSettings::*>;

    // Points at the section name object itself. QuestStrings compares this address and not the
    // text, so rows of one section must all refer to the same object.
    const QString* section = nullptr;
    const char* key = nullptr; // numbered keys: a pattern with %1 (and %2)
    Member member;
    // The default, used when the key is missing: a number (a rectangle has it on
    // every side; a character format always gets DefaultCharFormat) or a text,
    // a string-table entry, or either computed at the time of loading.
    int number = 0;
    const char* text = nullptr;
    unsigned textId = 0;
    int (*makeNumber)() = nullptr;
    QString (*makeText)() = nullptr;
    // A setting with code of its own: that code loads and saves it.
    void (CAppSettings::*exchange)(const Setting&, Exchange&) = nullptr;
    int param = 0; // for that code

    QString Key() const { return QString::fromLatin1(key); }
    int DefaultNumber() const { return makeNumber ? makeNumber() : number; }
    // The sources are tried in a fixed order: the function, then the string table, then the
    // literal. A row with none of them defaults to an empty text. The string table is asked at
    // loading time, not when the table is built.
    QString DefaultText() const
    {
        if (makeText)
            return makeText();
        if (textId)
            return LoadString(textId);
        return text ? QString::fromLatin1(text) : QString();
    }
};

const std::vector<CAppSettings::Setting>& CAppSettings::Settings()
{
    using C = CAppSettings;
    using Plain = Setting::Member;
    // Keeps the address of the section name, not a copy, so the argument must outlive the static
    // table; a temporary string would leave a dangling pointer.
    const auto plain = [](const QString& section, const char* key, Plain member) {
        Setting s;
        s.section = &section;
        s.key = key;
        s.member = member;
        return s;
    };
    // Serves every member type whose default is a number, not just int: flags, colours, and
    // rectangles, where 720 becomes 720 on all four sides.
    const auto number = [&](const QString& section, const char* key, Plain member, int def) {
        Setting s = plain(section, key, member);
        s.number = def;
        return s;
    };
    // Takes a plain function pointer, so the lambda passed in must not capture anything.
    const auto computed = [&](const QString& section, const char* key, Plain member, int (*def)()) {
        Setting s = plain(section, key, member);
        s.makeNumber = def;
        return s;
    };
    const auto text = [&](const QString& section, const char* key, QString C::*member, const char* def = nullptr) {
        Setting s = plain(section, key, member);
        s.text = def;
        return s;
    };
    const auto textOf = [&](const QString& section, const char* key, QString C::*member, unsigned id) {
        Setting s = plain(section, key, member);
        s.textId = id;
        return s;
    };
    // The member stays std::monostate, so such a row is meaningful only through its function.
    // `param` lets several rows share one function, as the three background colour parts do.
    const auto own = [&](const QString& section, const char* key, void (C::*exchange)(const Setting&, Exchange&),
                         int param = 0) {
        Setting s = plain(section, key, {});
        s.exchange = exchange;
        s.param = param;
        return s;
    };

    // In the order of reading and of writing.
    static const std::vector<Setting> table = {
        own(S::WorkingDirectory, "WorkingDirectory", &C::ExchangeWorkingDirectory),

        number(S::ImportExport, "Seperator Start", &C::m_nSeperatorStart, 61),
        number(S::ImportExport, "Seperator End", &C::m_nSeperatorEnd, 124),
        number(S::ImportExport, "Voice Seperator Start", &C::m_nVoiceSeperatorStart, 123),
        number(S::ImportExport, "Voice Seperator End", &C::m_nVoiceSeperatorEnd, 125),
        own(S::ImportExport, "Whitespaces", &C::ExchangeWhitespaces),
        number(S::ImportExport, "Port Filenames", &C::m_bPortFilenames, 0),
        number(S::ImportExport, "Collect Seperators", &C::m_bCollectSeperators, 1),

        number(S::QuestionBehaviour, "Auto up", &C::m_bAutoUp, 1),
        number(S::QuestionBehaviour, "Auto down", &C::m_bAutoDown, 0),
        number(S::QuestionBehaviour, "Auto solve", &C::m_bAutoSolve, 1),
        number(S::QuestionBehaviour, "Auto Delete Disp", &C::m_bAutoDeleteDisp, 0),
        number(S::QuestionBehaviour, "Play Sound", &C::m_bPlaySound, 1),
        number(S::QuestionBehaviour, "Delete Disp after", &C::m_nDeleteDispAfter, 5),
        number(S::QuestionBehaviour, "Keep in last Box", &C::m_bKeepInLastBox, 1),
        number(S::QuestionBehaviour, "Time limited", &C::m_bTimeLimited, 0),
        number(S::QuestionBehaviour, "Wrong after", &C::m_nWrongAfter, 10),
        number(S::QuestionBehaviour, "No Comments", &C::m_bNoComments, 0),
        number(S::QuestionBehaviour, "Auto solve time", &C::m_nAutoSolveTime, 10),
        number(S::QuestionBehaviour, "Wave auto play", &C::m_bWaveAutoPlay, 1),
        number(S::QuestionBehaviour, "Ole auto play", &C::m_bOleAutoPlay, 0),
        number(S::QuestionBehaviour, "Auto shuffle", &C::m_bAutoShuffle, 0),
        number(S::QuestionBehaviour, "On answer shown first box", &C::m_bOnAnswerShownFirstBox, 1),

        number(S::Vokview, "Cellheight", &C::m_nCellHeight, 190),
        number(S::Vokview, "Fadeout", &C::m_nFadeout, -1),

        number(S::ThroughBehaviour, "DispLeft", &C::m_nDispLeft, 2),
        number(S::ThroughBehaviour, "DispBoth", &C::m_nDispBoth, 2),
        number(S::ThroughBehaviour, "DispNothing", &C::m_nDispNothing, 2),
        number(S::ThroughBehaviour, "InitialWait", &C::m_nInitialWait, 5),
        number(S::ThroughBehaviour, "Loop", &C::m_bLoop, 0),

        textOf(S::QuestionStrings, "Compare OK", &C::m_strCompareOK, 35322),
        textOf(S::QuestionStrings, "Compare FALSE", &C::m_strCompareFalse, 35323),
        textOf(S::QuestionStrings, "Show Bad Word No", &C::m_strShowBadWordNo, 35324),
        textOf(S::QuestionStrings, "Quest known", &C::m_strQuestKnown, 35325),
        textOf(S::QuestionStrings, "Quest not known", &C::m_strQuestNotKnown, 35326),
        textOf(S::QuestionStrings, "Question", &C::m_strQuestion, 35327),
        textOf(S::QuestionStrings, "No more questions", &C::m_strNoMoreQuestions, 35328),
        textOf(S::QuestionStrings, "Showanswer", &C::m_strShowAnswer, 35329),
        textOf(S::QuestionStrings, "Stay in Box", &C::m_strStayInBox, 35330),
        textOf(S::QuestionStrings, "Box up", &C::m_strBoxUp, 35331),
        textOf(S::QuestionStrings, "First box", &C::m_strFirstBox, 35332),
        textOf(S::QuestionStrings, "Killed vok", &C::m_strKilledVok, 35333),
        textOf(S::QuestionStrings, "Timeout", &C::m_strTimeout, 35334),
        textOf(S::QuestionStrings, "FoundInBox", &C::m_strFoundInBox, 35406),
        textOf(S::QuestionStrings, "New put in box", &C::m_strNewPutInBox, 35407),
        textOf(S::QuestionStrings, "Stay in vok", &C::m_strStayInVok, 35408),
        textOf(S::QuestionStrings, "Known but shown", &C::m_strKnownButShown, 35338),

        number(S::Boxstuff, "Auto Add", &C::m_bAutoAdd, 1),
        number(S::Boxstuff, "Boxbar", &C::m_bBoxbar, 1),
        text(S::Boxstuff, "Boxname", &C::m_strBoxname),
        own(S::Boxstuff, nullptr, &C::ExchangeCheckWorkingDirectory), // loading only
        own(S::Boxstuff, "BoxMode - %1", &C::ExchangeBoxModes),
        number(S::Boxstuff, "From archive count", &C::m_nFromArchiveCount, 10),
        own(S::Boxstuff, "MRUBox - %1", &C::ExchangeRecentProjects),

        number(S::Background, "View it!", &C::m_bViewBackground, 1),
        [&] {
            // The path is worked out whenever a load needs the default, so it does not depend on
            // the moment the table was first built.
            Setting s = plain(S::Background, "Bitmap", &C::m_strBackgroundBitmap);
            s.makeText = [] { return MakeProgramPath(QStringLiteral("wolken4.bmp")); };
            return s;
        }(),
        own(S::Background, "RGB Red", &C::ExchangeBackgroundPart, 0),
        own(S::Background, "RGB Green", &C::ExchangeBackgroundPart, 1),
        own(S::Background, "RGB Blue", &C::ExchangeBackgroundPart, 2),

        number(S::KeyBar, "View it!", &C::m_bViewKeyBar, 1),
        number(S::KeyBar, "StoreWinPos", &C::m_bStoreWinPos, 0),
        number(S::KeyBar, "Left", &C::m_nKeyBarLeft, 0),
        number(S::KeyBar, "Top", &C::m_nKeyBarTop, 0),
        textOf(S::KeyBar, "KeyFilename1", &C::m_strKeyFilename1, IDS_STANDARD_KEYFILE_FRONT),
        textOf(S::KeyBar, "KeyFilename2", &C::m_strKeyFilename2, IDS_STANDARD_KEYFILE_BACK),
        number(S::FormatBar, "View it!", &C::m_bViewFormatBar, 1),
        text(S::KeyboardLanguage, "Left", &C::m_strKeyboardLeft),
        text(S::KeyboardLanguage, "Right", &C::m_strKeyboardRight),
        number(S::File, "OpenAsListView", &C::m_bOpenAsListView, 1),

        number(S::Extras, "StdCharFormatLeft", &C::m_cfStdLeft, 0),
        number(S::Extras, "StdCharFormatRight", &C::m_cfStdRight, 0),

        number(S::Help, "ShowTipOfDay", &C::m_bShowTipOfDay, 1),
        number(S::Help, "TipNo", &C::m_nTipNo, 0),
        own(S::Help, "ClueCards", &C::ExchangeClueCards),

        number(S::Vokview, "PageMargin", &C::m_rcPageMargin, 720),
        computed(S::Vokview, "CardMargin", &C::m_rcCardMargin, [] { return CentimetresToTwips(0.5); }),
        number(S::Vokview, "BorderType", &C::m_nBorderType, 0),
        number(S::Vokview, "Table", &C::m_nTable, 0),
        computed(S::Vokview, "CardSizeCX", &C::m_nCardSizeCX, [] { return CentimetresToTwips(8.45); }),
        computed(S::Vokview, "CardSizeCY", &C::m_nCardSizeCY, [] { return CentimetresToTwips(5.4); }),
        number(S::Vokview, "ShowUnit", &C::m_nShowUnit, 0),

        number(S::Repeat, "UseRepeat", &C::m_bUseRepeat, 1),

        own(S::WindowPlacement, "Mainframe", &C::ExchangeMainPlacement),
        own(S::WindowPlacement, "%1 - %2", &C::ExchangeChildPlacements),

        own(S::StartCounter, "StartCounter", &C::ExchangeStartCounter),

        text(S::QuestionBehaviour, "CommentString", &C::m_strCommentString, " "),
        number(S::QuestionBehaviour, "CommentColor", &C::m_crComment, int(RGB(192, 192, 192))),
        number(S::QuestionBehaviour, "CommentTextColor", &C::m_crCommentText, int(RGB(128, 128, 128))),

        number(S::Extras, "UseEnter", &C::m_bUseEnter, 1),
    };
    return table;
}

// Picks the question texts out of the settings table, so that their keys, default ids and members
// are listed in one place only. Their order is that of the table rows.
const std::array<CAppSettings::QuestString, 17>& CAppSettings::QuestStrings()
{
    static const std::array<QuestString, 17> table = [] {
        std::array<QuestString, 17> strings{};
        size_t n = 0;
        // The array is sized for the 17 rows of that section, and the loop stops filling when it
        // is full; adding or removing a row means changing the size in the declaration as well.
        // Each of these rows must hold a QString member, since std::get throws for any other type.
        for (const Setting& s : Settings())
            if (s.section == &S::QuestionStrings && n < strings.size())
                strings[n++] = {s.key, s.textId, std::get<QString CAppSettings::*>(s.member)};
        Q_ASSERT(n == strings.size());
        return strings;
    }();
    return table;
}

// Chooses the profile call from the type held in the variant. An empty member matches no branch
// and nothing happens. A new member type needs an entry in the variant and a branch here.
void CAppSettings::ExchangePlain(const Setting& s, const Exchange& ex)
{
    const QString& section = *s.section;
    const QString key = s.Key();
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            // The branches are chosen at compile time because each one compiles only for its own
            // member type; an ordinary if would have to compile all of them for every type.
            if constexpr (std::is_same_v<M, int CAppSettings::*>) {
                if (ex.saving)
                    WriteProfileInt(section, key, this->*member);
                else
                    this->*member = GetProfileInt(section, key, s.DefaultNumber());
            } else if constexpr (std::is_same_v<M, bool CAppSettings::*>) {
                // Any non-zero number reads as set; written as 0 or 1.
                if (ex.saving)
                    WriteProfileInt(section, key, this->*member ? 1 : 0);
                else
                    this->*member = GetProfileInt(section, key, s.DefaultNumber()) != 0;
            } else if constexpr (std::is_same_v<M, QString CAppSettings::*>) {
                if (ex.saving)
                    WriteProfileString(section, key, this->*member);
                else
                    this->*member = GetProfileString(section, key, s.DefaultText());
            } else if constexpr (std::is_same_v<M, COLORREF CAppSettings::*>) {
                if (ex.saving)
                    WriteProfileBinary(section, key, ColorBytes(this->*member));
                else
                    this->*member = ReadColor(section, key, COLORREF(s.DefaultNumber()));
            } else if constexpr (std::is_same_v<M, RECT CAppSettings::*>) {
                if (ex.saving) {
                    WriteProfileBinary(section, key, (this->*member).ToBytes());
                } else {
                    // One number stands for all four sides, so the default page margin loads as
                    // {720, 720, 720, 720}.
                    const int side = s.DefaultNumber();
                    this->*member = ReadRect(section, key, RECT{side, side, side, side});
                }
            } else if constexpr (std::is_same_v<M, CHARFORMAT CAppSettings::*>) {
                if (ex.saving) {
                    WriteProfileBinary(section, key, (this->*member).ToBytes());
                } else {
                    const auto bytes = GetProfileBinary(section, key, CHARFORMAT::kSize);
                    this->*member = bytes ? CHARFORMAT::FromBytes(*bytes) : DefaultCharFormat();
                }
            }
        },
        s.member);
}

// ---- settings with code of their own -----------------------------------------------

void CAppSettings::ExchangeWorkingDirectory(const Setting& s, Exchange& ex)
{
    // Loading hands the stored folder on; saving writes the folder in use.
    if (ex.saving) {
        WriteProfileString(*s.section, s.Key(), GetWorkingDirectory());
    } else {
        // The stored text is kept besides being set. SetWorkingDirectory may fall back to another
        // folder, and CheckWorkingDirectory must still be able to see whether the stored one was
        // usable.
        ex.storedWorkingDirectory = GetProfileString(*s.section, s.Key());
        SetWorkingDirectory(ex.storedWorkingDirectory);
    }
}

void CAppSettings::ExchangeWhitespaces(const Setting& s, Exchange& ex)
{
    // The record holds the stored characters followed by the built-in ones.
    if (ex.saving) {
        // Removes what loading appended; otherwise the stored text would grow by four characters
        // with every load and save. A stored "-" is "-" plus the four built-in characters in
        // memory and is written as "-" again. A text without that ending is written whole.
        QString whitespaces = m_strWhitespaces;
        if (whitespaces.endsWith(kBuiltInWhitespace))
            whitespaces.chop(kBuiltInWhitespace.size());
        WriteProfileString(*s.section, s.Key(), whitespaces);
    } else {
        m_strWhitespaces = GetProfileString(*s.section, s.Key()) + kBuiltInWhitespace;
    }
}

// Has a row of its own, without a key, just to run at the right moment: after the box name has
// been read, which the check may fill in or redirect.
void CAppSettings::ExchangeCheckWorkingDirectory(const Setting&, Exchange& ex)
{
    if (!ex.saving)
        CheckWorkingDirectory(ex.storedWorkingDirectory, ex.settingsFileExisted);
}

void CAppSettings::ExchangeBoxModes(const Setting& s, Exchange& ex)
{
    // Read up to the first negative or missing one; every entry is written.
    const QString pattern = s.Key();
    if (ex.saving) {
        // The entries are numbered from 0 without a gap, because SetBoxMode fills skipped boxes
        // with 0. Reading relies on that, as it stops at the first missing number.
        for (size_t n = 0; n < m_BoxModes.size(); ++n)
            WriteProfileInt(*s.section, pattern.arg(n), m_BoxModes[n]);
        return;
    }
    m_BoxModes.clear();
    for (int n = 0; n < kMaxBoxModes; ++n) {
        // The default of -1 makes a missing key look like a negative entry, so one test ends the
        // loop for both.
        const int mode = GetProfileInt(*s.section, pattern.arg(n), -1);
        if (mode < 0)
            break;
        // Only the low 16 bits are kept: a stored 65537 would load as 1.
        m_BoxModes.push_back(quint16(mode));
    }
}

void CAppSettings::ExchangeRecentProjects(const Setting& s, Exchange& ex)
{
    const QString pattern = s.Key();
    // Cleared first, so that loading a second time replaces the entries instead of adding four
    // more.
    if (!ex.saving)
        m_MRUBoxes.clear();
    // After a load the list has exactly four entries, with empty texts for missing keys. When
    // saving, value(n) yields an empty text for a list that is shorter, so all four keys are
    // written anyway.
    for (int n = 0; n < 4; ++n) {
        if (ex.saving)
            WriteProfileString(*s.section, pattern.arg(n), m_MRUBoxes.value(n));
        else
            m_MRUBoxes.append(GetProfileString(*s.section, pattern.arg(n)));
    }
}

void CAppSettings::ExchangeBackgroundPart(const Setting& s, Exchange& ex)
{
    // One byte of the background colour: red, green or blue.
    const int shift = 8 * s.param;
    if (ex.saving) {
        // The parts 0, 1 and 2 are shifted by 0, 8 and 16 bits, red being the lowest byte of a
        // COLORREF.
        WriteProfileInt(*s.section, s.Key(), int((m_crBackground >> shift) & 0xFF));
    } else {
        // Replaces one byte and keeps the other two, so the three rows build up the colour between
        // them. A green of 200 becomes 200 << 8, or 0xC800. The last mask clears the top byte,
        // which is no part of the colour.
        const COLORREF part = COLORREF(GetProfileInt(*s.section, s.Key(), 0) & 0xFF) << shift;
        m_crBackground = ((m_crBackground & ~(COLORREF(0xFF) << shift)) | part) & 0x00FFFFFF;
    }
}

void CAppSettings::ExchangeClueCards(const Setting& s, Exchange& ex)
{
    // 14 flags of 32 bits; a record of another length gives all zeros.
    if (ex.saving) {
        QByteArray clue;
        char le[4];
        for (int i = 0; i < kClueCards; ++i) {
            // A vector that is too short is filled up with zeros, so the record always has the 56
            // bytes that loading asks for.
            qToLittleEndian(quint32(i < int(m_ClueCards.size()) ? m_ClueCards[i] : 0), le);
            clue.append(le, 4);
        }
        WriteProfileBinary(*s.section, s.Key(), clue);
        return;
    }
    // All flags are reset before the record is read, so a missing one leaves zeros and not the
    // values of an earlier load.
    m_ClueCards.assign(kClueCards, 0);
    if (const auto bytes = GetProfileBinary(*s.section, s.Key(), kClueCards * 4))
        for (int i = 0; i < kClueCards; ++i)
            m_ClueCards[i] = qint32(qFromLittleEndian<quint32>(bytes->constData() + 4 * i));
    // Only the record in use by the application publishes its flags; loading any other one must
    // not change what the clue cards see.
    if (&GetAppSettings() == this)
        SetClueCardFlags(m_ClueCards);
}

void CAppSettings::ExchangeMainPlacement(const Setting& s, Exchange& ex)
{
    if (ex.saving) {
        // Without a placement nothing is written, and a record already in the file is left as it
        // is.
        if (m_MainPlacement)
            WriteProfileBinary(*s.section, s.Key(), m_MainPlacement->ToBytes());
        return;
    }
    std::optional<WINDOWPLACEMENT> stored;
    if (const auto bytes = GetProfileBinary(*s.section, s.Key(), WINDOWPLACEMENT::kSize))
        stored = WINDOWPLACEMENT::FromBytes(*bytes);
    QSize screen;
    // Screens exist only under a QGuiApplication. With a plain core application, with none, or
    // with no screen attached, the size stays invalid and CheckMainPlacement leaves out its
    // comparison with the screen.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->geometry().size();
    m_MainPlacement = CheckMainPlacement(stored, screen);
}

void CAppSettings::ExchangeChildPlacements(const Setting& s, Exchange& ex)
{
    // Per kind, read up to the first missing (or damaged) one.
    const QString pattern = s.Key();
    for (int kind = 0; kind < kPlacementKinds; ++kind) {
        auto& list = m_Placements[kind];
        if (ex.saving) {
            // The keys carry the kind and then the position, so the first placement of kind 2 is
            // stored under "2 - 0".
            for (size_t n = 0; n < list.size(); ++n)
                WriteProfileBinary(*s.section, pattern.arg(kind).arg(n), list[n]->ToBytes());
            continue;
        }
        // Destroys the records held so far; pointers obtained earlier from GetWindowPlacement are
        // invalid after a load.
        list.clear();
        for (int n = 0;; ++n) {
            const auto bytes = GetProfileBinary(*s.section, pattern.arg(kind).arg(n), CChildPlacement::kSize);
            if (!bytes)
                break;
            // The length requested above is the one FromBytes insists on, so its result can be
            // used without a test. Each record is allocated on its own, so its address stays the
            // same when the vector grows.
            list.push_back(std::make_unique<CChildPlacement>(*CChildPlacement::FromBytes(*bytes)));
        }
    }
}

// The counter in memory rises together with the stored one. It stops at INT_MAX, because one more
// step would overflow a signed int.
void CAppSettings::ExchangeStartCounter(const Setting& s, Exchange& ex)
{
    // Every save counts one more completed run.
    if (ex.saving)
        WriteProfileInt(*s.section, s.Key(), m_nStartCounter < INT_MAX ? ++m_nStartCounter : m_nStartCounter);
    else
        m_nStartCounter = GetProfileInt(*s.section, s.Key(), 0);
}

// ---- loading and saving ------------------------------------------------------------

void CAppSettings::LoadSettings()
{
    // Cleared for the duration of the load, so that a save requested in the middle of it is
    // refused instead of writing a half-filled record.
    m_bLoaded = false;
    CProfileBatch batch; // every read sees the file as it stood at the first
    for (auto& section : m_OtherSections)
        if (section.first)
            section.first();

    Exchange ex;
    // Noted once before the rows are read and handed on in `ex`, since CheckWorkingDirectory needs
    // the answer much later in the table.
    ex.settingsFileExisted = QFileInfo::exists(GetProfileName());
    for (const Setting& s : Settings()) {
        if (s.exchange)
            (this->*s.exchange)(s, ex);
        else
            ExchangePlain(s, ex);
    }
    // Comes after all the reads, so the members already have their values, defaults if need be,
    // when the message appears.
    ReportUnreadableFile();
    m_bLoaded = true;
}

bool CAppSettings::SaveSettings()
{
    // Before a completed load the members hold only their initial values, and writing those would
    // replace the user's settings.
    if (!m_bLoaded)
        return false;
    CProfileBatch batch;
    for (auto& section : m_OtherSections)
        if (section.second)
            section.second();

    Exchange ex;
    ex.saving = true;
    for (const Setting& s : Settings()) {
        if (s.exchange)
            (this->*s.exchange)(s, ex);
        else
            ExchangePlain(s, ex);
    }
    // The result is that of Commit alone; what the single write calls return is not looked at.
    const bool saved = batch.Commit();
    ReportUnreadableFile();
    return saved;
}

void CAppSettings::ReportUnreadableFile()
{
    if (m_bUnreadableReported || !IsProfileUnreadable())
        return;
    // Set before the message is shown, so a further call while it is open stays silent. Loading
    // and saving both come here, and the user is told once per record.
    m_bUnreadableReported = true;
    AfxMessageBox(IDS_SETTINGS_UNREADABLE, MB_OK | MB_ICONEXCLAMATION, {QDir::toNativeSeparators(GetProfileName())});
}

// ---- working directory -----------------------------------------------------------

bool CAppSettings::IsPathInFolder(const QString& path, const QString& folder)
{
    // Two empty texts could otherwise compare as equal below and count as a match.
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The path lies inside when the part it shares with the folder is the whole folder. The
    // comparison is exact, so a difference in letter case that GetCommonFolder leaves in the text
    // counts.
    return GetCommonFolder(folder, path) == folder;
}

// Makes sure documents live in a usable folder outside the program folder. A stored folder that
// exists elsewhere is kept, and only the box name is looked at. Otherwise a folder under the
// personal folder takes over, filled either with the samples or with a copy of the old documents.
void CAppSettings::CheckWorkingDirectory(const QString& storedWorkingDirectory, bool settingsFileExisted)
{
    const QString oldDir = GetWorkingDirectory();
    const QString newDir = QDir(GetPersonalFolder()).filePath(QStringLiteral("Kadrix"));
    // Without a usable stored folder (a first start, or a folder that is gone) the
    // working directory fell back to the program folder: there are no documents to
    // move, only the sample files to copy.
    const bool noStoredFolder = storedWorkingDirectory.isEmpty() || !QFileInfo(storedWorkingDirectory).isDir();
    const bool inProgramFolder = IsPathInFolder(oldDir, GetProgramDirectory());
    bool moved = false;

    if (noStoredFolder || inProgramFolder || !QFileInfo(oldDir).isDir()) {
        // On a first start the working directory is the program folder too, but there is nothing
        // of the user's in it, so the message about moved documents is left out.
        if (!noStoredFolder && inProgramFolder)
            AfxMessageBox(IDS_DOCUMENTS_MOVED, MB_OK, {QDir::toNativeSeparators(oldDir), QDir::toNativeSeparators(newDir)});
        // With an empty personal folder newDir would be a relative path, and the folder would be
        // made wherever the process happens to run.
        if (!GetPersonalFolder().isEmpty())
            QDir().mkpath(newDir);
        // The result of mkpath is not used; whether the folder is there now is what counts. On
        // failure the working directory and the box name both stay as they were.
        if (GetPersonalFolder().isEmpty() || !QFileInfo(newDir).isDir()) {
            AfxMessageBox(IDS_WORKDIR_FAILED, MB_OK, {QDir::toNativeSeparators(newDir)});
            return;
        }
        if (noStoredFolder) {
            const QString samples = MakeProgramPath(kSampleFolder);
            if (QFileInfo(samples).isDir())
                CopyFolderTree(samples, newDir);
        } else {
            // Only a successful copy sets `moved`. After a failed one the box name below keeps
            // pointing to the old folder.
            moved = CopyFolderTree(oldDir, newDir);
        }
        // Has to come before the box name is handled, since MakeWorkPath builds on the folder set
        // here.
        SetWorkingDirectory(newDir);
    }

    if (m_strBoxname.isEmpty()) {
        const QString sample = MakeWorkPath(LoadString(IDS_SAMPLE_PROJECT));
        // When a settings file was there before, an empty box name is a stored choice and stays
        // empty. The sample also has to exist as a file.
        if (!settingsFileExisted && QFileInfo(sample).isFile())
            m_strBoxname = sample;
    } else if (moved && IsPathInFolder(m_strBoxname, oldDir) && m_strBoxname.size() > oldDir.size()) {
        // Cuts the old folder off the front and puts the rest under the new one: with
        // "C:/Prog/Docs" as the old folder, "C:/Prog/Docs/a.bsy" leaves "/a.bsy". The length test
        // above makes sure that something is left.
        m_strBoxname = MakeWorkPath(m_strBoxname.mid(oldDir.size()));
    }
}

// ---- placements, box modes, intervals --------------------------------------------

WINDOWPLACEMENT CAppSettings::CheckMainPlacement(const std::optional<WINDOWPLACEMENT>& stored, const QSize& screen)
{
    // The fallback is a maximized window with a normal rectangle of 590 by 390. It is returned
    // when nothing is stored and when the stored rectangle does not fit.
    WINDOWPLACEMENT made;
    made.length = 0;
    made.flags = 0;
    made.showCmd = SW_SHOWMAXIMIZED;
    made.ptMinPosition = {0, 0};
    made.ptMaxPosition = {0, 0};
    made.rcNormalPosition = {10, 10, 600, 400};
    if (!stored)
        return made;
    WINDOWPLACEMENT wp = *stored;
    // A window that was hidden or minimized would start out of sight. It becomes a normal one
    // here, before the next test, so that its rectangle is checked as well.
    if (IsHiddenOrMinimized(wp.showCmd))
        wp.showCmd = SW_SHOWNORMAL;
    // Other states, such as maximized, are returned with their rectangle unchecked.
    if (wp.showCmd == SW_SHOWNORMAL) {
        const RECT& r = wp.rcNormalPosition;
        const bool empty = r.right <= r.left || r.bottom <= r.top;
        // On a screen of 1920 by 1080 a right edge of 2000 is rejected. Reaching out on the left
        // is accepted as long as the right edge is above 0, so -50 to 500 passes.
        const bool beyond = screen.isValid() && (r.right > screen.width() || r.bottom > screen.height());
        const bool before = r.right <= 0 || r.bottom <= 0;
        if (empty || beyond || before)
            return made;
    }
    return wp;
}

// The record remains the property of the settings; callers must not delete it. Any kind or
// position out of range gives null, which StoreWindowPlacement takes as a request for a new one.
CChildPlacement* CAppSettings::GetWindowPlacement(int kind, int n) const
{
    if (kind < 0 || kind >= kPlacementKinds || n < 0 || n >= int(m_Placements[kind].size()))
        return nullptr;
    return m_Placements[kind][n].get();
}

int CAppSettings::GetWindowPlacementCount(int kind) const
{
    return kind < 0 || kind >= kPlacementKinds ? 0 : int(m_Placements[kind].size());
}

// Moves a record that is already kept to position n, or takes over a new one, which goes to the
// end whatever n is. True means that the settings own the record; after false a new one still
// belongs to the caller.
bool CAppSettings::SetWindowPlacement(int kind, CChildPlacement* record, int n)
{
    if (kind < 0 || kind >= kPlacementKinds || !record)
        return false;
    auto& list = m_Placements[kind];
    const auto found = std::find_if(list.begin(), list.end(), [record](const auto& p) { return p.get() == record; });
    std::unique_ptr<CChildPlacement> owned;
    if (found != list.end()) {
        // Ownership is moved out first, so erase destroys only an empty pointer and the record
        // survives.
        owned = std::move(*found);
        list.erase(found);
        // The position counts in the list without the record. From A, B, C, moving A to 1 gives B,
        // A, C; moving it to 2 is past the end of B, C and appends, giving B, C, A. A negative n
        // appends too.
        if (n >= 0 && n < int(list.size())) {
            list.insert(list.begin() + n, std::move(owned));
            return true;
        }
    } else {
        owned.reset(record);
    }
    list.push_back(std::move(owned));
    return true;
}

// Lets `fill` write into the record at n, or into a fresh one if there is none, and then stores
// it. A record filled in place keeps its position. With two records kept, storing at 7 adds the
// new one at index 2.
void CAppSettings::StoreWindowPlacement(int kind, int n, const std::function<void(CChildPlacement&)>& fill)
{
    CChildPlacement* rec = GetWindowPlacement(kind, n);
    // Owns a new record until the list has it, so it is freed if `fill` throws or the kind is
    // refused. For an existing record it stays empty, and the release below does nothing.
    std::unique_ptr<CChildPlacement> made;
    if (!rec) {
        made = std::make_unique<CChildPlacement>();
        rec = made.get();
    }
    fill(*rec);
    if (SetWindowPlacement(kind, rec, n))
        (void)made.release(); // the record keeps it now
}

void CAppSettings::RestartToday()
{
    // Both counters and the start time are reset together, because the shares and the elapsed time
    // of the today texts describe the same session.
    m_nTodayQuestions = 0;
    m_nTodayRight = 0;
    m_tSessionStart = QDateTime::currentSecsSinceEpoch();
}

int CAppSettings::GetBoxMode(int n) const
{
    // A box that was never set reads as 0, the same value that SetBoxMode gives to the boxes it
    // skips.
    return n >= 0 && n < int(m_BoxModes.size()) ? m_BoxModes[n] : 0;
}

void CAppSettings::SetBoxMode(int n, int mode)
{
    if (n < 0 || n >= kMaxBoxModes)
        return;
    // Setting box 5 in an empty list creates six entries, with 0 to 4 at 0. The gap has to be
    // filled because loading stops at the first missing key.
    if (n >= int(m_BoxModes.size()))
        m_BoxModes.resize(n + 1, 0);
    // Keeps the low 16 bits, so -1 is stored as 65535 and is not taken for the negative end mark
    // when it is loaded again.
    m_BoxModes[n] = quint16(mode);
}

int CAppSettings::GetDefaultInterval(int n)
{
    if (n < 2)
        return 0;
    if (n == 2)
        return 86400;
    if (n == 3)
        return 172800;
    // Doubles with every box, from 604800 at 4 to 256 times that, 154828800, at 12. Smaller
    // numbers are dealt with above, so the shift is never negative; the fixed value after 12 keeps
    // the product from outgrowing int, which it would at 16.
    if (n <= 12)
        return (1 << (n - 4)) * 604800;
    return 314496000;
}

// ---- the application's record ----------------------------------------------------

CAppSettings& GetAppSettings()
{
    // An installed record takes precedence for as long as it is installed, so a reference should
    // not be kept across a call of InstallAppSettings.
    if (CAppSettings* installed = InstalledSettings())
        return *installed;
    // Created at the first call that finds nothing installed, and it lasts until the program ends.
    // It starts with initial values; loading it is up to the caller.
    static CAppSettings processRecord;
    return processRecord;
}

void InstallAppSettings(CAppSettings* settings)
{
    // Does not take ownership: the caller keeps the record alive, and its destructor takes it out
    // again. Null brings back the process record.
    InstalledSettings() = settings;
}
