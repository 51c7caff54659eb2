#pragma once
// The string table: every text the program shows, keyed by its numeric id.
// The texts live in res/strings/*.txt (one file per subsystem), built into the
// program. A line is "<id><TAB><text>"; in the text "\n", "\t" and "\\" stand for
// a line break, a tab and a backslash. Lines starting with '#' are comments.
#include <QString>
#include <QStringList>

// The text of an id, or an empty string when the table has none.
QString LoadString(unsigned id);
bool HasString(unsigned id);

// Fills a text's placeholders in order: printf-style %s %d %u %i %ld %lu %x %c
// take the next argument; %1 to %9 take that argument; %% is a percent sign.
QString FormatText(const QString& text, const QStringList& args);
QString FormatString(unsigned id, const QStringList& args);

// All ids of the table (for consistency tests).
QList<unsigned> StringTableIds();
// Problems found while reading the table files (duplicate ids, bad lines).
QStringList StringTableProblems();
