#pragma once
// Helpers for the review dialog tests: acting on the modal dialog that a run
// function opens, and finding controls by id.
#include "review/ui/optionsheetsparts.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace reviewtest {

// Runs `act` on the modal dialog that opens next; a dialog that `act` leaves
// open is cancelled, so no test waits for a user.
inline void OnNextModal(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        act(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

template <class W = QWidget>
W* Ctl(const QWidget* parent, int id)
{
    return reviewui::Control<W>(parent, id);
}

} // namespace reviewtest
