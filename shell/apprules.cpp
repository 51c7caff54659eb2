/*
 * Decides things purely from the values passed in: the recent list, the session limits, the tips,
 * the figures of the today dialog and what a path is by its name. Nothing is kept between calls
 * and no file is touched; whether a path is already in use is asked of the caller's function. The
 * suffix test and the naming of new box files share one search for the start of the file name.
 */
#include "shell/apprules.h"

#include "shell/shellids.h"

#include <QFileInfo>

namespace {

constexpr int kRecentProjects = 4;
constexpr int kTips = 27;
constexpr unsigned kFirstTip = IDS_FIRST_TIP;

// The start of the file name within the path; both separators count.
qsizetype FileNameStart(const QString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash + 1;
}

QString Percent(int count, int questions)
{
    // Widened before the multiplication, so a large count cannot overflow int. The division
    // truncates: 2 of 3 gives 66% and 1 of 3 gives 33%. `questions` must not be 0; MakeTodayTexts
    // handles that case itself.
    return QString::number(qint64(count) * 100 / questions) + QLatin1Char('%');
}

} // namespace

void AddRecentProject(QStringList& recent, const QString& path)
{
    while (recent.size() < kRecentProjects)
        recent.append(QString());
    while (recent.size() > kRecentProjects)
        recent.removeLast();
    const qsizetype found = recent.indexOf(path);
    // Taking one entry out before the insertion keeps the length at four: a known path gives up
    // its old place, a new one pushes out index 3.
    recent.removeAt(found >= 0 ? found : kRecentProjects - 1);
    recent.prepend(path);
}

unsigned SessionLimitMessage(const SessionCounters& c, qint64 now)
{
    if (c.limitQuestions && c.questions >= c.limitQuestions)
        return IDS_LIMIT_QUESTIONS;
    // Failures are the questions not answered right: 10 asked and 7 right reach a limit of 3.
    if (c.limitFailures && qint64(c.questions) - c.right >= c.limitFailures)
        return IDS_LIMIT_FAILURES;
    if (c.limitMinutes && (now - c.start) / 60 >= c.limitMinutes)
        return IDS_LIMIT_TIME;
    return 0;
}

bool ShouldShowTip(int showTipOfDay, int startCounter)
{
    return showTipOfDay != 0 && startCounter >= 8;
}

unsigned TipStringId(int tipNo)
{
    return kFirstTip + unsigned(tipNo >= 0 && tipNo < kTips ? tipNo : 0);
}

int NextTipNo(int tipNo)
{
    return tipNo < kTips - 1 ? tipNo + 1 : 0;
}

TodayTexts MakeTodayTexts(int questions, int right, qint64 start, qint64 now)
{
    TodayTexts t;
    const int wrong = questions - right;
    t.questions = QString::number(questions);
    t.right = QString::number(right);
    t.wrong = QString::number(wrong);
    if (questions == 0) {
        t.rightShare = QStringLiteral("100%");
        t.wrongShare = QStringLiteral("0%");
    } else {
        t.rightShare = Percent(right, questions);
        t.wrongShare = Percent(wrong, questions);
    }
    // A clock set back gives 0 instead of a negative time. The hours wrap after a day, so 90000
    // seconds show as 01:00.
    const qint64 span = qMax<qint64>(0, now - start);
    const qint64 hours = (span / 3600) % 24;
    const qint64 minutes = (span / 60) % 60;
    t.elapsed = QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
    return t;
}

QString StripSurroundingQuotes(const QString& path)
{
    if (path.size() >= 2 && path.front() == QLatin1Char('"') && path.back() == QLatin1Char('"'))
        return path.mid(1, path.size() - 2);
    return path;
}

bool IsProjectFilePath(const QString& path)
{
    return path.endsWith(QLatin1String("bsy"), Qt::CaseInsensitive);
}

bool IsBoxFilePath(const QString& path)
{
    if (IsProjectFilePath(path))
        return false;
    const QString name = path.mid(FileNameStart(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot + 1 < name.size() && name.at(dot + 1).toLower() == QLatin1Char('b');
}

QStringList NewProjectBoxFiles(const QString& projectPath, int boxes)
{
    const qsizetype nameStart = FileNameStart(projectPath);
    const qsizetype dot = projectPath.lastIndexOf(QLatin1Char('.'));
    // A dot before the file name belongs to a folder, so "/a.b/cards" is its own stem.
    const QString stem = dot >= nameStart ? projectPath.left(dot) : projectPath;
    QStringList files{stem + QStringLiteral(".bar")};
    for (int i = 1; i <= boxes; ++i)
        files.append(stem + QStringLiteral(".b") + QString::number(i));
    return files;
}

bool HasRepeatedPath(const QStringList& paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i)
        for (qsizetype j = i + 1; j < paths.size(); ++j)
            if (paths[i] == paths[j])
                return true;
    return false;
}

QString FreeDocumentPath(const QString& base, const QString& ext, const std::function<bool(const QString&)>& taken)
{
    QString path = base + ext;
    // The bound ends the search even when `taken` accepts every name.
    for (int n = 2; taken(path) && n < 100000; ++n)
        path = base + QString::number(n) + ext;
    return path;
}
