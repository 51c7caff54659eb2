#pragma once
// The program's pictures: the box faces and due dots of the project bar, the
// command images of the toolbar and the menus, and the backgrounds of the
// splash and the tip window. A bitmap file of that name in the program's
// "bitmaps" folder wins; otherwise the picture is drawn here.
#include <QIcon>
#include <QImage>
#include <QString>

// A named picture ("BOXU2", "347", "328" ...), magenta made the face colour.
QImage ShellBitmap(const QString& name);
// The image of a command for toolbars and menus (16 x 16); a null icon for
// a command without one. `disabled` gives the grey form.
QImage CommandImage(unsigned id, bool disabled = false);
QIcon CommandIcon(unsigned id);
