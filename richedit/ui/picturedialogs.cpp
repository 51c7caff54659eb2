/*
 * Shows the three modal dialogs over the active window and turns cancelling into a value the
 * callers can test: -1 for a choice or a scale, an empty path for a file.
 */
#include "richedit/ui/picturedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

int RunPasteSpecialDialog(const QStringList& choices)
{
    QStringList names;
    for (const QString& c : choices)
        names << c.section(u'\n', 0, 0);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), QStringLiteral("Paste special"),
                                                 QString(), names, 0, false, &ok);
    // Only the first line of a choice is shown, so the index is found by that name; of two equal
    // names the first would win.
    return ok ? int(names.indexOf(chosen)) : -1;
}

QString RunPictureFileDialog()
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
}

int RunPictureScaleDialog(int current)
{
    bool ok = false;
    const int v = QInputDialog::getInt(QApplication::activeWindow(), QStringLiteral("Object properties"),
                                       QStringLiteral("Scale (%):"), current, 10, 500, 1, &ok);
    return ok ? v : -1;
}
