/*
 * Carries a message from string id to answer. AfxMessageBox looks up and fills the text, then
 * AfxMessageBoxText offers the record to the sink, next to the presenter, and with neither set
 * prints it and takes the default answer. Both handlers are process-wide and stay until replaced.
 */
#include "platform/message.h"

#include "platform/strings.h"

#include <cstdio>

namespace {

MessageSink& sink()
{
    static MessageSink s;
    return s;
}

MessageSink& presenter()
{
    static MessageSink p;
    return p;
}

} // namespace

QList<MessageButton> MessageButtons(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int DefaultAnswer(unsigned type)
{
    const QList<MessageButton> defs = MessageButtons(type);
    // The default-button bits hold a zero-based index: MB_YESNO with MB_DEFBUTTON2 is 0x104,
    // giving 1 and so IDNO. An index beyond the buttons, as in MB_OK with MB_DEFBUTTON2, falls
    // back to the first, which exists for every type.
    const int def = int((type & MB_DEFMASK) >> 8);
    return def < defs.size() ? defs[def].result : defs[0].result;
}

int AfxMessageBoxText(const QString& text, unsigned type, unsigned id)
{
    MessageRecord m{id, text, type};
    if (sink())
        return sink()(m);
    if (presenter())
        return presenter()(m);
    // No window to ask in: the message goes to the error stream and the box's
    // default button answers.
    std::fprintf(stderr, "Kadrix: %s\n", qPrintable(text));
    return DefaultAnswer(type);
}

int AfxMessageBox(unsigned id, unsigned type, const QStringList& args)
{
    QString text = LoadString(id);
    // An id without a string still yields a message that names its number instead of an empty box.
    if (text.isEmpty())
        text = QStringLiteral("Message %1").arg(id);
    return AfxMessageBoxText(FormatText(text, args), type, id);
}

MessageSink SetMessageSink(MessageSink s)
{
    MessageSink old = sink();
    sink() = std::move(s);
    return old;
}

MessageSink SetMessagePresenter(MessageSink p)
{
    MessageSink old = presenter();
    presenter() = std::move(p);
    return old;
}
