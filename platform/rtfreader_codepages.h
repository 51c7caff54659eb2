#pragma once
// Code pages of RTF fonts and the decoders for them. Internal to the RTF reader
// (rtfreader*.cpp).
#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

namespace rtfread {

// The Windows code page of a font charset (\fcharset); 0 for the charsets that
// use the document's code page (ANSI, default, symbol).
int CodePageForCharset(int charset);
// The converter name of a Windows code page; null for one we have no name for.
const char* CodePageName(int cp);

// Decoders by code page, made once each. Windows-1252 (and 0) decode with our own
// table; a code page without a decoder decodes as Windows-1252 too.
class Decoders {
public:
    Decoders();
    ~Decoders();
    Decoders(const Decoders&) = delete;
    Decoders& operator=(const Decoders&) = delete;

    QString Decode(int cp, const QByteArray& bytes);

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

} // namespace rtfread
