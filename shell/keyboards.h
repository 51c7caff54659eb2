#pragma once
// Keyboard layouts per card side and the application's key-set cache.
//
// The settings record holds what these work on: the layout ids of the front and
// the back ("KeyboardLanguage" "Left" and "Right"), the layout that was active at
// start-up, the standard key-set files ("KeyBar" "KeyFilename1" and
// "KeyFilename2") and the one key-set cache of the program, which
// GetKeySetCache makes on first use. The functions without a record argument
// work on the application's record (GetAppSettings).
#include <QString>
#include <vector>

class CAppSettings;
class CKeyStorage;

// Key sets shared by path: each key-set file is loaded once during a run, and every
// caller that names the same path (compared exactly, letter case included) gets
// the same object. The cache owns every set it holds and deletes them, with their
// keys, when it is destroyed.
class CKeySetCache {
public:
    CKeySetCache();
    ~CKeySetCache();
    CKeySetCache(const CKeySetCache&) = delete;
    CKeySetCache& operator=(const CKeySetCache&) = delete;

    // The cached set of `path`, loaded from that file on first use.
    // With `passFailuresOn` a failed load is thrown on and nothing is cached.
    // Without it the loader reports the failure and the set, holding the keys read
    // before it, is the result; it is not cached under the path and has no path of
    // its own, so it is never saved over the damaged file. The cache keeps it
    // until it is destroyed; a later request for the path tries the file again.
    CKeyStorage* GetKeyboard(const QString& path, bool passFailuresOn);

    // The path under which the first set equal to `set` was cached (in the order
    // the sets entered the cache), or "".
    QString GetKeyboardPath(const CKeyStorage& set) const;

    // The standard set of a side (0 front, 1 back), never null: the file `fileName`
    // (taken from the program folder when it names no folder), else the program
    // folder's "Standard.key", else the built-in set, which is cached under the
    // path of "Standard.key". No message is shown on this path.
    CKeyStorage* GetStandardKeyboard(int side, const QString& fileName);

    // Enters a set under `path` and takes it over. When the path already holds
    // another set, that one stays; the new set is still kept (and deleted) by the
    // cache, but not under the path, and the result is false.
    bool Add(const QString& path, CKeyStorage* set);

    // The set cached under `path`, or null.
    CKeyStorage* Find(const QString& path) const;
    // Whether the cache owns this set (under a path or not).
    bool Owns(const CKeyStorage* set) const;
    qsizetype GetCount() const { return qsizetype(m_entries.size()); }

private:
    struct Entry {
        QString path;
        CKeyStorage* set;
    };
    std::vector<Entry> m_entries; // in the order they entered
    std::vector<CKeyStorage*> m_kept;
};

// A new key set of the 49 characters typed most often on foreign keyboards, one key
// each, without shortcuts or formats.
CKeyStorage* MakeBuiltInKeySet();

// Reads the active layout into `startLayout` ("" when it cannot be told) and
// checks that the layouts of both sides can be used. A layout the service cannot
// use is warned about once and kept; without a layout service nothing is said.
void InitKeyboardLayouts(const QString& front, const QString& back, QString& startLayout);

// Activates the layout of side 0 (front) or 1 (back), or with -1 the start layout
// when either side has a layout of its own. Gives the layout activated, or "".
QString ActivateKeyboardLayout(int side, const QString& front, const QString& back, const QString& startLayout);

// The settings record's key-set cache, made on first use; it lives as long as the record.
CKeySetCache& GetKeySetCache(CAppSettings& settings);
CKeySetCache& GetKeySetCache();

// The application's keyboard operations, on GetAppSettings(): the start layout and
// the check of both sides' layouts at start-up; switching to a side's layout (0
// front, 1 back, -1 back to the start layout); the cached key set of a path; the
// path of a cached set equal to a given one; a side's standard key set.
void InitKeyboardLayouts();
QString ActivateKeyboardLayout(int side);
CKeyStorage* GetKeyboard(const QString& path, bool passFailuresOn);
QString GetKeyboardPath(const CKeyStorage& set);
CKeyStorage* GetStandardKeyboard(int side);
