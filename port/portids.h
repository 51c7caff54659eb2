#pragma once
// Ids of the import/export engine and its options dialog.

enum : unsigned {
    IDS_IMPORT_OPEN_FAILED = 35270,  // "Error: %s could not be opened. ..."
    IDS_EXPORT_WRITE_FAILED = 35272, // "Error: %s  could not be opened for writing. ..."
    IDS_PORT_FILE_FILTER = 35316,    // the Import and Export dialogs' filter
    IDS_PARSE_UINT = 61719,          // an unsigned number field holds other text
    IDS_MAX_CARD_WIDTH = 35362,      // "The maximum card width that can be printed ..."
    IDS_MAX_CARD_HEIGHT = 35363,     // "The maximum card height that can be printed ..."
};

enum : unsigned {
    IDD_PRINT_FORMAT = 280,
    IDD_MARGINS = 281,
    IDD_UNIT = 282,
};

enum : unsigned {
    IDD_PORT_OPTIONS = 105,
    // Controls of the options dialog.
    IDC_PORT_FILENAMES = 1081,
    IDC_COLLECT_SEPERATORS = 1105,
    IDC_END_OF_FRONT_CHAR = 1207,
    IDC_END_OF_BACK_CHAR = 2036,
    IDC_START_TAG_CHAR = 2037,
    IDC_END_TAG_CHAR = 2039,
    IDC_END_OF_FRONT_CODE = 1019,
    IDC_END_OF_BACK_CODE = 1027,
    IDC_START_TAG_CODE = 1026,
    IDC_END_TAG_CODE = 1025,
};
