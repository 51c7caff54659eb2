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
};
