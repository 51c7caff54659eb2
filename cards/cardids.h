#pragma once
// Ids of the card model: the update hints its documents send their views, the
// card commands, and the string ids of its texts.
#include <QtGlobal>

// Update hints, sent with a document's view update.
enum : quintptr {
    HINT_STORE_EDITS = 0,     // repaint; panes store their edits first
    HINT_FONTS = 1,           // side fonts or formats changed
    HINT_CARDS = 2,           // cards added or removed
    HINT_SHOWCARD = 3,        // show a card: its index in the high word
    HINT_TITLE = 4,           // the title changed
    HINT_CARDCHANGED = 8,     // a card's text or sound changed
    HINT_PENDING_EDITS = 9,   // panes store pending edits into the cards
    HINT_CLAMP_INDEX = 10,    // a card was removed (the hint object), clamp the shown index
    HINT_SIDES_SWAPPED = 11,  // fronts and backs were exchanged
};

// The hint that shows card `index` (its low 16 bits in the high word), and the
// card index such a hint carries.
constexpr quintptr HintToShowCard(int index) { return (quintptr(index & 0xFFFF) << 16) | HINT_SHOWCARD; }
constexpr int CardOfShowHint(quintptr hint) { return int((hint >> 16) & 0xFFFF); }

// The card commands of decks and boxes.
enum : unsigned {
    ID_REVIEW_IN_BOX = 1002,
    ID_LIST_FOR_DOCUMENT = 32775,
    ID_COMPOSE_IN_DECK = 32778,
    ID_EXPORT = 32786,
    ID_SORT_ALPHA = 32791,
    ID_SHUFFLE = 32793,
    ID_SORT_REVIEWS = 32920,
    ID_STATS_REVIEWS = 32922,
    ID_SORT_MASTERY = 32924,
    ID_STATS_MASTERY = 32925,
    ID_RESET_STATISTICS = 32929,
    ID_FILTER_DECK = 33401,
    ID_SWAP_SIDES = 33417,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_SLIDESHOW = 58122,
};

// Texts of decks, boxes, the pool and projects.
enum : unsigned {
    IDS_DUPLICATE_DELETED = 35228,
    IDS_DUPLICATES_COUNT = 35229,
    IDS_PROJECT_NOT_SAVED = 35230,
    IDS_SAVE_PROJECT = 35231,
    IDS_PROJECT_NOT_LOADED = 35232,
    IDS_BOX_FILE_FILTER = 35233,
    IDS_SAVE_BOX = 35234,
    IDS_PASTE_LOST_CARD = 35235,
    IDS_TOO_MANY_FILES = 35236,
    IDS_DECK_MISSING = 35237,
    IDS_SEARCH_ABORTED = 35238,
    IDS_BOX_MISSING = 35239,
    IDS_CHOOSE_BOX = 35240,
    IDS_FEEDBACK_SOUND_FAILED = 35276,
    IDS_CARD_LIMIT = 35277,
    IDS_RESET_STATISTICS = 35280,
    IDS_KEEP_OLD_DECK_LINKED = 35299,
    IDS_WAVE_OPEN_FAILED = 35304,
    IDS_WAVE_PLAY_FAILED = 35305,
    IDS_WAVE_RECORD_FAILED = 35306,
    IDS_WAVE_STOP_FAILED = 35307,
    IDS_WAVE_SAVE_FAILED = 35308,
    IDS_OLD_DECK_FORMAT = 35309,
    IDS_DECK_FILTER = 35312,
    IDS_DECK_TITLE = 35313,
    IDS_BOX_FILTER = 35314,
    IDS_BOX_TITLE = 35315,
    IDS_NO_FIRST_BOX = 35364,
    IDS_WRITE_PROTECTED = 35410,
    IDS_OLD_FORMAT = 35411,
    IDS_NEWER_FORMAT = 35412,
    IDS_PROJECT_VERSION_12 = 35425,
    IDS_PROJECT_VERSION_45 = 35426,
    IDS_CLUE_COMPOSE_BOX = 35490,
    IDS_CLUE_LIST_WINDOW = 35492,
    IDS_CLUE_FILTER_DECK = 35498,
};
