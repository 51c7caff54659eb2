/*
 * Converts between a code typed as digits and the character it stands for; input that fails the
 * check comes back as nullopt, without a message.
 */
#include "port/portoptions.h"

std::optional<unsigned> ParsePortCode(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // toULongLong alone would also accept a leading plus sign.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qulonglong value = t.toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return unsigned(value);
}

QString PortCodeCharacter(unsigned code)
{
    return QString(QChar(char16_t(code & 0xFFFF)));
}

unsigned PortCharacterCode(const QString& text)
{
    return text.isEmpty() ? 10u : unsigned(text[0].unicode());
}
