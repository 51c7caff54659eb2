#pragma once
// Ids of the list window: its commands, its messages and its texts.
#include <QtGlobal>

enum : unsigned {
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_LIST_CELL_SIZE = 32802,
    ID_LIST_HIDE_SIDE = 32803,
    ID_LIST_FIND = 32804,
    ID_LIST_SHOW_REVIEWS = 32921,
    ID_LIST_SHOW_MASTERY = 32923,
    ID_LIST_AUTO_SCROLL = 32926,
    ID_LIST_ADD_TO_PROJECT = 32962,
    ID_LIST_ANOTHER = 33415,
    ID_PRINT_FORMAT = 58119,
    ID_PRINT_MARGINS = 58120,
    ID_PRINT_UNIT = 58121,
};

// The dialogs' resource ids (their help ids are 0x20000 plus these).
enum : unsigned {
    IDD_SORT_ALPHA = 207,
    IDD_HIDE_SIDE = 214,
    IDD_SORT_REVIEWS = 243,
    IDD_SORT_MASTERY = 245,
    IDD_CELL_HEIGHT = 279,
};

enum : unsigned {
    IDS_LIST_CARD_OF = 35436,        // "Card %d of %d"
    IDS_LIST_OMIT_DUPLICATES = 35298, // "Omit duplicate cards?"
};
