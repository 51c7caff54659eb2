#include "shell/appsettings.h"

#include "shell/shellids.h"
#include "platform/message.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "shell/fonts.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

namespace S = SettingsSection;

// The whitespace characters that the record appends to the stored "Whitespaces".
const QString kBuiltInWhitespace = QStringLiteral("\n\r\t ");

// The folder of the program's data folder whose files a first start copies into
// the new working directory.
const QString kSampleFolder = QStringLiteral("Samples");

constexpr int kMaxBoxModes = 0x10000;

QString Key(const char* text)
{
    return QString::fromLatin1(text);
}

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
    return int(std::trunc(ConvertLength(cm, kUnitCm, kUnitTwips)));
}

RECT ReadRect(const QString& section, const QString& key, const RECT& def)
{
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

QByteArray ColorBytes(COLORREF c)
{
    char le[4];
    qToLittleEndian(quint32(c), le);
    return QByteArray(le, 4);
}

QString PlacementKey(int kind, int n)
{
    return QStringLiteral("%1 - %2").arg(kind).arg(n);
}

// The file of a folder whose name matches without regard to case.
QString FindInFolder(const QString& folder, const QString& name)
{
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return {};
}

CAppSettings*& InstalledSettings()
{
    static CAppSettings* installed = nullptr;
    return installed;
}

} // namespace

// ---- child placements ------------------------------------------------------------

QByteArray CChildPlacement::ToBytes() const
{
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
    if (!m_ClueCards.empty() && GetClueCardFlags().data() == m_ClueCards.data())
        SetClueCardFlags({});
    if (InstalledSettings() == this)
        InstalledSettings() = nullptr;
}

const std::array<CAppSettings::QuestString, 17>& CAppSettings::QuestStrings()
{
    static const std::array<QuestString, 17> table = {{
        {"Compare OK", 35322, &CAppSettings::m_strCompareOK},
        {"Compare FALSE", 35323, &CAppSettings::m_strCompareFalse},
        {"Show Bad Word No", 35324, &CAppSettings::m_strShowBadWordNo},
        {"Quest known", 35325, &CAppSettings::m_strQuestKnown},
        {"Quest not known", 35326, &CAppSettings::m_strQuestNotKnown},
        {"Question", 35327, &CAppSettings::m_strQuestion},
        {"No more questions", 35328, &CAppSettings::m_strNoMoreQuestions},
        {"Showanswer", 35329, &CAppSettings::m_strShowAnswer},
        {"Stay in Box", 35330, &CAppSettings::m_strStayInBox},
        {"Box up", 35331, &CAppSettings::m_strBoxUp},
        {"First box", 35332, &CAppSettings::m_strFirstBox},
        {"Killed vok", 35333, &CAppSettings::m_strKilledVok},
        {"Timeout", 35334, &CAppSettings::m_strTimeout},
        {"FoundInBox", 35406, &CAppSettings::m_strFoundInBox},
        {"New put in box", 35407, &CAppSettings::m_strNewPutInBox},
        {"Stay in vok", 35408, &CAppSettings::m_strStayInVok},
        {"Known but shown", 35338, &CAppSettings::m_strKnownButShown},
    }};
    return table;
}

void CAppSettings::AddSettingsSection(std::function<void()> load, std::function<void()> save)
{
    m_OtherSections.emplace_back(std::move(load), std::move(save));
}

QString CAppSettings::InitSettingsFile()
{
    QString path;
    const QString folder = QDir(GetAppDataFolder()).filePath(QStringLiteral("Kadrix"));
    if (GetAppDataFolder().isEmpty() || !QDir().mkpath(folder)) {
        AfxMessageBoxText(LoadString(IDS_SETTINGS_FOLDER_FAILED) + QDir::toNativeSeparators(folder), MB_OK,
                          IDS_SETTINGS_FOLDER_FAILED);
        const QString shipped = FindInFolder(GetProgramDirectory(), QStringLiteral("KADRO.INI"));
        path = shipped.isEmpty() ? MakeProgramPath(QStringLiteral("KADRO.INI")) : shipped;
    } else {
        path = QDir(folder).filePath(QStringLiteral("kadro.ini"));
        if (!QFileInfo::exists(path)) {
            const QString shipped = FindInFolder(GetProgramDirectory(), QStringLiteral("KADRO.INI"));
            if (!shipped.isEmpty() && QFile::copy(shipped, path))
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    SetProfileName(path);
    return path;
}

void CAppSettings::LoadSettings()
{
    m_bLoaded = false;
    for (auto& section : m_OtherSections)
        if (section.first)
            section.first();

    const bool settingsFileExisted = QFileInfo::exists(GetProfileName());

    // 1. Working directory.
    const QString storedWorkingDirectory = GetProfileString(S::WorkingDirectory, QStringLiteral("WorkingDirectory"));
    SetWorkingDirectory(storedWorkingDirectory);

    // 2. Import/Export.
    m_nSeperatorStart = GetProfileInt(S::ImportExport, Key("Seperator Start"), 61);
    m_nSeperatorEnd = GetProfileInt(S::ImportExport, Key("Seperator End"), 124);
    m_nVoiceSeperatorStart = GetProfileInt(S::ImportExport, Key("Voice Seperator Start"), 123);
    m_nVoiceSeperatorEnd = GetProfileInt(S::ImportExport, Key("Voice Seperator End"), 125);
    m_strWhitespaces = GetProfileString(S::ImportExport, Key("Whitespaces")) + kBuiltInWhitespace;
    m_bPortFilenames = GetProfileInt(S::ImportExport, Key("Port Filenames"), 0);
    m_bCollectSeperators = GetProfileInt(S::ImportExport, Key("Collect Seperators"), 1);

    // 3. Question Behaviour.
    m_bAutoUp = GetProfileInt(S::QuestionBehaviour, Key("Auto up"), 1);
    m_bAutoDown = GetProfileInt(S::QuestionBehaviour, Key("Auto down"), 0);
    m_bAutoSolve = GetProfileInt(S::QuestionBehaviour, Key("Auto solve"), 1);
    m_bAutoDeleteDisp = GetProfileInt(S::QuestionBehaviour, Key("Auto Delete Disp"), 0);
    m_bPlaySound = GetProfileInt(S::QuestionBehaviour, Key("Play Sound"), 1);
    m_nDeleteDispAfter = GetProfileInt(S::QuestionBehaviour, Key("Delete Disp after"), 5);
    m_bKeepInLastBox = GetProfileInt(S::QuestionBehaviour, Key("Keep in last Box"), 1);
    m_bTimeLimited = GetProfileInt(S::QuestionBehaviour, Key("Time limited"), 0);
    m_nWrongAfter = GetProfileInt(S::QuestionBehaviour, Key("Wrong after"), 10);
    m_bNoComments = GetProfileInt(S::QuestionBehaviour, Key("No Comments"), 0);
    m_nAutoSolveTime = GetProfileInt(S::QuestionBehaviour, Key("Auto solve time"), 10);
    m_bWaveAutoPlay = GetProfileInt(S::QuestionBehaviour, Key("Wave auto play"), 1);
    m_bOleAutoPlay = GetProfileInt(S::QuestionBehaviour, Key("Ole auto play"), 0);
    m_bAutoShuffle = GetProfileInt(S::QuestionBehaviour, Key("Auto shuffle"), 0);
    m_bOnAnswerShownFirstBox = GetProfileInt(S::QuestionBehaviour, Key("On answer shown first box"), 1);

    // 4. Vokview.
    m_nCellHeight = GetProfileInt(S::Vokview, Key("Cellheight"), 190);
    m_nFadeout = GetProfileInt(S::Vokview, Key("Fadeout"), -1);

    // 5. Through Behaviour.
    m_nDispLeft = GetProfileInt(S::ThroughBehaviour, Key("DispLeft"), 2);
    m_nDispBoth = GetProfileInt(S::ThroughBehaviour, Key("DispBoth"), 2);
    m_nDispNothing = GetProfileInt(S::ThroughBehaviour, Key("DispNothing"), 2);
    m_nInitialWait = GetProfileInt(S::ThroughBehaviour, Key("InitialWait"), 5);
    m_bLoop = GetProfileInt(S::ThroughBehaviour, Key("Loop"), 0);

    // 6. Question Strings.
    for (const QuestString& q : QuestStrings())
        this->*q.member = GetProfileString(S::QuestionStrings, Key(q.key), LoadString(q.defaultId));

    // 7. Boxstuff.
    m_bAutoAdd = GetProfileInt(S::Boxstuff, Key("Auto Add"), 1);
    m_bBoxbar = GetProfileInt(S::Boxstuff, Key("Boxbar"), 1);
    m_strBoxname = GetProfileString(S::Boxstuff, Key("Boxname"));

    // 8. The working directory may have to move.
    CheckWorkingDirectory(storedWorkingDirectory, settingsFileExisted);

    // 9. Box ask modes, up to the first negative or missing one.
    m_BoxModes.clear();
    for (int n = 0; n < kMaxBoxModes; ++n) {
        const int mode = GetProfileInt(S::Boxstuff, QStringLiteral("BoxMode - %1").arg(n), -1);
        if (mode < 0)
            break;
        m_BoxModes.push_back(quint16(mode));
    }

    // 10. Pool count and recent projects.
    m_nFromArchiveCount = GetProfileInt(S::Boxstuff, Key("From archive count"), 10);
    m_MRUBoxes.clear();
    for (int n = 0; n < 4; ++n)
        m_MRUBoxes.append(GetProfileString(S::Boxstuff, QStringLiteral("MRUBox - %1").arg(n)));

    // 11. Background.
    m_bViewBackground = GetProfileInt(S::Background, Key("View it!"), 1);
    m_strBackgroundBitmap = GetProfileString(S::Background, Key("Bitmap"), MakeProgramPath(QStringLiteral("wolken4.bmp")));
    const int red = GetProfileInt(S::Background, Key("RGB Red"), 0);
    const int green = GetProfileInt(S::Background, Key("RGB Green"), 0);
    const int blue = GetProfileInt(S::Background, Key("RGB Blue"), 0);
    m_crBackground = RGB(red, green, blue);

    // 12. Keyboard bar, format bar, keyboard layouts, deck windows.
    m_bViewKeyBar = GetProfileInt(S::KeyBar, Key("View it!"), 1);
    m_bStoreWinPos = GetProfileInt(S::KeyBar, Key("StoreWinPos"), 0);
    m_nKeyBarLeft = GetProfileInt(S::KeyBar, Key("Left"), 0);
    m_nKeyBarTop = GetProfileInt(S::KeyBar, Key("Top"), 0);
    m_strKeyFilename1 = GetProfileString(S::KeyBar, Key("KeyFilename1"), LoadString(IDS_STANDARD_KEYFILE_FRONT));
    m_strKeyFilename2 = GetProfileString(S::KeyBar, Key("KeyFilename2"), LoadString(IDS_STANDARD_KEYFILE_BACK));
    m_bViewFormatBar = GetProfileInt(S::FormatBar, Key("View it!"), 1);
    m_strKeyboardLeft = GetProfileString(S::KeyboardLanguage, Key("Left"));
    m_strKeyboardRight = GetProfileString(S::KeyboardLanguage, Key("Right"));
    m_bOpenAsListView = GetProfileInt(S::File, Key("OpenAsListView"), 1);

    // 13. Default character formats.
    const auto readFormat = [](const char* key) {
        const auto bytes = GetProfileBinary(S::Extras, Key(key), CHARFORMAT::kSize);
        return bytes ? CHARFORMAT::FromBytes(*bytes) : DefaultCharFormat();
    };
    m_cfStdLeft = readFormat("StdCharFormatLeft");
    m_cfStdRight = readFormat("StdCharFormatRight");

    // 14. Help.
    m_bShowTipOfDay = GetProfileInt(S::Help, Key("ShowTipOfDay"), 1);
    m_nTipNo = GetProfileInt(S::Help, Key("TipNo"), 0);
    m_ClueCards.assign(kClueCards, 0);
    if (const auto bytes = GetProfileBinary(S::Help, Key("ClueCards"), kClueCards * 4))
        for (int i = 0; i < kClueCards; ++i)
            m_ClueCards[i] = qint32(qFromLittleEndian<quint32>(bytes->constData() + 4 * i));
    if (&GetAppSettings() == this)
        SetClueCardFlags(m_ClueCards);

    // 15. Printing.
    const int cardMargin = CentimetresToTwips(0.5);
    m_rcPageMargin = ReadRect(S::Vokview, Key("PageMargin"), RECT{720, 720, 720, 720});
    m_rcCardMargin = ReadRect(S::Vokview, Key("CardMargin"), RECT{cardMargin, cardMargin, cardMargin, cardMargin});
    m_nBorderType = GetProfileInt(S::Vokview, Key("BorderType"), 0);
    m_nTable = GetProfileInt(S::Vokview, Key("Table"), 0);
    m_nCardSizeCX = GetProfileInt(S::Vokview, Key("CardSizeCX"), CentimetresToTwips(8.45));
    m_nCardSizeCY = GetProfileInt(S::Vokview, Key("CardSizeCY"), CentimetresToTwips(5.4));
    m_nShowUnit = GetProfileInt(S::Vokview, Key("ShowUnit"), 0);

    // 16. Review schedule.
    m_bUseRepeat = GetProfileInt(S::Repeat, Key("UseRepeat"), 1);

    // 17. Main-window placement.
    std::optional<WINDOWPLACEMENT> stored;
    if (const auto bytes = GetProfileBinary(S::WindowPlacement, Key("Mainframe"), WINDOWPLACEMENT::kSize))
        stored = WINDOWPLACEMENT::FromBytes(*bytes);
    QSize screen;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->geometry().size();
    m_MainPlacement = CheckMainPlacement(stored, screen);

    // 18. Child-window placements, per kind up to the first missing one.
    for (int kind = 0; kind < kPlacementKinds; ++kind) {
        m_Placements[kind].clear();
        for (int n = 0;; ++n) {
            const auto bytes = GetProfileBinary(S::WindowPlacement, PlacementKey(kind, n), CChildPlacement::kSize);
            if (!bytes)
                break;
            m_Placements[kind].push_back(std::make_unique<CChildPlacement>(*CChildPlacement::FromBytes(*bytes)));
        }
    }

    // 19. Runs so far.
    m_nStartCounter = GetProfileInt(S::StartCounter, Key("StartCounter"), 0);

    // 20. The comment that compose windows insert.
    m_strCommentString = GetProfileString(S::QuestionBehaviour, Key("CommentString"), QStringLiteral(" "));
    m_crComment = ReadColor(S::QuestionBehaviour, Key("CommentColor"), RGB(192, 192, 192));
    m_crCommentText = ReadColor(S::QuestionBehaviour, Key("CommentTextColor"), RGB(128, 128, 128));

    // 21. Enter key.
    m_bUseEnter = GetProfileInt(S::Extras, Key("UseEnter"), 1) != 0;

    m_bLoaded = true;
}

bool CAppSettings::SaveSettings()
{
    if (!m_bLoaded)
        return false;
    CProfileBatch batch;
    for (auto& section : m_OtherSections)
        if (section.second)
            section.second();

    WriteProfileString(S::WorkingDirectory, QStringLiteral("WorkingDirectory"), GetWorkingDirectory());

    WriteProfileInt(S::ImportExport, Key("Seperator Start"), m_nSeperatorStart);
    WriteProfileInt(S::ImportExport, Key("Seperator End"), m_nSeperatorEnd);
    WriteProfileInt(S::ImportExport, Key("Voice Seperator Start"), m_nVoiceSeperatorStart);
    WriteProfileInt(S::ImportExport, Key("Voice Seperator End"), m_nVoiceSeperatorEnd);
    QString whitespaces = m_strWhitespaces;
    if (whitespaces.endsWith(kBuiltInWhitespace))
        whitespaces.chop(kBuiltInWhitespace.size());
    WriteProfileString(S::ImportExport, Key("Whitespaces"), whitespaces);
    WriteProfileInt(S::ImportExport, Key("Port Filenames"), m_bPortFilenames);
    WriteProfileInt(S::ImportExport, Key("Collect Seperators"), m_bCollectSeperators);

    WriteProfileInt(S::QuestionBehaviour, Key("Auto up"), m_bAutoUp);
    WriteProfileInt(S::QuestionBehaviour, Key("Auto down"), m_bAutoDown);
    WriteProfileInt(S::QuestionBehaviour, Key("Auto solve"), m_bAutoSolve);
    WriteProfileInt(S::QuestionBehaviour, Key("Auto Delete Disp"), m_bAutoDeleteDisp);
    WriteProfileInt(S::QuestionBehaviour, Key("Play Sound"), m_bPlaySound);
    WriteProfileInt(S::QuestionBehaviour, Key("Delete Disp after"), m_nDeleteDispAfter);
    WriteProfileInt(S::QuestionBehaviour, Key("Keep in last Box"), m_bKeepInLastBox);
    WriteProfileInt(S::QuestionBehaviour, Key("Time limited"), m_bTimeLimited);
    WriteProfileInt(S::QuestionBehaviour, Key("Wrong after"), m_nWrongAfter);
    WriteProfileInt(S::QuestionBehaviour, Key("No Comments"), m_bNoComments);
    WriteProfileInt(S::QuestionBehaviour, Key("Auto solve time"), m_nAutoSolveTime);
    WriteProfileInt(S::QuestionBehaviour, Key("Wave auto play"), m_bWaveAutoPlay);
    WriteProfileInt(S::QuestionBehaviour, Key("Ole auto play"), m_bOleAutoPlay);
    WriteProfileInt(S::QuestionBehaviour, Key("Auto shuffle"), m_bAutoShuffle);
    WriteProfileInt(S::QuestionBehaviour, Key("On answer shown first box"), m_bOnAnswerShownFirstBox);

    WriteProfileInt(S::Vokview, Key("Cellheight"), m_nCellHeight);
    WriteProfileInt(S::Vokview, Key("Fadeout"), m_nFadeout);

    WriteProfileInt(S::ThroughBehaviour, Key("DispLeft"), m_nDispLeft);
    WriteProfileInt(S::ThroughBehaviour, Key("DispBoth"), m_nDispBoth);
    WriteProfileInt(S::ThroughBehaviour, Key("DispNothing"), m_nDispNothing);
    WriteProfileInt(S::ThroughBehaviour, Key("InitialWait"), m_nInitialWait);
    WriteProfileInt(S::ThroughBehaviour, Key("Loop"), m_bLoop);

    for (const QuestString& q : QuestStrings())
        WriteProfileString(S::QuestionStrings, Key(q.key), this->*q.member);

    WriteProfileInt(S::Boxstuff, Key("Auto Add"), m_bAutoAdd);
    WriteProfileInt(S::Boxstuff, Key("Boxbar"), m_bBoxbar);
    WriteProfileString(S::Boxstuff, Key("Boxname"), m_strBoxname);
    for (size_t n = 0; n < m_BoxModes.size(); ++n)
        WriteProfileInt(S::Boxstuff, QStringLiteral("BoxMode - %1").arg(n), m_BoxModes[n]);
    WriteProfileInt(S::Boxstuff, Key("From archive count"), m_nFromArchiveCount);
    for (int n = 0; n < 4; ++n)
        WriteProfileString(S::Boxstuff, QStringLiteral("MRUBox - %1").arg(n), m_MRUBoxes.value(n));

    WriteProfileInt(S::Background, Key("View it!"), m_bViewBackground);
    WriteProfileString(S::Background, Key("Bitmap"), m_strBackgroundBitmap);
    WriteProfileInt(S::Background, Key("RGB Red"), GetRValue(m_crBackground));
    WriteProfileInt(S::Background, Key("RGB Green"), GetGValue(m_crBackground));
    WriteProfileInt(S::Background, Key("RGB Blue"), GetBValue(m_crBackground));

    WriteProfileInt(S::KeyBar, Key("View it!"), m_bViewKeyBar);
    WriteProfileInt(S::KeyBar, Key("StoreWinPos"), m_bStoreWinPos);
    WriteProfileInt(S::KeyBar, Key("Left"), m_nKeyBarLeft);
    WriteProfileInt(S::KeyBar, Key("Top"), m_nKeyBarTop);
    WriteProfileString(S::KeyBar, Key("KeyFilename1"), m_strKeyFilename1);
    WriteProfileString(S::KeyBar, Key("KeyFilename2"), m_strKeyFilename2);
    WriteProfileInt(S::FormatBar, Key("View it!"), m_bViewFormatBar);
    WriteProfileString(S::KeyboardLanguage, Key("Left"), m_strKeyboardLeft);
    WriteProfileString(S::KeyboardLanguage, Key("Right"), m_strKeyboardRight);
    WriteProfileInt(S::File, Key("OpenAsListView"), m_bOpenAsListView);

    WriteProfileBinary(S::Extras, Key("StdCharFormatLeft"), m_cfStdLeft.ToBytes());
    WriteProfileBinary(S::Extras, Key("StdCharFormatRight"), m_cfStdRight.ToBytes());

    WriteProfileInt(S::Help, Key("ShowTipOfDay"), m_bShowTipOfDay);
    WriteProfileInt(S::Help, Key("TipNo"), m_nTipNo);
    QByteArray clue;
    char le[4];
    for (int i = 0; i < kClueCards; ++i) {
        qToLittleEndian(quint32(i < int(m_ClueCards.size()) ? m_ClueCards[i] : 0), le);
        clue.append(le, 4);
    }
    WriteProfileBinary(S::Help, Key("ClueCards"), clue);

    WriteProfileBinary(S::Vokview, Key("PageMargin"), m_rcPageMargin.ToBytes());
    WriteProfileBinary(S::Vokview, Key("CardMargin"), m_rcCardMargin.ToBytes());
    WriteProfileInt(S::Vokview, Key("BorderType"), m_nBorderType);
    WriteProfileInt(S::Vokview, Key("Table"), m_nTable);
    WriteProfileInt(S::Vokview, Key("CardSizeCX"), m_nCardSizeCX);
    WriteProfileInt(S::Vokview, Key("CardSizeCY"), m_nCardSizeCY);
    WriteProfileInt(S::Vokview, Key("ShowUnit"), m_nShowUnit);

    WriteProfileInt(S::Repeat, Key("UseRepeat"), m_bUseRepeat);

    if (m_MainPlacement)
        WriteProfileBinary(S::WindowPlacement, Key("Mainframe"), m_MainPlacement->ToBytes());
    for (int kind = 0; kind < kPlacementKinds; ++kind)
        for (size_t n = 0; n < m_Placements[kind].size(); ++n)
            WriteProfileBinary(S::WindowPlacement, PlacementKey(kind, int(n)), m_Placements[kind][n]->ToBytes());

    ++m_nStartCounter;
    WriteProfileInt(S::StartCounter, Key("StartCounter"), m_nStartCounter);

    WriteProfileString(S::QuestionBehaviour, Key("CommentString"), m_strCommentString);
    WriteProfileBinary(S::QuestionBehaviour, Key("CommentColor"), ColorBytes(m_crComment));
    WriteProfileBinary(S::QuestionBehaviour, Key("CommentTextColor"), ColorBytes(m_crCommentText));

    WriteProfileInt(S::Extras, Key("UseEnter"), m_bUseEnter ? 1 : 0);
    return batch.Commit();
}

// ---- working directory -----------------------------------------------------------

bool CAppSettings::IsPathInFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return GetCommonFolder(folder, path) == folder;
}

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
        if (!noStoredFolder && inProgramFolder)
            AfxMessageBox(IDS_DOCUMENTS_MOVED, MB_OK, {QDir::toNativeSeparators(oldDir), QDir::toNativeSeparators(newDir)});
        if (!GetPersonalFolder().isEmpty())
            QDir().mkpath(newDir);
        if (GetPersonalFolder().isEmpty() || !QFileInfo(newDir).isDir()) {
            AfxMessageBox(IDS_WORKDIR_FAILED, MB_OK, {QDir::toNativeSeparators(newDir)});
            return;
        }
        if (noStoredFolder) {
            const QString samples = MakeProgramPath(kSampleFolder);
            if (QFileInfo(samples).isDir())
                CopyFolderTree(samples, newDir);
        } else {
            moved = CopyFolderTree(oldDir, newDir);
        }
        SetWorkingDirectory(newDir);
    }

    if (m_strBoxname.isEmpty()) {
        const QString sample = MakeWorkPath(LoadString(IDS_SAMPLE_PROJECT));
        if (!settingsFileExisted && QFileInfo(sample).isFile())
            m_strBoxname = sample;
    } else if (moved && IsPathInFolder(m_strBoxname, oldDir) && m_strBoxname.size() > oldDir.size()) {
        m_strBoxname = MakeWorkPath(m_strBoxname.mid(oldDir.size()));
    }
}

// ---- placements, box modes, intervals --------------------------------------------

WINDOWPLACEMENT CAppSettings::CheckMainPlacement(const std::optional<WINDOWPLACEMENT>& stored, const QSize& screen)
{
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
    if (IsHiddenOrMinimized(wp.showCmd))
        wp.showCmd = SW_SHOWNORMAL;
    if (wp.showCmd == SW_SHOWNORMAL) {
        const RECT& r = wp.rcNormalPosition;
        const bool empty = r.right <= r.left || r.bottom <= r.top;
        const bool beyond = screen.isValid() && (r.right > screen.width() || r.bottom > screen.height());
        const bool before = r.right <= 0 || r.bottom <= 0;
        if (empty || beyond || before)
            return made;
    }
    return wp;
}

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

bool CAppSettings::SetWindowPlacement(int kind, CChildPlacement* record, int n)
{
    if (kind < 0 || kind >= kPlacementKinds || !record)
        return false;
    auto& list = m_Placements[kind];
    const auto found = std::find_if(list.begin(), list.end(), [record](const auto& p) { return p.get() == record; });
    std::unique_ptr<CChildPlacement> owned;
    if (found != list.end()) {
        owned = std::move(*found);
        list.erase(found);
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

int CAppSettings::GetBoxMode(int n) const
{
    return n >= 0 && n < int(m_BoxModes.size()) ? m_BoxModes[n] : 0;
}

void CAppSettings::SetBoxMode(int n, int mode)
{
    if (n < 0 || n >= kMaxBoxModes)
        return;
    if (n >= int(m_BoxModes.size()))
        m_BoxModes.resize(n + 1, 0);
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
    if (n <= 12)
        return (1 << (n - 4)) * 604800;
    return 314496000;
}

// ---- the application's record ----------------------------------------------------

CAppSettings& GetAppSettings()
{
    if (CAppSettings* installed = InstalledSettings())
        return *installed;
    static CAppSettings processRecord;
    return processRecord;
}

void InstallAppSettings(CAppSettings* settings)
{
    InstalledSettings() = settings;
}
