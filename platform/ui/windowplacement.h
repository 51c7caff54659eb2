#pragma once
// Window placement records read from and applied to widgets.
#include "platform/placement.h"

class QSplitter;
class QWidget;

// The placement of a window: its state (normal, maximized, minimized) and the
// rectangle it has when it is neither maximized nor minimized. A top-level
// window gives its rectangle on the desktop, a child window the one in its parent.
WINDOWPLACEMENT ReadWindowPlacement(const QWidget& window);

// Gives a window the rectangle and state of a record (the caller shows it). A
// hidden or minimized record opens normal; a rectangle that is empty or lies
// outside every screen (for a child window: outside its parent) is moved and,
// when needed, shrunk to fit the primary screen (the parent).
void ApplyWindowPlacement(QWidget& window, const WINDOWPLACEMENT& placement);

// The first pane of a two-pane splitter made `size` pixels wide (tall, for a
// vertical splitter); the second takes the rest, at least 1 pixel.
void SetFirstPaneSize(QSplitter& splitter, int size);
