/*
 * Runs the stock dialogs modally, each living only for its call, and returns their answers by
 * value.
 */
#include "shell/ui/appdialogs.h"

#include "cards/ui/filedialogs.h"
#include "cards/ui/projectdialogs.h"
#include "shell/ui/aboutdlg.h"

#include <QFileDialog>

std::optional<QStringList> CAppDialogs::RunProjectStructure(QWidget* parent, const QStringList& boxes)
{
    CProjectStructureDialog dialog(parent);
    dialog.m_names = boxes;
    dialog.FillList();
    // Cancelling gives nullopt rather than an empty list, so the caller can tell it from a list
    // the user has emptied.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_names;
}

QStringList CAppDialogs::ChooseFiles(QWidget* parent, const FileRequest& request)
{
    return QFileDialog::getOpenFileNames(parent, request.title, request.folder, QtFileFilter(request.filter));
}

void CAppDialogs::RunAbout(QWidget* parent)
{
    CAboutDlg dialog(parent);
    dialog.exec();
}
