#pragma once
// Rules of the key dialogs: how a shortcut is written, which pressed key a key
// takes as its shortcut, the key text with and without its diacritics blank,
// the size a pasted format gets, whole numbers typed into a field, and which
// entry of a layout list stands for a layout id.
#include "platform/charformat.h"

#include <QString>
#include <QStringList>

class CKeyStorage;
class KeyContent;

// "Ctrl+A", "Shift+Alt Gr+KeyPad:3", "F12": the modifier part of the code, then
// the key: F1 to F16, "KeyPad:n" for the keypad digits, else the key code as a
// character. Virtual key 0 (no shortcut) gives "".
QString FormatShortcut(qint32 virtualKey, qint32 modifierCode);

// A key pressed during capture, with the modifier code of the keys held: the key
// takes it as its shortcut (true), or a message tells why not (35241, 35242,
// 35224; a modifier key alone, and F1 to F16 without Ctrl, say nothing) and
// capture goes on. A single key without Ctrl is taken with the message 35225.
// `except` is the key of the set being edited, whose shortcut is no other key's.
bool TryShortcut(KeyContent& key, const CKeyStorage* keys, qint32 virtualKey, qint32 modifierCode,
                 const KeyContent* except);

// The text of the character field for a key text: behind a blank when the key
// shows its diacritics.
QString CharFieldText(const QString& keyText, bool diacritics);
// The field text when "Make diacritics visible" is switched: a blank put in
// front, or the first blank taken away; an empty text stays empty.
QString ToggleDiacriticsBlank(const QString& fieldText, bool diacritics);
// The key text OK takes from the field: without the blank the diacritics put there.
QString KeyTextFromField(const QString& fieldText, bool diacritics);

// "Do not paste font size": ticked, the format loses its size; unticked, it gets
// one again, and a height of 0 or above 295 twips becomes 235 twips (a negative
// height stays).
void SetPastesSize(CHARFORMAT& format, bool pasteSize);
constexpr qint32 kPastedKeyHeight = 235;
constexpr qint32 kLargestPastedHeight = 295;

// A field that takes a whole number from `low` to `high`.
enum class IntFieldResult { Ok, NotAnInteger, OutOfRange };
// Blanks around the number and one sign are allowed; anything else is no integer.
IntFieldResult ParseIntField(const QString& text, int low, int high, int& value);

// The entry of a layout combo (0 "standard", k + 1 the k-th id) that shows an
// id: 0 for an empty id, -1 for an id not in the list (compared exactly).
int LayoutEntryFor(const QStringList& ids, const QString& id);
// The id OK stores for a combo: the k-th id for entry k + 1, "" for "standard";
// `unchanged` (the learner left the combo as it opened) keeps the id it had,
// also one no longer in the list.
QString LayoutIdAfterOk(const QStringList& ids, int entry, const QString& openedId, bool unchanged);
