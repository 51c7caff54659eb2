#pragma once
// Windows-1252, the 8-bit code page of old files and of 8-bit face names.
#include <QByteArray>
#include <QString>

QString DecodeCp1252(const char* bytes, qsizetype len);
inline QString DecodeCp1252(const QByteArray& b) { return DecodeCp1252(b.constData(), b.size()); }
// Characters outside the code page become '?'.
QByteArray EncodeCp1252(const QString& s);
