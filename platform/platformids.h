#pragma once
// String ids of the platform layer's own texts.

enum : unsigned {
    IDS_COMMAND_FAILED = 61700,   // a command failed with an unexpected error
    IDS_ASK_TO_SAVE = 61701,      // "Save changes to %1?"
    IDS_FAILED_TO_OPEN = 61702,   // "Cannot open the document %1."
    IDS_FAILED_TO_SAVE = 61703,   // "Cannot save the document %1."
    IDS_UNTITLED = 61704,         // "Untitled"
    IDS_ENTER_INTEGER = 61712,    // a number field holds no whole number
};

// Commands the platform layer handles itself.
enum : unsigned {
    ID_FILE_CLOSE = 57602, // File Close: the active document with all its windows
};
