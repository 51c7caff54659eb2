#pragma once
// The option-dialog runners: each copies its values of the settings record into
// its dialog, runs it and copies them back only after OK.
class CAppDialogs;
class CAppSettings;
class CChecker;
class CMainFrameLink;
class QWidget;

void RunPortOptionsDialog(CAppDialogs& dialogs, CAppSettings& settings, QWidget* parent);
// After OK every child window is repainted.
void RunReviewOptionsSheet(CAppDialogs& dialogs, CAppSettings& settings, CMainFrameLink* frame);
void RunSlideshowOptionsDialog(CAppDialogs& dialogs, CAppSettings& settings, QWidget* parent);
void RunFeedbackMessagesDialog(CAppDialogs& dialogs, QWidget* parent);
// After OK today's counters start again.
void RunTimingDialog(CAppDialogs& dialogs, CAppSettings& settings, QWidget* parent);
// Today's statistics; its reset check box starts today's counters again.
void RunTodayDialog(CAppDialogs& dialogs, CAppSettings& settings, QWidget* parent);
// Every checker value but the OR tag, and the comment settings.
void RunAnswerCheckOptions(CAppDialogs& dialogs, CAppSettings& settings, CChecker& checker, QWidget* parent);

void ClearSessionLimits(CAppSettings& settings);
