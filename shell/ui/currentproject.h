#pragma once
// The current project of the settings record: opening, making and closing it.
// The record's m_pCurrentProject and the pool's current project always name
// the same project.
#include <QString>

class CBox;
class CMainFrameLink;

// The main frame whose project bar follows the current project (null: none).
void SetProjectFrame(CMainFrameLink* frame);
CMainFrameLink* GetProjectFrame();

CBox* GetCurrentProject();

// Closes the current project; true when no project is open any more. With
// `ask` a changed project asks to be saved first (Cancel or a failed save: false,
// nothing closed). Without `keepName` "Boxname" is cleared.
bool CloseProject(bool keepName, bool ask);
// Closes the current project (asking) and opens the project file at `path`
// (made absolute); the path enters the recent projects even when its file
// could not be read.
void OpenProject(const QString& path);
// Closes the current project (asking) and makes a new, empty one current;
// false when the close was refused.
bool NewProject();
// Whether Save all and Load layout may write the project: not when its file
// could not be read and nothing in it changed since.
bool ProjectMayBeWritten(CBox* project);
