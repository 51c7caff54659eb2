#pragma once
// Ids of the compose window: the card-bar commands (shared by the bar's
// buttons, the panes' keys, the prompts and tooltips), the Compose menu's
// commands, the window's texts and templates.
#include <QtGlobal>

// Card-bar commands.
enum : unsigned {
    ID_CARD_NEXT = 1003,
    ID_CARD_PREV = 1004,
    ID_CARD_INSERT = 1005,
    ID_CARD_POS1 = 1006,
    ID_CARD_END = 1007,
    ID_CARD_REMOVE = 1008,
    ID_CARD_REC = 1012,
    ID_CARD_FILE = 1017,
    ID_CARD_PLAY = 1076,
    ID_CARD_STOP = 1078,
    ID_CARD_FILEDISCONNECT = 1080,
    ID_CARD_APPEND = 1214,
    IDS_APPEND_WITH_ENTER = 1215,
    IDC_SOUND_GROUP = 1154,
    IDD_COMPOSEBAR = 102,
    IDC_COMPOSEBAR = 102,
};

// Commands of the compose panes (the Compose menu and the context menu).
enum : unsigned {
    ID_COMPOSE_OR_TAG = 33013,
    ID_COMPOSE_ADD_TO_PROJECT = 32962,
    ID_COMPOSE_COMMENT = 33416,
    ID_COMPOSE_FONT_ALL = 33500,
    ID_DECK_PROPERTIES = 34400,
    ID_COMPOSE_LIST = 32775,
    ID_COMPOSE_PRINT_SETUP = 57606,
    ID_COMPOSE_PRINT = 57607,
    ID_COMPOSE_PRINT_PREVIEW = 57609,
    ID_COMPOSE_CUT = 57635,
    ID_COMPOSE_COPY = 57634,
    ID_COMPOSE_FONT = 57696,
    IDR_KADRO_POPUP = 238,
};

// The deletion warning.
enum : unsigned {
    IDD_DELETE_CARDS_WARNING = 253,
    IDI_DELETE_WARNING = 252,
    IDC_DO_NOT_SHOW_AGAIN = 1034,
    kDeleteWarningHelpId = 0x200FD,
};

// Texts.
enum : unsigned {
    IDS_NO_ACTIVE_PANE = 35281,
    IDS_OMIT_DUPLICATES = 35298,
    IDS_COMPOSE_TITLE = 35346,
    IDS_FONT_ALL_CARDS = 35368,
    IDS_SOUND_FRONT = 35422,
    IDS_SOUND_BACK = 35423,
    IDS_DECK_PROPERTIES = 35432,
    IDS_CARD_OF = 35436,
    IDS_CLUE_COMMENT = 35497,
    IDS_CLUE_OR_TAG = 35501,
};
