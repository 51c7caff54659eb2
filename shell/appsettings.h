#pragma once
// The settings-and-state record of the program: every value of the settings file
// "kadro.ini" (except the checker's own section and the framework's sections) and
// the state that belongs to the application as a whole. The file is read once at
// start-up (LoadSettings) and written once at exit (SaveSettings).
#include "platform/charformat.h"
#include "platform/placement.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CBox;
class CKeySetCache;

// The kinds of child window whose placements the record stores.
enum PlacementKind { PlacementReview = 0, PlacementList = 1, PlacementCompose = 2, PlacementSlideshow = 3 };
constexpr int kPlacementKinds = 4;

// A stored child-window placement: the window placement and two values that the
// window kind uses for its splitter sizes (52 bytes in the file).
struct CChildPlacement {
    static constexpr int kSize = 52;
    WINDOWPLACEMENT wp;
    qint32 split[2] = {0, 0};

    QByteArray ToBytes() const;
    // Nothing when the bytes are not exactly 52.
    static std::optional<CChildPlacement> FromBytes(const QByteArray& bytes);
};

// The settings file's sections that the record reads and writes.
namespace SettingsSection {
inline const QString WorkingDirectory = QStringLiteral("WorkingDirectory");
inline const QString ImportExport = QStringLiteral("Import/Export");
inline const QString QuestionBehaviour = QStringLiteral("Question Behaviour");
inline const QString Vokview = QStringLiteral("Vokview");
inline const QString ThroughBehaviour = QStringLiteral("Through Behaviour");
inline const QString QuestionStrings = QStringLiteral("Question Strings");
inline const QString Boxstuff = QStringLiteral("Boxstuff");
inline const QString Background = QStringLiteral("Background");
inline const QString KeyBar = QStringLiteral("KeyBar");
inline const QString FormatBar = QStringLiteral("FormatBar");
inline const QString KeyboardLanguage = QStringLiteral("KeyboardLanguage");
inline const QString File = QStringLiteral("File");
inline const QString Extras = QStringLiteral("Extras");
inline const QString Help = QStringLiteral("Help");
inline const QString Repeat = QStringLiteral("Repeat");
inline const QString WindowPlacement = QStringLiteral("WindowPlacement");
inline const QString StartCounter = QStringLiteral("StartCounter");
} // namespace SettingsSection

class CAppSettings {
public:
    CAppSettings();
    ~CAppSettings();
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    // Decides where the settings file lives and makes it the profile of the
    // program: "kadro.ini" in the folder "Kadrix" of the user's configuration
    // folder, first copied from "KADRO.INI" of the program folder when it does not
    // exist yet. When that folder cannot be created the user is told (35440) and
    // "KADRO.INI" of the program folder is used. Returns the file's path.
    static QString InitSettingsFile();

    // Reads the record from the profile; runs CheckWorkingDirectory on the way.
    // A settings file that exists but cannot be read completely gives the
    // defaults, and the user is told (35444) that it stays unchanged.
    void LoadSettings();
    // Writes the record to the profile. Does nothing (and returns false) unless
    // LoadSettings ran to its end, so a start that failed half-way never writes
    // defaults over the user's settings. False also when the file could not be
    // written, or could not be read (then it is never written over; the user is
    // told once).
    bool SaveSettings();
    bool IsLoaded() const { return m_bLoaded; }

    // Other sections of the settings file that are read and written together with
    // the record (the answer checker's options): `load` runs at the start of
    // LoadSettings, `save` at the start of SaveSettings, both in the order added.
    void AddSettingsSection(std::function<void()> load, std::function<void()> save);

    // The n-th stored placement of a kind (n from 0), or none.
    CChildPlacement* GetWindowPlacement(int kind, int n) const;
    // Makes `record` entry n of its kind: a record already in the list moves
    // there (to the end when the list without it has no entry n); a new record is
    // appended and then belongs to the settings record. A kind outside 0 to 3
    // stores nothing and returns false; the record stays the caller's.
    bool SetWindowPlacement(int kind, CChildPlacement* record, int n);
    // Entry n of a kind, made when there is none, filled in by `fill` and kept
    // there: what a closing window stores of itself.
    void StoreWindowPlacement(int kind, int n, const std::function<void(CChildPlacement&)>& fill);
    int GetWindowPlacementCount(int kind) const;

    // Today's counters from now on: no questions, no right answers, the
    // session starting now.
    void RestartToday();

    // The ask mode of box n; 0 beyond the stored values.
    int GetBoxMode(int n) const;
    // Stores the ask mode of box n, growing the list with zeros.
    void SetBoxMode(int n, int mode);
    int GetBoxModeCount() const { return int(m_BoxModes.size()); }

    // The review interval in seconds that a new box n gets.
    static int GetDefaultInterval(int n);

    // The main-window placement to use for a stored record (or none) on a screen
    // of the given size: a missing record, or a normal one whose rectangle is empty,
    // reaches beyond the screen or lies wholly above or left of it, gives the
    // maximized default; a hidden or minimized one opens normal.
    static WINDOWPLACEMENT CheckMainPlacement(const std::optional<WINDOWPLACEMENT>& stored, const QSize& screen);

    // True when `path` is `folder` itself or lies inside it. Both separators
    // count, and the folder must end at a separator of the path ("/opt/kadrix2" is
    // not inside "/opt/kadrix"). Letter case counts, unless either path was made on
    // Windows (a drive letter or a backslash): those match without regard to case.
    static bool IsPathInFolder(const QString& path, const QString& folder);

    // ---- stored values ---------------------------------------------------------
    // Import/Export
    int m_nSeperatorStart = 61;
    int m_nSeperatorEnd = 124;
    int m_nVoiceSeperatorStart = 123;
    int m_nVoiceSeperatorEnd = 125;
    QString m_strWhitespaces; // the stored text followed by "\n\r\t "
    int m_bPortFilenames = 0;
    int m_bCollectSeperators = 1;

    // Question Behaviour
    int m_bAutoUp = 1;
    int m_bAutoDown = 0;
    int m_bAutoSolve = 1;
    int m_bAutoDeleteDisp = 0;
    int m_bPlaySound = 1;
    int m_nDeleteDispAfter = 5;
    int m_bKeepInLastBox = 1;
    int m_bTimeLimited = 0;
    int m_nWrongAfter = 10;
    int m_bNoComments = 0;
    int m_nAutoSolveTime = 10;
    int m_bWaveAutoPlay = 1;
    int m_bOleAutoPlay = 0;
    int m_bAutoShuffle = 0;
    int m_bOnAnswerShownFirstBox = 1;
    QString m_strCommentString = QStringLiteral(" ");
    COLORREF m_crComment = RGB(192, 192, 192);
    COLORREF m_crCommentText = RGB(128, 128, 128);

    // Vokview
    int m_nCellHeight = 190;
    int m_nFadeout = -1;
    RECT m_rcPageMargin;
    RECT m_rcCardMargin;
    int m_nBorderType = 0;
    int m_nTable = 0;
    int m_nCardSizeCX = 0;
    int m_nCardSizeCY = 0;
    int m_nShowUnit = 0;

    // Through Behaviour
    int m_nDispLeft = 2;
    int m_nDispBoth = 2;
    int m_nDispNothing = 2;
    int m_nInitialWait = 5;
    int m_bLoop = 0;

    // Question Strings: the feedback texts of the review.
    QString m_strCompareOK;
    QString m_strCompareFalse;
    QString m_strShowBadWordNo;
    QString m_strQuestKnown;
    QString m_strQuestNotKnown;
    QString m_strQuestion;
    QString m_strNoMoreQuestions;
    QString m_strShowAnswer;
    QString m_strStayInBox;
    QString m_strBoxUp;
    QString m_strFirstBox;
    QString m_strKilledVok;
    QString m_strTimeout;
    QString m_strFoundInBox;
    QString m_strNewPutInBox;
    QString m_strStayInVok;
    QString m_strKnownButShown;

    // One feedback text: its key, the string id of its default and its member.
    struct QuestString {
        const char* key;
        unsigned defaultId;
        QString CAppSettings::*member;
    };
    // The feedback texts in the order the settings file holds them (taken from
    // the table of settings).
    static const std::array<QuestString, 17>& QuestStrings();

    // Boxstuff
    int m_bAutoAdd = 1;
    int m_bBoxbar = 1;
    QString m_strBoxname;
    int m_nFromArchiveCount = 10;
    QStringList m_MRUBoxes; // exactly four after loading, most recent first

    // Background
    int m_bViewBackground = 1;
    QString m_strBackgroundBitmap;
    COLORREF m_crBackground = 0;

    // KeyBar, FormatBar, KeyboardLanguage, File
    int m_bViewKeyBar = 1;
    int m_bStoreWinPos = 0;
    int m_nKeyBarLeft = 0;
    int m_nKeyBarTop = 0;
    QString m_strKeyFilename1;
    QString m_strKeyFilename2;
    int m_bViewFormatBar = 1;
    QString m_strKeyboardLeft;  // layout of the front, eight hex digits or empty
    QString m_strKeyboardRight; // layout of the back
    int m_bOpenAsListView = 1;

    // Extras
    CHARFORMAT m_cfStdLeft;
    CHARFORMAT m_cfStdRight;
    bool m_bUseEnter = true;

    // Help
    int m_bShowTipOfDay = 1;
    int m_nTipNo = 0;
    // The quick-help flags, one per note (non-zero once shown); empty until loaded.
    // The application's record hands them to the quick-help notes when it loads.
    std::vector<qint32> m_ClueCards;
    static constexpr int kClueCards = 14;

    // Repeat
    int m_bUseRepeat = 1;

    // WindowPlacement: the main window's record, present after loading.
    std::optional<WINDOWPLACEMENT> m_MainPlacement;

    // StartCounter: completed runs; raised by one at every save.
    int m_nStartCounter = 0;

    // ---- state that is not stored ----------------------------------------------
    // The current project; opened and closed by the project operations.
    CBox* m_pCurrentProject = nullptr;
    // Today's counters and the session limits (0 = no limit).
    int m_nTodayQuestions = 0;
    int m_nTodayRight = 0;
    qint64 m_tSessionStart = 0;
    int m_nLimitQuestions = 0;
    int m_nLimitFailures = 0;
    int m_nLimitMinutes = 0;
    // The schedule reminder is shown while this is set.
    int m_bScheduleReminder = 1;
    // The keyboard layout that was active at start-up; empty when unknown.
    QString m_strStartLayout;
    // The key-set cache of the program (shell/keyboards.h); the record owns it and
    // the key sets in it. It is made by the keyboard functions on first use, where
    // its type is known.
    std::shared_ptr<CKeySetCache> m_KeySetCache;

private:
    // One key of the settings file (or a group of numbered keys) and how the
    // record reads and writes it; Settings() lists them in file order.
    struct Setting;
    // The state of one run of loading or saving.
    struct Exchange;
    static const std::vector<Setting>& Settings();
    void ExchangePlain(const Setting& s, const Exchange& ex);

    // The settings with code of their own, each for loading and for saving.
    void ExchangeWorkingDirectory(const Setting& s, Exchange& ex);
    void ExchangeWhitespaces(const Setting& s, Exchange& ex);
    void ExchangeCheckWorkingDirectory(const Setting& s, Exchange& ex);
    void ExchangeBoxModes(const Setting& s, Exchange& ex);
    void ExchangeRecentProjects(const Setting& s, Exchange& ex);
    void ExchangeBackgroundPart(const Setting& s, Exchange& ex);
    void ExchangeClueCards(const Setting& s, Exchange& ex);
    void ExchangeMainPlacement(const Setting& s, Exchange& ex);
    void ExchangeChildPlacements(const Setting& s, Exchange& ex);
    void ExchangeStartCounter(const Setting& s, Exchange& ex);

    void CheckWorkingDirectory(const QString& storedWorkingDirectory, bool settingsFileExisted);
    // Tells the user once that the settings file could not be read.
    void ReportUnreadableFile();

    std::vector<quint16> m_BoxModes;
    std::array<std::vector<std::unique_ptr<CChildPlacement>>, kPlacementKinds> m_Placements;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> m_OtherSections;
    bool m_bLoaded = false;
    bool m_bUnreadableReported = false;
};

// The application's settings record. The application object installs its own
// record at its start; until then (and in tests) a record of this process serves.
CAppSettings& GetAppSettings();
void InstallAppSettings(CAppSettings* settings);

