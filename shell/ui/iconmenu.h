#pragma once
// The main window's menu bar, built from the menu tables, with the command
// images of the menu image list on its items. A ticked item with an image of
// its own for the ticked state shows that image; the others keep the menu's
// check mark.
#include <QHash>
#include <QImage>
#include <QList>

class QAction;
class QMainWindow;
class QMenu;

class CIconMenu {
public:
    // Builds the menu bar of the tables into the window; every item sends its
    // command id, and each popup runs the enable rules before it shows.
    void LoadAndSetMenu(QMainWindow* frame);
    // Sets the images of a popup's items for their current state.
    void PreparePopup(QMenu* popup);
    // The popup with that title ("&File" ...), or null.
    QMenu* Popup(const QString& title) const;
    const QList<QMenu*>& Popups() const { return m_popups; }
    // The menu image of an index (the menu image list), drawn for the command.
    QImage Image(unsigned id, bool ticked) const;

private:
    QList<QMenu*> m_popups;
    // The image list: index -> command that draws it.
    QHash<int, unsigned> m_imageOwners;
};
