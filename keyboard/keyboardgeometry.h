#pragma once
// The rules of the keyboard window's look and place: where each key button lies
// (in dialog units), how big the keyboard is, its caption, the text a button
// shows, and where the keyboard frame goes on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class KeyContent;

// Keys per row as a window can lay them out: a stored value below 1 counts as 1,
// one above 255 (the width dialog's limit) as 255.
int UsableKeysPerRow(int stored);

// The rectangle of key `index` (0-based) in dialog units: 18 x 15 units, 23 units
// apart across and 20 down, 5 units from the window's edges.
QRect KeyButtonDialogRect(int index, int keysPerRow);
// The keyboard's size in dialog units for `count` keys: keysPerRow x 23 + 10
// across, (count div keysPerRow) x 20 + 30 down.
QSize KeyboardDialogSize(int count, int keysPerRow);

// The dialog base units of a font: the average width of its letters from the
// width of "A".."Z" and "a".."z" together, rounded as the dialog manager does,
// and its height.
QSize DialogBaseUnits(int widthOfLetters, int height);
// Dialog units to pixels with the base units (x by width / 4, y by height / 8,
// rounded to the nearest pixel).
QRect DialogToPixels(const QRect& units, const QSize& baseUnits);
QSize DialogToPixels(const QSize& units, const QSize& baseUnits);

// The caption of a keyboard: the key set's file name (the path after its last
// separator, '\' or '/'); longer than 15 characters, its first 12 and "...".
QString KeyboardCaption(const QString& keySetPath);

// What a key's button shows: the key's text, behind a blank and in red for a key
// whose diacritics flag is set.
struct KeyFace {
    QString text;
    bool red = false;
};
KeyFace KeyButtonFace(const KeyContent& key);

// Where the keyboard frame goes: the keyboard's position (-1: none) or else the
// stored "KeyBar" "Left" and "Top"; a coordinate of 0 or less, or one off the
// screen, becomes two thirds of the screen width and a third of its height.
QPoint KeyboardFramePosition(int x, int y, int storedLeft, int storedTop, const QSize& screen);
// Where the main keyboard frame is made at start: "KeyBar" "Left" and "Top", with
// a value of 0, or one not smaller than the screen's size, moved as above.
QPoint MainKeyboardStartPosition(int storedLeft, int storedTop, const QSize& screen);
