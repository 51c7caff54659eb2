#pragma once
// The bytes of the window-layout file "WinLay.dat": the main window's placement,
// the current project and one entry per compose, list and review window. No
// version; 32-bit little-endian integers and the archive's string form.
//
//   main placement (44) | project flag (0/1) [| project path] |
//   { 1 | document path | document type (0 deck, else box) | window kind |
//     window part } ... | 0
//
// Window parts: compose (kind 0) placement and column 0's width and minimum
// width; list (1) placement; review (2) placement, row 0's height and minimum
// height, column 0's width and minimum width.
#include "platform/placement.h"

#include <QString>
#include <vector>

class CArchive;

inline const QString kLayoutFileName = QStringLiteral("WinLay.dat");

enum LayoutWindowKind : qint32 { LayoutCompose = 0, LayoutList = 1, LayoutReview = 2 };

struct LayoutEntry {
    QString path;
    qint32 docType = 0; // 0 deck, anything else a box
    qint32 kind = LayoutList;
    WINDOWPLACEMENT placement;
    // Compose: column 0's width and minimum width. Review: row 0's height and
    // minimum height, then column 0's width and minimum width.
    qint32 sizes[4] = {0, 0, 0, 0};

    bool IsBox() const { return docType != 0; }
    // The number of splitter values the kind stores.
    static int SizeCount(qint32 kind) { return kind == LayoutCompose ? 2 : kind == LayoutReview ? 4 : 0; }
};

struct LayoutFile {
    WINDOWPLACEMENT main;
    bool hasProject = false;
    QString project;
    std::vector<LayoutEntry> entries;
};

// Bounds of what a layout file may hold; beyond them the file counts as damaged.
constexpr int kMaxLayoutPath = 4096;
constexpr int kMaxLayoutEntries = 1000;
constexpr qint64 kMaxLayoutFileSize = 16 * 1024 * 1024;

void WriteLayout(CArchive& ar, const LayoutFile& layout);
// Reads a whole layout. A damaged file (it ends early, a flag or mark other
// than 0 and 1, an unknown window kind, a string or count beyond the bounds)
// throws a CArchiveException and gives nothing.
LayoutFile ReadLayout(CArchive& ar);
// Whether the entry may make a window: a box is never shown in a compose window.
bool IsUsableLayoutEntry(const LayoutEntry& entry);

// A child frame that has a part in the layout file (compose, list and review
// windows; a slideshow has none): it writes its kind, placement and splitter
// sizes into an entry and applies them from one.
class CLayoutChild {
public:
    virtual ~CLayoutChild() = default;
    virtual void StoreLayout(LayoutEntry& entry) = 0;
    virtual void ApplyLayout(const LayoutEntry& entry) = 0;
};
