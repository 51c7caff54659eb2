#pragma once
// Ids of the review window: its commands (shared by the bar buttons, the keys of
// the response pane and the tooltips), the update hints of card moves, its
// timers and its texts.
#include <QtGlobal>

// Commands of the review window.
enum : unsigned {
    ID_QUEST_SKIP = 10,
    ID_QUEST_STOP_BACK = 1018,
    ID_QUEST_PLAY_FRONT = 1032,
    ID_QUEST_STOP_FRONT = 1033,
    ID_QUEST_EITHER = 1052,
    ID_QUEST_CHECK = 1065,
    ID_QUEST_PEEK = 1067,
    ID_QUEST_HINT = 1068,
    ID_QUEST_KNOW = 1069,
    ID_QUEST_GIVE_UP = 1071,
    ID_QUEST_PLAY_BACK = 1079,
    ID_QUEST_FRONTS = 1098,
    ID_QUEST_BACKS = 1099,
    ID_QUEST_CARD_STATS = 32790,
    // Commands the response pane hands on.
    ID_QUEST_LIST = 32775,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    // The review bar.
    IDD_QUESTBAR = 109,
    IDC_QUESTBAR = 103,
};

// Update hints of card moves, besides those of the card documents.
enum : quintptr {
    HINT_CARD_APPENDED = 5, // a card was appended at the end
    HINT_TOP_TAKEN = 6,     // the card at the top was taken out
    HINT_CARD_CHANGED = 8,  // a card changed: panes forget the card they show
};

// The review window's timers.
enum : int {
    kClearTimer = 1,
    kResponseTimer = 2,
    kSolutionTimer = 3,
    kClockTimer = 4,
};

// Texts.
enum : unsigned {
    IDS_CHECK_WITH_ENTER = 1059,
    IDS_START_HINT = 31217,
    IDS_CAPTION_BOX = 35219,
    IDS_CLEAR_TIMER_FAILED = 35274,
    IDS_RESPONSE_TIMER_FAILED = 35275,
    IDS_CAPTION_NO_BOX = 35335,
    IDS_CAPTION_REVIEWING = 35336,
    IDS_SOLVE_TIMER_FAILED = 35365,
    IDS_TODAY_STATUS = 35437,
};
