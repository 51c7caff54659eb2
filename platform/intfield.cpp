/*
 * Reads typed text as an int in one left-to-right scan, then judges the result, form before range,
 * so a refused text carries just one message.
 */
#include "platform/intfield.h"

#include "platform/platformids.h"

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

IntFieldResult ParseIntField(const QString& text, int min, int max)
{
    IntFieldResult r;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const qsizetype digitsStart = i;
    qint64 value = 0;
    bool overflow = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        // The cap is 2147483648, the magnitude of INT_MIN, so "-2147483648" still gets through.
        // Capping keeps the next multiplication by ten within 64 bits however many digits follow;
        // the flag is needed because a capped value, once negated, would pass for INT_MIN.
        if (value > qint64(INT_MAX) + 1)
            overflow = true, value = qint64(INT_MAX) + 1;
        ++i;
    }
    const bool digits = i > digitsStart;
    while (i < n && isBlank(text[i]))
        ++i;
    if (negative)
        value = -value;
    if (!digits || i != n || overflow || value > INT_MAX || value < INT_MIN) {
        r.messageId = IDS_ENTER_INTEGER;
        return r;
    }
    if (value < min || value > max) {
        r.messageId = IDS_ENTER_INTEGER_RANGE;
        r.args = {QString::number(min), QString::number(max)};
        return r;
    }
    r.ok = true;
    r.value = int(value);
    return r;
}
