#pragma once
// The help map: help ids to HTML page names, read from "HelpMappings.csv", and
// the guard that opens a page once when F1 and a Help button ask together.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>
#include <utility>

// The help pages' folder below the program folder, and the mapping file, which
// lies in the program folder itself.
inline const QString kHelpFolder = QStringLiteral("help/");
inline const QString kHelpMappingFile = QStringLiteral("HelpMappings.csv");

class CHelpMap {
public:
    // One line without its newline: "name;id;page" and two more characters
    // that are not part of the page (a closing ';' and the carriage return).
    // The id is hexadecimal ("%lx": blanks, an optional 0x, digits); nothing
    // for a line without two ';', with an empty id field or an id that is no
    // hexadecimal number.
    static std::optional<std::pair<quint32, QString>> ParseLine(const QByteArray& line);

    // Reads the lines of the file's bytes; a later line with the same id wins.
    void LoadFromBytes(const QByteArray& bytes);
    // Reads the file; false (the map left empty) when it cannot be opened.
    bool LoadFile(const QString& path);
    // The mapping file of the program folder; tells the user (35282) when it
    // cannot be opened.
    void LoadHelpMappings();

    // The page of the id, or "help_default.htm".
    QString GetHelpPage(quint32 id) const;
    int Count() const { return int(m_map.size()); }
    void Clear() { m_map.clear(); }

private:
    QHash<quint32, QString> m_map;
};

// The last help request that opened a page: the same page asked for again
// within 2 whole seconds opens nothing.
struct HelpRepeatGuard {
    qint64 lastTime = 0; // seconds since 1970
    QString lastPage;
    // True when the page is to open now; then it becomes the last request.
    bool Admit(const QString& page, qint64 now);
};

// The page a help request opens: "help.htm" for the contents (command 3),
// otherwise the mapped page; during print preview always
// "compose_print_preview_win.htm".
QString HelpPageFor(const CHelpMap& map, quint32 id, unsigned command, bool inPrintPreview);
// The status text of a help request: "HID:%x / CMD:%d - Html:%s".
QString HelpStatusText(quint32 id, unsigned command, const QString& page);

// Where a help page is: "http..." as it is, any other name a file of the help
// folder of the program folder.
QUrl HelpPageUrl(const QString& page);
