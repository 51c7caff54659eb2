#pragma once
// How a card's sound path read from a file becomes the path the card uses.
#include <QString>

class CardOwner;

// `stored` as read from a card record of format `version`:
//  - a path ending in a separator names no file: no sound (empty);
//  - before version 16 paths are relative to the working directory;
//  - from version 24 on, when the owning deck knows the path it was saved under,
//    the path moves along with the deck from that folder to its current one
//    (taking the moved path only when it can be opened, see RelocatePath);
//  - versions 16 to 23 keep the path as read.
QString ReadSoundPath(const QString& stored, int version, const CardOwner* owner);
