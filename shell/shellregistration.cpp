/*
 * Builds the texts that make the program known to a desktop and judges whether a file pattern may
 * be claimed. The functions only return strings or a verdict; they write no file. The two MIME
 * names link them: the package declares them, the desktop entry lists them, and the glob test
 * accepts them as the program's own.
 */
#include "shell/shellregistration.h"

QString ShellMimePackage(bool withDeck, bool withProject)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    auto type = [&](const QString& name, const char* comment, const char* glob) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n    <glob pattern=\"%3\"/>\n"
                              "  </mime-type>\n")
                   .arg(name, QLatin1String(comment), QLatin1String(glob));
    };
    if (withDeck)
        type(kDeckMimeType, "Kadrix deck of cards", "*.vok");
    if (withProject)
        type(kProjectMimeType, "Kadrix project", "*.bsy");
    return xml + QStringLiteral("</mime-info>\n");
}

QString ShellDesktopEntry(const QString& program)
{
    QString exec = program;
    if (exec.contains(QLatin1Char(' ')))
        exec = QLatin1Char('"') + exec + QLatin1Char('"');
    // %f is no marker for arg(), so it stays in the entry, where the launcher replaces it with the
    // file.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Kadrix\nGenericName=Flash cards\n"
                          "Comment=Learn vocabulary with flash cards and spaced repetition\n"
                          "Exec=%1 %f\nIcon=kadrix\nTerminal=false\nCategories=Education;Languages;Qt;\n"
                          "MimeType=%2;%3;\n")
        .arg(exec, kDeckMimeType, kProjectMimeType);
}

bool IsGlobFree(const QString& holder)
{
    // application/octet-stream is the generic type for unknown data, so it counts as no holder.
    return holder.isEmpty() || holder == QLatin1String("application/octet-stream") || holder == kDeckMimeType ||
           holder == kProjectMimeType;
}
