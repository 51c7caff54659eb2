/*
 * Turns numbers, paths and flags passed in by the caller into periods, ids, names and positions,
 * and keeps no state of its own between calls. Three functions also write back through reference
 * parameters: the tips toggle, the quick-help restart and the shortcut sort. Some functions form
 * pairs that must change together: the timer plan and the lookup of a ticking box share one id
 * formula, and the due dot rests on the truncated due share. The texts shown for boxes and keys
 * come from string resources.
 */
#include "shell/framerules.h"

#include "shell/helpmap.h"

#include "platform/strings.h"
#include "shell/cluecards.h"
#include "shell/paths.h"
#include "shell/shellids.h"

#include <QDir>
#include <algorithm>

int ReviewTimerPeriodMs(qint32 intervalSeconds)
{
    // The whole-hour division makes 46800 seconds (13 hours) the first interval that gets the
    // fixed hour; 46799 still counts as 12.
    if (intervalSeconds / 3600 > 12)
        return 3600000;
    // A quarter of the interval, counted in whole minutes; under a minute the
    // shortest period of one second.
    const qint64 period = qint64(std::max<qint32>(intervalSeconds, 0) / 60) * 15000;
    // An interval of 90 seconds holds one whole minute and gives 15000 ms. Zero, negative and
    // sub-minute intervals all reach 0 here and are raised to 1000.
    return int(std::max<qint64>(period, 1000));
}

QList<ReviewTimerEntry> ReviewTimerPlan(const QList<qint32>& intervals)
{
    QList<ReviewTimerEntry> plan;
    // Four intervals give two timers, with ids 3 and 4. BoxOfReviewTimer subtracts the same 1, so
    // both must change together.
    for (int b = 2; b < intervals.size(); ++b)
        plan.append({b + 1, ReviewTimerPeriodMs(intervals[b])});
    return plan;
}

int BoxOfReviewTimer(int timerId, int boxCount)
{
    const int box = timerId - 1;
    return box >= 2 && box < boxCount ? box : -1;
}

QString ProjectTitleFromPath(const QString& path)
{
    // Either separator may come last. With neither present both searches give -1, and the whole
    // path becomes the title.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    QString title = path.mid(slash + 1);
    const qsizetype dot = title.lastIndexOf(u'.');
    // Only the last extension goes: "a.tar.bsy" becomes "a.tar".
    if (dot > 0)
        title.truncate(dot);
    return title;
}

QString FitProjectTitle(const QString& title, const std::function<bool(const QString&)>& fits)
{
    QString text = title;
    bool cut = false;
    // The uncut title is tried without dots, each shorter one with them, so the text tested is the
    // text returned. An empty remainder ends the loop without asking `fits`, so a bare "..." can
    // come back untested.
    while (!text.isEmpty() && !fits(cut ? text + QStringLiteral("...") : text)) {
        text.chop(1);
        cut = true;
    }
    return cut ? text + QStringLiteral("...") : text;
}

int BoxFillClass(int count)
{
    return std::clamp(count, 0, 4);
}

BoxFaceNames BoxFacesFor(int boxIndex, int count, bool pressedLook)
{
    if (boxIndex == 0)
        return pressedLook ? BoxFaceNames{QStringLiteral("BOXUA3"), QString()}
                           : BoxFaceNames{QStringLiteral("BOXUA"), QStringLiteral("BOXDA")};
    static const char* const suffix[] = {"0", "1", "2", "3", ""};
    // The clamp in BoxFillClass keeps the index within these five entries, even for a negative
    // count; a new fill class needs a new suffix as well.
    const QString s = QString::fromLatin1(suffix[BoxFillClass(count)]);
    return {QStringLiteral("BOXU") + s, QStringLiteral("BOXD") + s};
}

int DueSharePercent(int due, int count)
{
    // The product is formed in 64 bits so that large counts do not overflow, and the division
    // drops the fraction: 51 due of 200 give 25, which DueDotFor still maps to 345.
    return count > 0 ? int(qint64(due) * 100 / count) : 0;
}

unsigned DueDotFor(int due, int count)
{
    const int share = DueSharePercent(due, count);
    if (share <= 0)
        return 347;
    if (share <= 25)
        return 345;
    if (share <= 50)
        return 344;
    return 346;
}

bool ShowsDueOverlay(bool projectOpen, bool useRepeat, int boxIndex)
{
    return projectOpen && useRepeat && boxIndex >= 2;
}

QString BoxButtonTooltip(int boxIndex)
{
    if (boxIndex == 0)
        return LoadString(IDS_POOL);
    return QStringLiteral("%1 %2").arg(LoadString(IDS_BOX_WORD)).arg(boxIndex);
}

QString BoxButtonPrompt(unsigned id, int boxCount)
{
    // Raising a negative count to 0 first keeps the unsigned conversion from turning it into a
    // huge upper limit.
    if (id < ID_BOX_BUTTON_FIRST || id >= ID_BOX_BUTTON_FIRST + unsigned(std::max(boxCount, 0)))
        return QString();
    const unsigned box = id - ID_BOX_BUTTON_FIRST;
    if (box == 0)
        return LoadString(IDS_POOL_PROMPT);
    return FormatString(IDS_BOX_PROMPT, {QString::number(box)});
}

QString RecentProjectItemText(int k, const QString& path)
{
    const QString shown = path.size() <= 25 ? path : QStringLiteral("...") + path.right(25);
    // The path is inserted last, so a "%1" inside it is not mistaken for a placeholder.
    return QStringLiteral("&%1 %2").arg(k + 5).arg(shown);
}

bool IsQuickHelpNote(unsigned textId)
{
    return textId >= kFirstClueCard;
}

unsigned MorePageStringId(unsigned textId)
{
    // Tips and notes have separate offsets: tip 35461 leads to 35510, note 35490 to 35550.
    return IsQuickHelpNote(textId) ? textId + 60 : textId + 49;
}

bool IsWebAddress(const QString& page)
{
    return page.startsWith(QStringLiteral("http"));
}

QString LocalHelpPagePath(const QString& page)
{
    return MakeProgramPath(kHelpFolder + page);
}

void ToggleTipsOnStartup(int& showTipOfDay, int& startCounter)
{
    // The counter has to be read before it is set to 8. With a counter of 3 the first call gives 1
    // whatever was stored, and a second call flips that to 0.
    showTipOfDay = startCounter < 8 ? 1 : !showTipOfDay;
    startCounter = 8;
}

bool AllNotesPending(std::span<const qint32> flags)
{
    // An empty span counts as all pending.
    return std::all_of(flags.begin(), flags.end(), [](qint32 f) { return f == 0; });
}

void RestartQuickHelp(std::span<qint32> flags, int& startCounter, int& showTipOfDay, int& tipNo)
{
    // The test must run before the fill overwrites the flags. One shown note among pending ones
    // gives 0, so all become pending; calling again then gives 1 and marks all as shown.
    const qint32 value = AllNotesPending(flags) ? 1 : 0;
    std::fill(flags.begin(), flags.end(), value);
    startCounter = 0;
    showTipOfDay = 1;
    tipNo = 0;
}

QPoint KeyboardStartPosition(int left, int top, const QSize& screen)
{
    if (left == 0 || left >= screen.width())
        left = 2 * (screen.width() / 3);
    if (top == 0 || top >= screen.height())
        top = screen.height() / 3;
    return {left, top};
}

QString NewProjectPath(const QString& folder, const QString& name, const QString& workingDirectory)
{
    const QDir base(workingDirectory);
    // An absolute folder passes through absoluteFilePath unchanged; only a relative one is joined
    // to the working directory.
    const QString dir = folder.isEmpty() ? workingDirectory : base.absoluteFilePath(folder);
    QString file = name;
    if (!file.toUpper().contains(QStringLiteral(".BSY")))
        file += QStringLiteral(".bsy");
    return QDir::cleanPath(QDir(dir).filePath(file));
}

QList<std::pair<QString, QString>> ParseShortcutRows(const QString& text)
{
    QList<std::pair<QString, QString>> rows;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype bar = text.indexOf(u'|', pos);
        if (bar < 0)
            break;
        // Only a bar directly before a newline ends the description, so it may contain single bars
        // itself. In "Open|Ctrl+O|\n" the bar is at 4 and the end at 11, and the next row starts
        // at 13. An incomplete last row is dropped.
        const qsizetype end = text.indexOf(QStringLiteral("|\n"), bar + 1);
        if (end < 0)
            break;
        rows.append({text.mid(pos, bar - pos), text.mid(bar + 1, end - bar - 1)});
        pos = end + 2;
    }
    return rows;
}

QString VirtualKeyShortcutName(int modifierCode, int virtualKey)
{
    QString name;
    if (modifierCode == 1)
        name = LoadString(IDS_MOD_CTRL) + QStringLiteral(" + ");
    else if (modifierCode == 2)
        name = LoadString(IDS_MOD_SHIFT) + QStringLiteral(" + ");
    else if (modifierCode == 3)
        name = LoadString(IDS_MOD_CTRL_SHIFT) + QStringLiteral(" + ");
    // Codes 112 to 127 become F1 to F16, and letters and digits have their character code as key
    // code. A key outside these ranges adds nothing, leaving just the modifier prefix.
    if (virtualKey >= 112 && virtualKey <= 127)
        name += QStringLiteral("F%1").arg(virtualKey - 111);
    else if ((virtualKey >= 65 && virtualKey <= 90) || (virtualKey >= 48 && virtualKey <= 57))
        name += QChar(virtualKey);
    else if (virtualKey >= 96 && virtualKey <= 105)
        name += LoadString(IDS_NUMERIC_KEYPAD) + QString::number(virtualKey - 96);
    return name;
}

bool ShortcutSortRestores(int column, int& last)
{
    if (column == last) {
        // Forgetting the column makes a third click on it sort again.
        last = -1;
        return true;
    }
    last = column;
    return false;
}

bool EndReportClosesCardSound(unsigned deviceId, int flag, unsigned openDeviceId)
{
    // Comparing ids ignores a late report from a device that has since been replaced by another.
    return openDeviceId != 0 && deviceId == openDeviceId && flag != 2 && flag != 4;
}

LockKeyStates LockKeysFromNativeModifiers(const QString& platformName, quint32 nativeModifiers)
{
    if (platformName != QLatin1String("xcb"))
        return {};
    return {true, (nativeModifiers & 0x02) != 0, (nativeModifiers & 0x10) != 0};
}
