/*
 * Turns a LayoutFile into a sequence of archive values and back. WriteLayout and ReadLayout must
 * go through the same fields in the same order, because nothing in the data names a field. Reading
 * checks flags, kinds and bounds on the way and throws at the first bad value, so the caller never
 * sees a half-filled layout.
 */
#include "shell/winlayoutfile.h"

#include "platform/archive.h"
#include "platform/exceptions.h"

namespace {

void WritePlacement(CArchive& ar, WINDOWPLACEMENT wp)
{
    // wp is a copy, so the caller's placement keeps its own length.
    wp.length = WINDOWPLACEMENT::kSize;
    const QByteArray bytes = wp.ToBytes();
    ar.Write(bytes.constData(), quint32(bytes.size()));
}

WINDOWPLACEMENT ReadPlacement(CArchive& ar)
{
    const QByteArray bytes = ar.ReadBytes(WINDOWPLACEMENT::kSize);
    return *WINDOWPLACEMENT::FromBytes(bytes);
}

qint32 ReadFlag(CArchive& ar)
{
    qint32 v = 0;
    ar >> v;
    if (v != 0 && v != 1)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    return v;
}

QString ReadPath(CArchive& ar)
{
    QString s;
    ar >> s;
    if (s.size() > kMaxLayoutPath)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    return s;
}

} // namespace

void WriteLayout(CArchive& ar, const LayoutFile& layout)
{
    WritePlacement(ar, layout.main);
    ar << qint32(layout.hasProject ? 1 : 0);
    if (layout.hasProject)
        ar << layout.project;
    for (const LayoutEntry& e : layout.entries) {
        ar << qint32(1) << e.path << qint32(e.IsBox() ? 1 : 0) << e.kind;
        WritePlacement(ar, e.placement);
        for (int i = 0; i < LayoutEntry::SizeCount(e.kind); ++i)
            ar << e.sizes[i];
    }
    // This closing mark stands in for a count: with no project and no windows the data is 44 + 4 +
    // 4 = 52 bytes.
    ar << qint32(0);
}

LayoutFile ReadLayout(CArchive& ar)
{
    LayoutFile layout;
    layout.main = ReadPlacement(ar);
    layout.hasProject = ReadFlag(ar) == 1;
    if (layout.hasProject)
        layout.project = ReadPath(ar);
    while (ReadFlag(ar) == 1) {
        // Tested after a further mark was read: 1000 entries and the closing 0 pass, a 1001st mark
        // throws.
        if (layout.entries.size() >= size_t(kMaxLayoutEntries))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        LayoutEntry e;
        e.path = ReadPath(ar);
        ar >> e.docType >> e.kind;
        // Must come before the sizes are read: SizeCount gives 0 for an unknown kind, and the
        // reader would lose its place.
        if (e.kind != LayoutCompose && e.kind != LayoutList && e.kind != LayoutReview)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        e.placement = ReadPlacement(ar);
        for (int i = 0; i < LayoutEntry::SizeCount(e.kind); ++i)
            ar >> e.sizes[i];
        layout.entries.push_back(e);
    }
    return layout;
}

// ReadLayout accepts entries that fail here; LoadLayout skips them one by one, so the others still
// get their windows.
bool IsUsableLayoutEntry(const LayoutEntry& entry)
{
    if (entry.path.isEmpty())
        return false;
    return !(entry.kind == LayoutCompose && entry.IsBox());
}
