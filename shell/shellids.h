#pragma once
// String ids of the shell's base: the settings record and the key-set cache.

enum : unsigned {
    IDS_LAYOUT_NOT_LOADED = 35227,
    IDS_SAMPLE_PROJECT = 35414,
    IDS_STANDARD_KEYFILE_FRONT = 35433, // "Standard.key", the front's key set
    IDS_STANDARD_KEYFILE_BACK = 35434,
    IDS_SETTINGS_FOLDER_FAILED = 35440,
    IDS_DOCUMENTS_MOVED = 35441,
    IDS_WORKDIR_FAILED = 35442,
    IDS_SETTINGS_UNREADABLE = 35444,
};
