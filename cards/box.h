#pragma once
// The project: an ordered list of boxes (box 0 is the pool) with one review
// interval per box, and its file (".bsy").
//
// Project file, as written (all integers little-endian):
//   project path (string), version (16 bit, 24), box count n (16 bit),
//   n box paths (strings, the pool first), version again (16 bit),
//   n intervals (32-bit signed seconds).
// Older files: a first string that does not look like a full path marks the
// oldest format (no version word, box paths relative to the working directory,
// default intervals); versions below 16 name their boxes relative to the
// working directory; version 12 has no pool in its list and one interval less;
// versions below 12 store no intervals.
#include "platform/oblist.h"
#include "platform/object.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

class CArchive;
class CBoxDoc;
class CVersionArchive;
class VokVWord;

// How the box list of a project file reaches the boxes it names. The document
// pool serves the project; the interface keeps the file's reader and writer
// apart from it.
class ProjectBoxSource {
public:
    // A box named relative to the working directory (files before version 16).
    virtual CBoxDoc* OpenRelativeBox(const QString& name, bool maySearch) = 0;
    // A box by its path; `current` and `saved` are the present and the stored
    // location of the project file, for moving the path along with it.
    virtual CBoxDoc* OpenBox(const QString& path, const QString& current, const QString& saved, bool maySearch) = 0;
    virtual QString GetBoxPath(CBoxDoc* box) = 0;
    // Saves the box to its own path when it is modified; a box whose save fails
    // stays modified. Runs right after the box's path was written.
    virtual void SaveModifiedBox(CBoxDoc* box) = 0;

protected:
    ~ProjectBoxSource() = default;
};

// The pool's side of the project, the source every project uses outside tests.
ProjectBoxSource& PoolBoxSource();

// A list of box documents. The list never owns its boxes: they belong to the
// pool. Serves the project for its boxes and a deck for the boxes linking it.
class CBoxDocArray : public CObject {
    DECLARE_SERIAL(CBoxDocArray)
public:
    CBoxDocArray() = default;
    CBoxDocArray(const CBoxDocArray&) = delete;
    CBoxDocArray& operator=(const CBoxDocArray&) = delete;

    int GetSize() const { return int(m_boxes.size()); }
    bool IsEmpty() const { return m_boxes.isEmpty(); }
    // Null for an index outside the list.
    CBoxDoc* GetAt(int index) const { return index >= 0 && index < GetSize() ? m_boxes[index] : nullptr; }
    CBoxDoc* operator[](int index) const { return GetAt(index); }
    void Add(CBoxDoc* box) { m_boxes.append(box); }
    // An index outside 0..size appends.
    void InsertAt(int index, CBoxDoc* box);
    void RemoveAt(int index);
    // Removes every occurrence of the box; true when there was one.
    bool Remove(CBoxDoc* box);
    void RemoveAll() { m_boxes.clear(); }
    const QList<CBoxDoc*>& Boxes() const { return m_boxes; }

    // Appends the box unless the list holds it; true when it was appended.
    bool AddUnique(CBoxDoc* box);
    int IndexOf(const CBoxDoc* box) const;
    // Appends every element of `other`.
    void Append(const CBoxDocArray& other);

    // The box list of the project file (count and paths) through the pool.
    void Serialize(CArchive& ar) override;
    // The same through `source`. Reading opens every box named: by version
    // (the archive's), relative to the working directory or with relocation
    // from the saved to the current location below; a box named twice is
    // listed once. Writing saves each modified box after its path.
    void SerializeBoxes(CVersionArchive& ar, ProjectBoxSource& source);

    // Searches the boxes from `startIndex` on for an entry that links `card`:
    // the first box from `startPos` (null: its first entry), every later box
    // from its first entry. Gives the entry's position and sets `startIndex` to
    // its box; null when there is none.
    POSITION FindCard(const VokVWord* card, int& startIndex, POSITION startPos) const;

    // Whether every box of the list may be released, as one step of a release
    // decision (the pool's visited list holds what the decision looked at).
    bool AllReleasable();
    // Releases the boxes of the list that nothing needs any more.
    void ReleaseUnused();
    // Deletes every entry that links the same deck card as a later entry (in
    // the same box or a later one), asking about each pair until told not to.
    // Returns the number of entries deleted.
    int RemoveDuplicates();

    // Set by the project before its box list is read: where the project file
    // is now and where it was when it was written.
    QString m_strCurrentLocation;
    QString m_strSavedLocation;

private:
    QList<CBoxDoc*> m_boxes;
};

// A project.
class CBox : public CObject {
    DECLARE_SERIAL(CBox)
public:
    static constexpr int kVersion = 24;

    // A new project is empty and modified.
    CBox() = default;
    ~CBox() override = default;
    CBox(const CBox&) = delete;
    CBox& operator=(const CBox&) = delete;

    // Makes `path` the project's path and reads the project file from it. A
    // failure is reported (35232); the project keeps what was read so far and
    // is not marked modified by the attempt.
    void Open(const QString& path);
    // Whether the last Open could not read the whole file.
    bool ReadFailed() const { return m_bReadFailed; }
    // Writes the project file and saves the modified decks of the project.
    // False after a reported failure (35230 naming the failing file).
    bool Save();
    // Asks whether to save a modified project (35231). False: the caller must
    // not go on (Cancel, or a failed save).
    bool SaveModified();
    // The project's flag; when clear, it is set when any box of the project or
    // any deck belonging to it is modified.
    bool IsModified();
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Appends the box file at `path` (a file that does not exist yet gives an
    // empty, modified box). A box that is already in the project, compared
    // the way the pool compares paths, is refused: false.
    bool AddBox(const QString& path);
    // Takes the box with exactly this path out of the project, saving it
    // first when it is modified. False when that save failed (reported; the
    // box stays in the project).
    bool DetachBox(const QString& path);

    // The interval of box `index` in seconds, filled from the default table
    // when it is not known yet. 0 for an index that names no box.
    qint32 GetBoxInterval(int index);
    // Sets the interval; the box forgets its cached due count and the project
    // becomes modified. An index that names no box changes nothing.
    void SetBoxInterval(int index, qint32 seconds);
    // The due count of box `index` with its interval; 0 for no box.
    int GetDueCount(int index);

    int IndexOfBox(const CBoxDoc* box) const { return m_boxes.IndexOf(box); }
    // Moves the first `count` cards of the pool to box 1; what box 1 does not
    // take goes back to the top of the pool in its order. Nothing without a
    // box 1.
    void MovePoolToBox1(int count);

    // The box after `box`; null for the last box and for a box not in the project.
    CBoxDoc* GetNextBox(const CBoxDoc* box) const;
    int GetBoxCount() const { return m_boxes.GetSize(); }
    CBoxDoc* GetBox(int index) const { return m_boxes.GetAt(index); }
    CBoxDocArray& Boxes() { return m_boxes; }

    // Releases the project's boxes that nothing else needs. Called when the
    // project is closed, after it stopped being the current project.
    void ReleaseUnreferencedBoxes() { m_boxes.ReleaseUnused(); }

    void Serialize(CArchive& ar) override;
    // The project file through `source`.
    void SerializeProject(CVersionArchive& ar, ProjectBoxSource& source);

    const QString& GetPath() const { return m_strPath; }
    void SetPath(const QString& path) { m_strPath = path; }
    const QString& GetSavedPath() const { return m_strSavedPath; }

private:
    // The project file could not be read (a file or archive error): the user
    // is told; what was read stays, unmodified and never written unasked.
    void readFailed();
    // True when a pooled deck that belongs to the project is modified.
    bool AnyProjectDeckModified();
    void ReadProject(CVersionArchive& ar, ProjectBoxSource& source);
    void WriteProject(CVersionArchive& ar, ProjectBoxSource& source);
    void ExtendIntervals();

    QString m_strPath;
    QString m_strSavedPath;
    CBoxDocArray m_boxes;
    bool m_bModified = true;
    bool m_bReadFailed = false;
    std::vector<std::optional<qint32>> m_intervals;
};

// The oldest project format names its project without a full path: true when
// the stored project path looks like one (a drive colon, a "\\" network path
// or a leading "/").
bool IsFullProjectPath(const QString& path);
// The pool file of a version-12 project: the project path with its extension
// (a dot four characters from the end) replaced by ".bar".
QString Version12PoolPath(const QString& projectPath);
