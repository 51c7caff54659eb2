#pragma once
// Command and control ids of the rich-text panes and the format bar.

enum : unsigned {
    // Edit commands of every pane.
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_PASTE_SPECIAL = 57639,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_FORMAT_FONT = 57696,
    ID_OLE_INSERT_NEW = 57856,
    ID_OLE_EDIT_LINKS = 57857,
    ID_OLE_EDIT_PROPERTIES = 57860,
    ID_OLE_VERB_FIRST = 57872,

    // Format-bar pane commands.
    ID_CHAR_BOLD = 33406,
    ID_CHAR_ITALIC = 33407,
    ID_CHAR_UNDERLINE = 33408,
    ID_CHAR_COLOR = 33409,
    ID_VIEW_VKEYBOARD = 32940,
    ID_COLOR_FIRST = 31200, // 17 colours, 31200 to 31216
    ID_COLOR_AUTOMATIC = 31216,
    ID_INDICATOR_OVR = 59140,

    // The format bar and its boxes.
    IDC_FORMATBAR = 33103,
    IDC_FONTSIZE = 2045,
    IDC_FONTNAME = 2046,
};

// Format-bar notifications.
enum : int {
    FN_SETFORMAT = 0x1000,
    FN_GETFORMAT = 0x1001,
    NM_RETURN = -4,
};

// Messages of the panes.
enum : unsigned {
    IDS_FORMATBAR_TITLE = 35354,
    IDS_INVALID_NUMBER = 35352,
    IDS_INVALID_FONTSIZE = 35353,
    IDS_CLUE_PASTE = 35493,
    IDS_CLUE_INSERT_OBJECT = 35494,
    IDS_FAILED_TO_CREATE = 61839,
    IDS_PASTE_RTF = 61590,
    IDS_PASTE_TEXT = 61591,
    IDS_PASTE_PICTURE = 61592,
};
