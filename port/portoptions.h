#pragma once
// The rules of the import/export options dialog's character and code pairs.
#include <QString>
#include <optional>

// The code a code edit's text holds: decimal digits, blanks around them allowed,
// at most 4,294,967,295. None for any other text, an empty one included.
std::optional<unsigned> ParsePortCode(const QString& text);
// The character a code stands for: the one whose code is the code's low 16 bits.
QString PortCodeCharacter(unsigned code);
// The code a character edit's text stands for: its first character's, or 10
// (line feed) when it is empty.
unsigned PortCharacterCode(const QString& text);
