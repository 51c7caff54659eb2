#pragma once
// Key sets of the virtual keyboard. A key inserts a fixed text into the pane being
// typed in; it may carry a shortcut (a virtual key with a modifier combination),
// a character format to paste with its text, and a flag that shows diacritic
// marks visibly on its button. A key set is an ordered list of keys plus the
// keyboard window's position and width; it lives in a ".key" file or inline in
// a deck file.
#include "platform/charformat.h"
#include "platform/oblist.h"

#include <QString>
#include <memory>

class CArchive;

// The modifier combination of a shortcut, as stored in files.
enum ModifierCode : qint32 {
    ModNone = 0,
    ModCtrl = 1,
    ModShift = 2,
    ModCtrlShift = 3,
    ModAltGr = 4, // Ctrl and Alt
    ModAltGrShift = 5,
};

class KeyContent : public CObject {
    DECLARE_SERIAL(KeyContent)
public:
    KeyContent();
    // A key with its text and shortcut; the format is copied when given.
    KeyContent(const QString& text, qint32 virtualKey, qint32 modifierCode, const CHARFORMAT* format = nullptr);
    ~KeyContent() override;
    KeyContent(const KeyContent&) = delete;
    KeyContent& operator=(const KeyContent&) = delete;

    // The key record, in the form of the format version the enclosing key set is
    // being read with (see CKeyStorage::Serialize); written in the current form.
    void Serialize(CArchive& ar) override;
    void SerializeRecord(CArchive& ar, int version);

    QString GetText() const { return m_strText; }
    void SetText(const QString& text) { m_strText = text; }

    // Takes the shortcut when its key is a digit, a letter, a keypad digit or a
    // function key F1 to F16; (0, 0) removes the shortcut. Anything else is
    // refused and nothing changes. The modifier code is not checked.
    bool SetShortcut(qint32 virtualKey, qint32 modifierCode);

    const CHARFORMAT* GetCharFormat() const { return m_pCharFormat.get(); }
    // Copies the record into the key's own one; null removes the key's format.
    void SetCharFormat(const CHARFORMAT* format);

    void CopyFrom(const KeyContent& other);
    // Same text (case-sensitive), shortcut and flags, and either both without a
    // format or both with one of the same face name (sizes and effects are not compared).
    bool IsEqual(const KeyContent& other) const;

    // Read and written directly by the keyboard window and the key dialog.
    std::unique_ptr<CHARFORMAT> m_pCharFormat;
    QString m_strText;
    bool m_bPasteFont = true;   // a click applies the key's format before its text
    bool m_bDiacritics = false; // the button shows the text behind a blank, in red
    qint32 m_nVirtualKey = 0;   // 0: no shortcut
    qint32 m_nModifierCode = ModNone;
};

// Deletes every element of the list through its virtual destructor when
// `deleteElements` is true (an element that stands in the list twice only once),
// then empties the list.
void ClearObList(CObList& list, bool deleteElements);

class CKeyStorage : public CObList {
    DECLARE_SERIAL(CKeyStorage)
public:
    static constexpr qint32 kFileVersion = 24;
    static constexpr qint32 kDefaultKeysPerRow = 3;

    // An empty set: no position, no path, three keys per row. The destructor does
    // not delete the keys: discard a set with ClearObList(set, true) first.
    CKeyStorage();
    ~CKeyStorage() override;

    // The key-set body. Reading appends the keys read and follows the format
    // version given; the one-argument form reads the version of an enclosing
    // Serialize(ar, version) call, else the current one. Writing always produces
    // the current form.
    void Serialize(CArchive& ar) override;
    void Serialize(CArchive& ar, int version);

    // Reads a ".key" file into this set; the path becomes the set's path even when
    // reading fails. A failure is thrown on (a file or archive exception); keys
    // read before the failure stay in the list.
    void Load(const QString& path);
    // Writes this set to a ".key" file (version 24) and makes the path its own.
    // A failure is thrown on with `rethrow`, otherwise reported; the file on disk is
    // replaced only after a complete write.
    bool Save(const QString& path, bool rethrow);

    QString GetPathName() const { return m_strPath; }
    void SetPathName(const QString& path) { m_strPath = path; }

    // The key at 0-based `index`, or null.
    KeyContent* GetKey(qsizetype index) const;
    // The first key with this shortcut, or null.
    KeyContent* FindKey(qint32 virtualKey, qint32 modifierCode) const;
    // Whether a key may take this shortcut; tells the user why not. `except` is
    // the key being edited: its own shortcut is no other key's.
    bool CheckShortcut(qint32 virtualKey, qint32 modifierCode, const KeyContent* except = nullptr) const;
    // Same number of keys, each equal to the key at the same place.
    bool IsEqual(const CKeyStorage& other) const;
    // Takes over path, width and position and appends a copy of each key.
    void CopyFrom(const CKeyStorage& other);
    CKeyStorage* Clone() const;

    // Screen position of the keyboard frame's top-left corner (-1: not set), the
    // file the set was last loaded from or saved to, and the width in keys.
    qint32 m_x = -1;
    qint32 m_y = -1;
    QString m_strPath;
    qint32 m_nKeysPerRow = kDefaultKeysPerRow;
};

// Whether a shortcut is one of the program's own accelerators or standard keys.
bool IsReservedShortcut(qint32 virtualKey, qint32 modifierCode);

// Deletes a key set with its keys; nothing for null.
void DeleteKeySet(CKeyStorage* keys);
