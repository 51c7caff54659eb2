/*
 * Parses a semicolon-separated mapping from hexadecimal help ids to page names, then picks the
 * page, status text and URL for a help request. File bytes are split into lines, and lines that do
 * not parse are skipped without stopping the load. The map has to be loaded before lookups, since
 * an unfilled one answers each id with the default page. HelpRepeatGuard is separate and remembers
 * just the last admitted page and its time.
 */
#include "shell/helpmap.h"

#include "platform/codepage.h"
#include "platform/message.h"
#include "shell/framerules.h"
#include "shell/paths.h"
#include "shell/shellids.h"

#include <QFile>

namespace {

// Lines longer than this are not mapping lines.
constexpr qsizetype kMaxLine = 9999;

int HexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// "%lx": leading blanks, an optional 0x or 0X, then hexadecimal digits.
std::optional<quint32> ScanHex(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i).isSpace())
        ++i;
    // The prefix is skipped only when a hexadecimal digit follows it; "0x" alone is read as the
    // digit 0.
    if (i + 1 < field.size() && field.at(i) == QLatin1Char('0') && field.at(i + 1).toLower() == QLatin1Char('x') &&
        i + 2 < field.size() && HexDigit(field.at(i + 2)) >= 0)
        i += 2;
    quint64 value = 0;
    qsizetype digits = 0;
    for (; i < field.size(); ++i) {
        const int d = HexDigit(field.at(i));
        if (d < 0)
            break;
        // Only the low 32 bits are kept, so "123456789" gives 0x23456789.
        value = ((value << 4) | quint64(d)) & 0xFFFFFFFFull;
        ++digits;
    }
    // Scanning stops at the first other character, so "1A z" gives 0x1A; only a field without
    // leading digits is rejected.
    if (!digits)
        return std::nullopt;
    return quint32(value);
}

} // namespace

// The text before the first semicolon is ignored. "Open;0x1A;open.htm;\r" gives id 26 and
// "open.htm".
std::optional<std::pair<quint32, QString>> CHelpMap::ParseLine(const QByteArray& bytes)
{
    if (bytes.size() > kMaxLine)
        return std::nullopt;
    const QString line = DecodeCp1252(bytes);
    const qsizetype first = line.indexOf(QLatin1Char(';'));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(QLatin1Char(';'), first + 1);
    if (second < 0 || second == first + 1)
        return std::nullopt;
    const auto id = ScanHex(line.mid(first + 1, second - first - 1));
    if (!id)
        return std::nullopt;
    // The last two characters are cut whatever they are, so each line has to end in them or the
    // page name is shortened. A page field with nothing left gives an empty name, and the id is
    // still mapped.
    const qsizetype pageLength = line.size() - (second + 1) - 2;
    return std::make_pair(*id, pageLength > 0 ? line.mid(second + 1, pageLength) : QString());
}

// Adds to the existing entries without clearing them, so Clear must come first for a fresh load.
// The last line needs no newline.
void CHelpMap::LoadFromBytes(const QByteArray& bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (const auto entry = ParseLine(bytes.mid(start, end - start)))
            m_map.insert(entry->first, entry->second);
        start = end + 1;
    }
}

bool CHelpMap::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadFromBytes(file.readAll());
    return true;
}

void CHelpMap::LoadHelpMappings()
{
    if (!LoadFile(MakeProgramPath(kHelpMappingFile)))
        AfxMessageBox(IDS_HELP_MAPPINGS_MISSING, MB_OK);
}

QString CHelpMap::GetHelpPage(quint32 id) const
{
    const auto it = m_map.constFind(id);
    return it != m_map.constEnd() ? *it : QStringLiteral("help_default.htm");
}

bool HelpRepeatGuard::Admit(const QString& page, qint64 now)
{
    // A refused request does not move the time: after a page is admitted at 100, it is refused at
    // 101 and admitted again at 102. A different page is admitted at once and replaces the
    // remembered one.
    if (page == lastPage && now - lastTime < 2)
        return false;
    lastTime = now;
    lastPage = page;
    return true;
}

QString HelpPageFor(const CHelpMap& map, quint32 id, unsigned command, bool inPrintPreview)
{
    // Tested first, so print preview overrides even the contents command.
    if (inPrintPreview)
        return QStringLiteral("compose_print_preview_win.htm");
    return command == 3 ? QStringLiteral("help.htm") : map.GetHelpPage(id);
}

QString HelpStatusText(quint32 id, unsigned command, const QString& page)
{
    // The page is inserted last, so a percent sign in its name is not taken for a placeholder.
    return QStringLiteral("HID:%1 / CMD:%2 - Html:%3").arg(QString::number(id, 16)).arg(command).arg(page);
}

QUrl HelpPageUrl(const QString& page)
{
    return IsWebAddress(page) ? QUrl(page) : QUrl::fromLocalFile(LocalHelpPagePath(page));
}
