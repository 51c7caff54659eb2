/*
 * Puts a count into a feedback text by plain search, not printf-style formatting.
 */
#include "review/feedbacktext.h"

QString ReplaceFirstCount(const QString& text, int n)
{
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, 2, QString::number(n));
    return result;
}
