#pragma once
// The dialogs of Paste special, Insert object and Object properties, as the
// application's window services show them.
#include <QString>
#include <QStringList>

// Gets the choices ("name\ndescription"); gives the index chosen or -1.
int RunPasteSpecialDialog(const QStringList& choices);
// Gives the path of the picture file to insert, or "" to cancel.
QString RunPictureFileDialog();
// Gets the current scale in percent; gives the new one (10 to 500) or -1 to cancel.
int RunPictureScaleDialog(int current);
