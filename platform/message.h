#pragma once
// The one way the program shows a message box. Every message names its string id
// (0 for a text that is not in the table) and its buttons; tests install a sink
// that records the message and answers with a scripted button, so nothing modal
// ever blocks a test.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct MessageRecord {
    unsigned id = 0;
    QString text;
    unsigned type = MB_OK;
};

// Answers a message; gets the id, the final text and the type flags.
using MessageSink = std::function<int(const MessageRecord&)>;

// Shows the string `id`, filled with `args` (see FormatText), and returns the button pressed.
int AfxMessageBox(unsigned id, unsigned type = MB_OK, const QStringList& args = {});
// Shows a text that is already formatted; `id` names where it came from (0 for none).
int AfxMessageBoxText(const QString& text, unsigned type = MB_OK, unsigned id = 0);

// Replaces the interactive message box (for tests); returns the previous sink.
// An empty sink restores the interactive one.
MessageSink SetMessageSink(MessageSink sink);
// Installs the interactive message box (the application does at start); returns
// the previous one. Without one, a message is written to the error stream and
// answered with its default button.
MessageSink SetMessagePresenter(MessageSink presenter);

// The buttons of a message-box type, in order: the answer and the label.
struct MessageButton {
    int result;
    const char* label;
};
QList<MessageButton> MessageButtons(unsigned type);

// The button a message box of this type answers with by default (its default button).
int DefaultAnswer(unsigned type);
