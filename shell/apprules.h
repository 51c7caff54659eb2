#pragma once
// Rules of the application object that decide something without a window:
// recent projects, the session limits, the tip of the day, the today texts, how
// a path is recognised as a project or a box, and the names of new files.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// Puts `path` at the head of the four recent projects. An entry equal to it
// (letter case counts) moves there; otherwise the last entry goes. The list is
// made exactly four long first.
void AddRecentProject(QStringList& recent, const QString& path);

// The counters of the running session and its limits (0 = no limit).
struct SessionCounters {
    int questions = 0;
    int right = 0;
    qint64 start = 0; // seconds since 1970
    int limitQuestions = 0;
    int limitFailures = 0;
    int limitMinutes = 0;
};
// The message a limit raises now (35292 questions, 35293 failures, 35294 time),
// 0 when none is reached. Only the first reached limit in that order counts.
unsigned SessionLimitMessage(const SessionCounters& c, qint64 now);

// Whether the tip of the day follows the splash at this start.
bool ShouldShowTip(int showTipOfDay, int startCounter);
// The string of tip "TipNo": 35461 + tipNo; a number outside 0 to 26 shows the first tip.
unsigned TipStringId(int tipNo);
// "TipNo" after a tip was shown: the next one, 0 after 26 (and after anything
// above it); a value below 0 counts up by one.
int NextTipNo(int tipNo);

// The texts of the today dialog.
struct TodayTexts {
    QString questions, right, wrong, rightShare, wrongShare, elapsed;
};
TodayTexts MakeTodayTexts(int questions, int right, qint64 start, qint64 now);

// The path without one pair of surrounding double quotes.
QString StripSurroundingQuotes(const QString& path);
// A project file: its name ends in "bsy", in any letter case.
bool IsProjectFilePath(const QString& path);
// A box file: the suffix of its file name (never a dot in a folder name)
// begins with the letter B in either case (".bar", ".b1", ...); a project
// file is none.
bool IsBoxFilePath(const QString& path);

// The pool and box files of a new project with `boxes` boxes: the project path
// without the extension of its file name, followed by ".bar", ".b1" ... ".bn".
QStringList NewProjectBoxFiles(const QString& projectPath, int boxes);
// True when two of the paths are equal (letter case counts).
bool HasRepeatedPath(const QStringList& paths);

// The first of "<base><ext>", "<base>2<ext>", "<base>3<ext>" ... that `taken`
// refuses; `base` is a full path without extension, `ext` has its dot.
QString FreeDocumentPath(const QString& base, const QString& ext, const std::function<bool(const QString&)>& taken);
