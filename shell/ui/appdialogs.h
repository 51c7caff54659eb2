#pragma once
// The dialogs the application's commands run. Each dialog is built by the part
// of the program it belongs to; until one is there its entry answers as if the
// user had cancelled. The application holds one set; tests script their own.
#include "platform/charformat.h"
#include "platform/windowservices.h"
#include "review/checker.h"
#include "shell/apprules.h"

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// The new-project dialog's answer.
struct NewProjectAnswer {
    QString path;      // the full path of the project file
    int boxes = 0;     // boxes besides the pool
    QString deckPath;  // a deck to add, or ""
    bool overwrite = false;
};

// The values of the import/export options dialog.
struct PortOptionValues {
    int seperatorStart = 0, seperatorEnd = 0, voiceSeperatorStart = 0, voiceSeperatorEnd = 0;
    int portFilenames = 0, collectSeperators = 0;
};

// The fifteen values of the review options sheet, from "Auto up" to "On answer
// shown first box"; commentsShown is the opposite of "No Comments".
struct ReviewOptionValues {
    int autoUp = 0, autoDown = 0, autoSolve = 0, autoDeleteDisp = 0, playSound = 0, deleteDispAfter = 0;
    int keepInLastBox = 0, timeLimited = 0, wrongAfter = 0, commentsShown = 0, autoSolveTime = 0;
    int waveAutoPlay = 0, oleAutoPlay = 0, autoShuffle = 0, onAnswerShownFirstBox = 0;
};

struct SlideshowOptionValues {
    int waveAutoPlay = 0, oleAutoPlay = 0, dispLeft = 0, dispBoth = 0, dispNothing = 0, initialWait = 0, loop = 0;
};

struct SessionLimitValues {
    int questions = 0, failures = 0, minutes = 0;
};

// The answer-check sheet works on a copy of the checker and the comment settings.
struct CompareOptionValues {
    CChecker checker;
    COLORREF commentColor = 0;
    COLORREF commentTextColor = 0;
    QString commentString;
};

class CAppDialogs {
public:
    virtual ~CAppDialogs() = default;

    // Each gives true for OK (the values then hold the dialog's answer).
    virtual std::optional<NewProjectAnswer> RunNewProject(QWidget* parent) { return std::nullopt; }
    // The folder dialog from `start`; the chosen folder, "" when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& start) { return {}; }
    // The project's box files in order (the pool first); the edited list on OK.
    virtual std::optional<QStringList> RunProjectStructure(QWidget* parent, const QStringList& boxes);
    // Several files of an open-file dialog; empty when cancelled.
    virtual QStringList ChooseFiles(QWidget* parent, const FileRequest& request);

    virtual bool RunPortOptions(QWidget* parent, PortOptionValues& values) { return false; }
    virtual bool RunReviewOptions(QWidget* parent, ReviewOptionValues& values) { return false; }
    virtual bool RunSlideshowOptions(QWidget* parent, SlideshowOptionValues& values) { return false; }
    virtual bool RunFeedbackMessages(QWidget* parent) { return false; }
    virtual bool RunTiming(QWidget* parent, SessionLimitValues& values) { return false; }
    // The today dialog; `reset` is its check box.
    virtual bool RunToday(QWidget* parent, const TodayTexts& texts, bool& reset) { return false; }
    virtual bool RunCompareOptions(QWidget* parent, CompareOptionValues& values) { return false; }
    // The printer setup (paper and orientation) of the program's printer.
    virtual bool RunPrintSetup(QWidget* parent, QPrinter& printer) { return false; }
    virtual void RunAbout(QWidget* parent);
};
