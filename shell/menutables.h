#pragma once
// The main window's menu bar as data: one table of items per popup, in order,
// with each item's text, its shortcut text and its command id (0: separator).
// The icon records tie commands to the images of the menu image list.
#include <span>

struct MenuRow {
    const char* text; // null for a separator
    const char* shortcut; // null when the item shows none
    unsigned id;
};

struct MenuTable {
    const char* title;
    std::span<const MenuRow> rows;
};

// The ten popups of the menu bar, left to right.
std::span<const MenuTable> MainMenuTables();

// One accelerator of the main frame's key table.
struct AcceleratorRow {
    const char* keys; // in QKeySequence's portable form
    unsigned id;
};
std::span<const AcceleratorRow> MainAccelerators();

// A command's image in the menu image lists; tickedIndex -1: no image of its
// own for the ticked state. The first record (id -1) is the default image of
// ticked items.
struct MenuIconRecord {
    int id;
    int index;
    int tickedIndex;
};
std::span<const MenuIconRecord> MenuIconRecords();
// The image of a command in the menu list (-1: none); `ticked` asks for the
// image of the ticked state, falling back to the default record.
int MenuIconIndex(unsigned id, bool ticked);
