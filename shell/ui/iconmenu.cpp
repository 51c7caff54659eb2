/*
 * Builds the menu bar from the static tables and keeps the icons in step with the ticks. Loading
 * first notes which command draws each image index, then creates the popups; each popup refreshes
 * its icons whenever it is about to show.
 */
#include "shell/ui/iconmenu.h"

#include "platform/ui/commandbars.h"
#include "shell/menutables.h"
#include "shell/ui/artwork.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

void CIconMenu::LoadAndSetMenu(QMainWindow* frame)
{
    // Several commands can share an image, and the first with a positive id draws it: ids 100 and
    // 101 both on index 5 give 5 -> 100.
    for (const MenuIconRecord& r : MenuIconRecords())
        if (r.id > 0 && !m_imageOwners.contains(r.index))
            m_imageOwners.insert(r.index, unsigned(r.id));
    QMenuBar* bar = new QMenuBar(frame);
    for (const MenuTable& table : MainMenuTables()) {
        QMenu* popup = bar->addMenu(QString::fromUtf8(table.title));
        popup->setObjectName(QString::fromUtf8(table.title).remove(u'&'));
        for (const MenuRow& row : table.rows) {
            if (!row.text) {
                popup->addSeparator();
                continue;
            }
            QAction* a = CCommandBars::AddCommand(popup, row.id, QString::fromUtf8(row.text));
            // Qt shows the text after a tab in the shortcut column; this registers no key.
            if (row.shortcut)
                a->setText(a->text() + u'\t' + QString::fromUtf8(row.shortcut));
        }
        CCommandBars::ConnectMenu(popup);
        // Qt runs slots in the order of connection, so whatever ConnectMenu hooked to this signal
        // has run before the ticks are read. The lambda holds this object, which must outlive the
        // popup.
        QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] { PreparePopup(popup); });
        m_popups.append(popup);
    }
    QMenuBar* old = frame->menuBar();
    frame->setMenuBar(bar);
    if (old && old != bar)
        old->deleteLater();
}

QMenu* CIconMenu::Popup(const QString& title) const
{
    // The match is exact, ampersand included: "File" does not find "&File".
    for (QMenu* m : m_popups)
        if (m->title() == title)
            return m;
    return nullptr;
}

QImage CIconMenu::Image(unsigned id, bool ticked) const
{
    const int index = MenuIconIndex(id, ticked);
    if (index < 0)
        return QImage();
    if (index == 0)
        return QImage(); // the default ticked image: the menu's own check mark
    return CommandImage(m_imageOwners.value(index, id));
}

void CIconMenu::PreparePopup(QMenu* popup)
{
    // The style draws a ticked item's image sunken in place of the check mark.
    for (QAction* a : popup->actions()) {
        if (a->isSeparator() || a->menu())
            continue;
        const unsigned id = a->data().toUInt();
        const bool ticked = a->isCheckable() && a->isChecked();
        const int index = MenuIconIndex(id, ticked);
        const int normal = MenuIconIndex(id, false);
        // A ticked item with index 12 shows 12; with index 0 or below it falls back to its normal
        // image, say 7. If neither is positive, the icon is cleared.
        const int shown = index > 0 ? index : normal;
        a->setIcon(shown > 0 ? CommandIcon(m_imageOwners.value(shown, id)) : QIcon());
    }
}
