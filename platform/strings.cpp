/*
 * Loads tab-separated text files from the program's resources into one hash and serves lookups
 * from it. The first lookup reads the files through table(), and later ones share the result; bad
 * or repeated lines are noted as problems while loading goes on. FormatText needs no table, but
 * FormatString fetches its text by id first, so an unknown id gives an empty string.
 */
#include "platform/strings.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

struct Table {
    QHash<unsigned, QString> texts;
    QStringList problems;
};

QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // Both characters of a known pair are consumed together, so two backslashes followed by n
        // give a backslash and an n, not a line break. An unknown pair or a lone backslash at the
        // end is kept as written.
        if (c == u'\\' && i + 1 < s.size()) {
            QChar n = s[i + 1];
            if (n == u'n') { out += u'\n'; ++i; continue; }
            if (n == u't') { out += u'\t'; ++i; continue; }
            if (n == u'\\') { out += u'\\'; ++i; continue; }
        }
        out += c;
    }
    return out;
}

const Table& table()
{
    static const Table t = [] {
        Table tab;
        QDir dir(QStringLiteral(":/strings"));
        const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            int lineNo = 0;
            for (QString line : lines) {
                ++lineNo;
                if (line.endsWith(u'\r'))
                    line.chop(1);
                if (line.isEmpty() || line.startsWith(u'#'))
                    continue;
                const qsizetype tab1 = line.indexOf(u'\t');
                bool ok = false;
                // A missing tab, or one in the first column, leaves ok false and marks the line as
                // bad.
                const unsigned id = tab1 > 0 ? line.left(tab1).toUInt(&ok) : 0;
                if (!ok) {
                    tab.problems << QStringLiteral("%1:%2: bad line").arg(name).arg(lineNo);
                    continue;
                }
                // A repeated id is noted, yet insert replaces the earlier text, so the last file
                // in name order wins.
                if (tab.texts.contains(id))
                    tab.problems << QStringLiteral("%1:%2: id %3 appears twice").arg(name).arg(lineNo).arg(id);
                tab.texts.insert(id, unescape(line.mid(tab1 + 1)));
            }
        }
        return tab;
    }();
    return t;
}

} // namespace

QString LoadString(unsigned id) { return table().texts.value(id); }
bool HasString(unsigned id) { return table().texts.contains(id); }
QList<unsigned> StringTableIds() { return table().texts.keys(); }
QStringList StringTableProblems() { return table().problems; }

QString FormatText(const QString& text, const QStringList& args)
{
    QString out;
    out.reserve(text.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'%' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        QChar n = text[j];
        if (n == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        // Positional arguments leave next alone: with the arguments a and b, "%2 %s" gives "b a".
        if (n >= u'1' && n <= u'9') {
            const int k = n.unicode() - '1';
            out += k < args.size() ? args[k] : QString();
            i = j;
            continue;
        }
        // printf-style: optional flags/width, optional 'l' or 'h', then the conversion.
        while (j < text.size() && (text[j] == u'-' || text[j] == u'0' || text[j] == u'.' || text[j].isDigit()))
            ++j;
        while (j < text.size() && (text[j] == u'l' || text[j] == u'h'))
            ++j;
        // Width and size are skipped, not applied: "%05ld" with 42 gives 42. A missing argument
        // gives no text.
        if (j < text.size() && QStringLiteral("sSdiuxXcf").contains(text[j])) {
            out += next < args.size() ? args[next] : QString();
            ++next;
            i = j;
            continue;
        }
        // No known conversion: the percent sign stays, and since i has not moved, the text after
        // it is copied as usual.
        out += c;
    }
    return out;
}

QString FormatString(unsigned id, const QStringList& args) { return FormatText(LoadString(id), args); }
