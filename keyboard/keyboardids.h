#pragma once
// String ids of the key sets.

enum : unsigned {
    IDS_SHORTCUT_RESERVED = 35241,
    IDS_SHORTCUT_TAKEN = 35242,
    IDS_KEYSET_SAVE_FAILED = 35268,
};
