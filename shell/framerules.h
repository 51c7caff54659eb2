#pragma once
// The decisions of the main frame, the project bar and the small shell
// dialogs, kept free of windows so they can be tested as tables.
#include <QList>
#include <QPoint>
#include <QSize>
#include "shell/apprules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <utility>

// ---- per-box timers
// The period of the due-count timer of a box with this interval (seconds):
// one hour from 13 hours on, otherwise 15 s for every whole minute of the
// interval (a quarter of it), and never less than one second.
int ReviewTimerPeriodMs(qint32 intervalSeconds);

struct ReviewTimerEntry {
    int id = 0;       // box index + 1
    int periodMs = 0;
};
// The timers of a project whose boxes have these intervals (index = box
// index, the pool first): one for each box from 2 up; none for two boxes or fewer.
QList<ReviewTimerEntry> ReviewTimerPlan(const QList<qint32>& intervals);
// The box a timer tick refreshes; -1 when the id names no box from 2 to
// boxCount - 1 (a tick that outlived its project).
int BoxOfReviewTimer(int timerId, int boxCount);

// ---- card sounds
// Whether an end report of the wave device closes the card-sound device: it
// names the device open now (never none) and was neither superseded (2) nor
// aborted (4).
bool EndReportClosesCardSound(unsigned deviceId, int flag, unsigned openDeviceId);

// ---- status panes
// The lock keys as a key event's native modifier mask shows them. Only the X11
// platform ("xcb") gives its state mask there: Lock (0x02) is Caps Lock and
// Mod2 (0x10) Num Lock, as X servers map them; elsewhere nothing is known.
struct LockKeyStates {
    bool known = false;
    bool caps = false;
    bool num = false;
};
LockKeyStates LockKeysFromNativeModifiers(const QString& platformName, quint32 nativeModifiers);

// ---- project bar
// The bar's title for a project file: the file name without its extension
// (a leading dot is kept as part of the name).
QString ProjectTitleFromPath(const QString& path);
// Cuts the title from the end until `fits` accepts it (with "..." once
// cutting began) or nothing is left; "..." is appended when something was cut.
QString FitProjectTitle(const QString& title, const std::function<bool(const QString&)>& fits);

struct BoxFaceNames {
    QString normal;
    QString selected; // empty: no selected face
};
// The face bitmaps of a box button holding `count` cards. The pool (index 0)
// has its own faces and a pressed look while the pool-to-box-1 dialog is open.
BoxFaceNames BoxFacesFor(int boxIndex, int count, bool pressedLook);
// The fill state class of a count: 0, 1, 2, 3, or 4 for four and more.
int BoxFillClass(int count);
// The due share in percent (0 for an empty box) and the due dot of it:
// 347 none, 345 up to 25 %, 344 up to 50 %, 346 above.
int DueSharePercent(int due, int count);
unsigned DueDotFor(int due, int count);
// Whether a box button shows its due dot and count.
bool ShowsDueOverlay(bool projectOpen, bool useRepeat, int boxIndex);
// "Pool" or "Box n".
QString BoxButtonTooltip(int boxIndex);
// The status prompt of a project-bar button id (1100 + index); empty for an
// id that is no button of a project with that many boxes.
QString BoxButtonPrompt(unsigned id, int boxCount);

// ---- menus
// The File menu's text of recent project k (0 to 3): "&5 path" and on, a path
// longer than 25 characters shown as "..." and its last 25.
QString RecentProjectItemText(int k, const QString& path);

// ---- tips and quick help
constexpr int kTipCount = 27;
// The "More..." page of a tip (35461 to 35487) or a quick-help note (35490 on).
unsigned MorePageStringId(unsigned textId);
bool IsQuickHelpNote(unsigned textId);
// Whether a page is a web address (handed to the browser unchanged).
bool IsWebAddress(const QString& page);
// The file of a local help page in the program folder.
QString LocalHelpPagePath(const QString& page);
// "Tips are displayed on startup": before the ninth start it switches the
// tips on, from then on it flips them; the start counter becomes 8.
void ToggleTipsOnStartup(int& showTipOfDay, int& startCounter);
// "Restart Quick Help": all pending notes are switched off, otherwise every
// note is made pending again; the tips start over.
void RestartQuickHelp(std::span<qint32> flags, int& startCounter, int& showTipOfDay, int& tipNo);
bool AllNotesPending(std::span<const qint32> flags);

// ---- keyboard window
// The main keyboard's position: a stored 0 or an off-screen value moves it
// to two thirds of the width and a third of the height.
QPoint KeyboardStartPosition(int left, int top, const QSize& screen);

// ---- new project
// The project file of the new-project dialog: `folder` (empty: the working
// directory; relative: taken against it) joined with `name`, with ".bsy"
// appended unless the file name holds ".bsy" in any letter case.
QString NewProjectPath(const QString& folder, const QString& name, const QString& workingDirectory);

// ---- shortcuts
// The rows "name|description|\n" of a shortcut text, in order.
QList<std::pair<QString, QString>> ParseShortcutRows(const QString& text);
// The shortcut name of a virtual key: modifier prefix and key name.
QString VirtualKeyShortcutName(int modifierCode, int virtualKey);
// The sort of a shortcut list: a click on the column last sorted restores the
// insertion order (-1), any other sorts by it. `last` is updated.
bool ShortcutSortRestores(int column, int& last);
