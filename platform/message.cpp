#include "platform/message.h"

#include "platform/strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

MessageSink& sink()
{
    static MessageSink s;
    return s;
}

struct ButtonDef {
    int result;
    QMessageBox::ButtonRole role;
    const char* label;
};

QList<ButtonDef> buttonsFor(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, QMessageBox::AcceptRole, "OK"}, {IDCANCEL, QMessageBox::RejectRole, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::RejectRole, "&Abort"}, {IDRETRY, QMessageBox::AcceptRole, "&Retry"},
                {IDIGNORE, QMessageBox::AcceptRole, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, QMessageBox::YesRole, "&Yes"}, {IDNO, QMessageBox::NoRole, "&No"},
                {IDCANCEL, QMessageBox::RejectRole, "Cancel"}};
    case MB_YESNO: return {{IDYES, QMessageBox::YesRole, "&Yes"}, {IDNO, QMessageBox::NoRole, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::AcceptRole, "&Retry"}, {IDCANCEL, QMessageBox::RejectRole, "Cancel"}};
    default: return {{IDOK, QMessageBox::AcceptRole, "OK"}};
    }
}

int interactive(const MessageRecord& m)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return DefaultAnswer(m.type);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Kadrix"));
    box.setText(m.text);
    switch (m.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<ButtonDef> defs = buttonsFor(m.type);
    QList<QPushButton*> buttons;
    for (const ButtonDef& d : defs)
        buttons << box.addButton(QCoreApplication::translate("Kadrix", d.label), d.role);
    const int def = int((m.type & MB_DEFMASK) >> 8);
    if (def < buttons.size())
        box.setDefaultButton(buttons[def]);
    // Escape answers Cancel where there is one, else the only button.
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].result == IDCANCEL || defs.size() == 1)
            box.setEscapeButton(buttons[i]);
    box.exec();
    for (int i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return defs[i].result;
    return defs.size() == 1 ? defs[0].result : IDCANCEL;
}

} // namespace

int DefaultAnswer(unsigned type)
{
    const QList<ButtonDef> defs = buttonsFor(type);
    const int def = int((type & MB_DEFMASK) >> 8);
    return def < defs.size() ? defs[def].result : defs[0].result;
}

int AfxMessageBoxText(const QString& text, unsigned type, unsigned id)
{
    MessageRecord m{id, text, type};
    if (sink())
        return sink()(m);
    return interactive(m);
}

int AfxMessageBox(unsigned id, unsigned type, const QStringList& args)
{
    QString text = LoadString(id);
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
