#pragma once
// The program's option dialogs behind CAppDialogs: each entry runs the dialog
// of the part of the program it belongs to over the values it is given.
#include "shell/ui/appdialogs.h"

class CAppDialogsImpl : public CAppDialogs {
public:
    std::optional<NewProjectAnswer> RunNewProject(QWidget* parent) override;
    QString ChooseFolder(QWidget* parent, const QString& start) override;
    bool RunReviewOptions(QWidget* parent, ReviewOptionValues& values) override;
    bool RunSlideshowOptions(QWidget* parent, SlideshowOptionValues& values) override;
    // Works on the application's settings record, the one the review reads.
    bool RunFeedbackMessages(QWidget* parent) override;
    bool RunTiming(QWidget* parent, SessionLimitValues& values) override;
    // `reset` is set when the dialog ends with OK after its reset button.
    bool RunToday(QWidget* parent, const TodayTexts& texts, bool& reset) override;
    bool RunCompareOptions(QWidget* parent, CompareOptionValues& values) override;
    bool RunPortOptions(QWidget* parent, PortOptionValues& values) override;
    bool RunPrintSetup(QWidget* parent, QPrinter& printer) override;
};
