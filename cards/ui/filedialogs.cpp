/*
 * Runs the application's Qt file dialogs from plain request records. Both functions turn the
 * request's bar-separated filter into Qt's form, run a modal dialog over the active window and
 * hand back the first file chosen. They differ in how they report: one returns an empty path on
 * cancel, the other a result code with the path in a separate argument.
 */
#include "cards/ui/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        if (text.isEmpty())
            break;
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        if (!text.contains(u'('))
            text += QStringLiteral(" (%1)").arg(patterns);
        filters << text;
    }
    return filters.join(QStringLiteral(";;"));
}

QString RunFileDialog(const FileRequest& request, bool save)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, QtFileFilter(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The name limit counts UTF-8 bytes: 128 two-byte letters make 256 and are refused.
SoundFileDialogResult RunSoundFileDialog(const SoundFileDialogRequest& r, QString& chosen)
{
    // A name no file can have is refused before anything is shown.
    if (r.proposedName.contains(QChar(0)) || QFileInfo(r.proposedName).fileName().toUtf8().size() > 255)
        return SoundFileDialogResult::Error;
    QFileDialog dialog(QApplication::activeWindow(), r.title, r.folder, QtFileFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(r.defaultExtension);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!r.promptOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.proposedName.isEmpty())
        dialog.selectFile(r.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return SoundFileDialogResult::Cancelled;
    chosen = dialog.selectedFiles().first();
    // `chosen` is already set here, so callers may use it only after Ok.
    if (r.pathMustExist && !QFileInfo(chosen).absoluteDir().exists())
        return SoundFileDialogResult::Cancelled;
    return SoundFileDialogResult::Ok;
}
