#pragma once
// Command, control, help and string ids of the virtual keyboard.

enum : unsigned {
    IDS_SHORTCUT_RESERVED = 35241,
    IDS_SHORTCUT_TAKEN = 35242,
    IDS_KEYSET_SAVE_FAILED = 35268,

    // The keyboard window and its frame.
    IDD_KEYBOARD = 255,              // the keyboard window's template
    IDS_KEYBOARD_TITLE = 35223,      // "Virtual keyboard"
    IDS_KEY_TOOLTIP = 35260,         // the tooltip of every key button
    IDS_KEYSET_FILTER = 35429,       // "Virtual keyboard (*.key)|*.key||"
    IDS_KEYSET_SAVE_TITLE = 35430,
    IDS_KEYSET_OPEN_TITLE = 35431,
    HID_KEYBOARD = 0x200FF,          // help id of the keyboard window
    IDC_FIRST_KEY = 34000,           // the button of key i has the id 34000 + i

    // The keyboard's context menu (its items' status prompts have the same ids).
    ID_KEY_EDIT = 32935,
    ID_KEY_INSERT = 32936,
    ID_KEY_DELETE = 32937,
    ID_KEYSET_LOAD = 33411,
    ID_KEYSET_SAVE_AS = 33420,
    ID_KEYBOARD_WIDTH = 2059,

    // The key-properties dialog.
    IDD_KEY_PROPERTIES = 2007,
    HID_KEY_PROPERTIES = 0x207D7,
    IDC_KEY_CHARS = 2010,
    IDC_KEY_CHARMAP = 1165,
    IDC_KEY_FONT_LABEL = 1116,
    IDC_KEY_FONT = 1110,
    IDC_KEY_NO_PASTE_FONT = 1117,
    IDC_KEY_NO_PASTE_SIZE = 1118,
    IDC_KEY_DIACRITICS = 1119,
    IDC_KEY_SHORTCUT = 2012,
    IDC_KEY_CAPTURE = 1034,
    IDC_KEY_RESET = 1111,
    IDS_SHORTCUT_UNSUPPORTED = 35224,
    IDS_SHORTCUT_NOT_COMBINATION = 35225,
    IDS_KEY_CTRL = 35226,
    IDS_KEY_ALTGR = 35278,
    IDS_NO_FONT_FORMAT = 35357,
    ID_CHARACTER_MAP = 33419,           // the main frame's command

    // The width dialog.
    IDD_KEYBOARD_WIDTH = 383,
    IDC_KEYS_PER_ROW = 1019,
    IDC_STORE_POSITIONS = 1034,
    IDS_ENTER_INTEGER_RANGE = 61716,    // "Please enter an integer between %1 and %2."

    // The deck sheet's keyboard pages.
    IDD_KEYBOARD_LAYOUT_PAGE = 258,
    HID_KEYBOARD_LAYOUT_PAGE = 0x20101, // as the page has always used (not 0x20000 + 258)
    IDC_FRONT_LAYOUT = 1107,
    IDC_BACK_LAYOUT = 1108,
    IDD_KEYS_PAGE = 30760,
    IDC_FRONT_KEYS = 1167,
    IDC_BACK_KEYS = 1163,
    IDC_FRONT_KEYS_BROWSE = 1166,
    IDC_BACK_KEYS_BROWSE = 2023,
    IDS_LAYOUT_UNKNOWN = 35227,
};
