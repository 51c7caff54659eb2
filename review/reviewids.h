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

// The review dialogs' texts (res/strings/sessions.txt). Texts with an id of their
// own elsewhere are used by that id; the captions and labels of the dialogs take
// ids from 47100 on.
enum : unsigned {
    // Sheet captions and the markup preview.
    IDS_ANSWER_CHECK_OPTIONS = 2055,
    IDS_PREVIEW_SOLUTION = 2056,
    IDS_PREVIEW_ANSWER = 2057,
    IDS_REVIEW_OPTIONS = 2058,
    IDS_STYLE_NAMES = 35396,
    IDS_PREVIEW_COMMENT = 35427,
    // Feedback messages: the column titles and the seventeen descriptions.
    IDS_COLUMN_PROMPT = 35377,
    IDS_COLUMN_DESCRIPTION = 35378,
    IDS_FEEDBACK_DESCRIPTION_FIRST = 35379, // to 35395, in row order
    IDS_SCHEDULE_AGAIN = 35417,

    // Buttons.
    IDS_BUTTON_OK = 47100,
    IDS_BUTTON_CANCEL,
    IDS_BUTTON_HELP,
    IDS_BUTTON_OK_LOWER, // "Ok"

    // Page "General".
    IDS_PAGE_GENERAL = 47110,
    IDS_NOT_CASE_SENSITIVE,
    IDS_EXACT_MATCH,
    IDS_IGNORE_WORD_ORDER,
    IDS_IGNORE_CHARACTERS,
    IDS_FRONTS,
    IDS_BACKS,

    // Page "Comments".
    IDS_PAGE_COMMENTS = 47120,
    IDS_COMMENT_DELIMITERS,
    IDS_COMMENT_START,
    IDS_COMMENT_END,
    IDS_COMPOSE_MODE,
    IDS_INSERT_THIS,
    IDS_COLOR1,
    IDS_COLOR2,

    // Page "Markup".
    IDS_PAGE_MARKUP = 47130,
    IDS_MARK_RESPONSE,
    IDS_MARK_SOLUTION,
    IDS_MISSPELLED_WORDS,
    IDS_WORD_COLOR,
    IDS_MISTAKE_LOCATION,
    IDS_SPAN_COLOR,

    // Page "Answer checks".
    IDS_PAGE_ANSWER_CHECKS = 47140,
    IDS_AUTO_UP,
    IDS_SHOWN_FIRST_BOX,
    IDS_AUTO_DOWN,
    IDS_TIMEOUT_AFTER,
    IDS_SECONDS,

    // Page "Automation".
    IDS_PAGE_AUTOMATION = 47150,
    IDS_AUTO_SHUFFLE,
    IDS_AUTO_SOLVE,
    IDS_KEEP_IN_LAST_BOX,
    IDS_COMMENTS_AUTOMATIC,
    IDS_AUTO_DELETE_DISP,

    // Page "Multimedia".
    IDS_PAGE_MULTIMEDIA = 47160,
    IDS_WAVE_AUTO_PLAY,
    IDS_OLE_AUTO_PLAY,
    IDS_PLAY_SOUND,

    // Feedback messages and timing.
    IDS_FEEDBACK_MESSAGES = 47170,
    IDS_TIMING = 47171,
    IDS_MAX_CARDS_PREFIX,
    IDS_MAX_CARDS,
    IDS_MAX_MISSED_PREFIX,
    IDS_MAX_MISSED,
    IDS_MAX_MINUTES_PREFIX,
    IDS_MAX_MINUTES,

    // Statistics.
    IDS_TODAY = 47180,
    IDS_CURRENT_CARD,
    IDS_MASTERY,
    IDS_NUMBER_OF_REVIEWS,
    IDS_RESET_TIME,
    IDS_TIME_ELAPSED,
    IDS_RIGHT_ANSWERS,
    IDS_FAILED_ANSWERS,
    IDS_CARDS_REVIEWED,
    IDS_REVIEWS_OF_CARD,
    IDS_MISSED_ANSWERS,
    IDS_HIGHEST_BOX,
    IDS_TOTAL,
    IDS_MASTERY_GROUP_FIRST = 47200, // four labels
    IDS_REVIEW_GROUP_FIRST = 47204,  // four labels

    // Review schedule.
    IDS_REVIEW_SCHEDULE = 47210,
    IDS_DO_NOT_SCHEDULE,
    IDS_ROW_LABEL,
    IDS_UNIT_DAYS,
    IDS_UNIT_WEEKS,
    IDS_UNIT_MINUTES,
    IDS_BAD_INTERVAL,
    IDS_NO_CARDS_DUE,
    IDS_NO_CARDS_DUE_TEXT,
    IDS_WORKLOAD_COMPLETED,
    IDS_WORKLOAD_COMPLETED_TEXT,
    IDS_SCHEDULE_ACTIVE,
    IDS_SCHEDULE_ACTIVE_TEXT,
    IDS_SCHEDULE_ACTIVE_TEXT2,
    IDS_DO_NOT_SHOW_AGAIN,
};

// The slideshow window: its timers, bar, dialogs and texts (res/strings/slideshow.txt).
enum : int {
    kThroughQuestionTimer = 1,
    kThroughAnswerTimer = 2,
    kThroughPauseTimer = 3,
    kThroughClockTimer = 4,
    kThroughWaitTimer = 5,
};
enum : unsigned {
    ID_THROUGH_GO = 2030,
    ID_THROUGH_HALT = 2032,
    ID_THROUGH_FRONTS = 1132,
    ID_THROUGH_BACKS = 1133,
    ID_THROUGH_EITHER = 1134,
    IDD_THROUGHBAR = 30751,
    IDD_THROUGH_OPTIONS = 301,
    IDD_THROUGH_START = 302,
    IDC_THROUGH_LIST = 2033,

    IDS_SLIDESHOW_IN = 47600,
    IDS_DELAYED_START = 47601,
    IDS_SLIDE_PAUSE = 47602,
    IDS_SLIDESHOW_STOPPED = 47603,
    IDS_SLIDESHOW_END = 47604,
    IDS_SLIDE_CARD_OF = 47605,
    IDS_ACTIVE_CHILD_WINDOW = 47606,
    IDS_START_SLIDESHOW = 47607,
    IDS_STOP_SLIDESHOW = 47608,
    IDS_SLIDESHOW_OPTIONS = 47609,
    IDS_DISPLAY_QUESTION = 47610,
    IDS_DISPLAY_BOTH = 47611,
    IDS_DISPLAY_PAUSE = 47612,
    IDS_DELAY_START = 47613,
    IDS_SLIDE_WAVE_AUTO_PLAY = 47614,
    IDS_SLIDE_OLE_AUTO_PLAY = 47615,
    IDS_SLIDE_LOOP = 47616,
    IDS_ASK_FRONTS = 47617,
    IDS_ASK_BACKS = 47618,
    IDS_FLIP_FLOP = 47619,
    IDS_START_CHOOSE = 47620,
};
