#pragma once
// The interactive message box: a QMessageBox over the active window with the
// buttons of the message's type. The application installs it at start.
void InstallInteractiveMessageBox();
