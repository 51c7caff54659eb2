/*
 * Scripts message boxes and builds byte fixtures for the tests. A MessageRecorder installs its
 * sink on construction and puts the former one back on destruction, so recorders must end in
 * reverse order. The Bytes methods append to one buffer and return the object, so that calls
 * chain; wider numbers are built from u8, low byte first.
 */
#include "tests/common/testing.h"

#include <QTemporaryDir>

namespace kxtest {

MessageRecorder::MessageRecorder()
{
    m_previous = SetMessageSink([this](const MessageRecord& m) {
        m_messages.append(m);
        // Each scripted answer serves one box and is then gone.
        if (!m_answers.empty()) {
            const int a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return DefaultAnswer(m.type);
    });
}

MessageRecorder::~MessageRecorder() { SetMessageSink(m_previous); }

QList<unsigned> MessageRecorder::Ids() const
{
    QList<unsigned> ids;
    for (const MessageRecord& m : m_messages)
        ids << m.id;
    return ids;
}

bool MessageRecorder::Saw(unsigned id) const { return Ids().contains(id); }

Bytes& Bytes::u8(unsigned v)
{
    m_data += char(v & 0xFF);
    return *this;
}
Bytes& Bytes::u16(unsigned v) { return u8(v).u8(v >> 8); }
Bytes& Bytes::u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
Bytes& Bytes::raw(const QByteArray& b)
{
    m_data += b;
    return *this;
}
Bytes& Bytes::raw(const char* s, int n)
{
    m_data.append(s, n);
    return *this;
}
Bytes& Bytes::zeros(int n)
{
    m_data.append(QByteArray(n, '\0'));
    return *this;
}

static void length(Bytes& b, quint32 n)
{
    // The length takes 1, 3 or 7 bytes: 5 gives 05, and 300 gives FF 2C 01. 0xFFFE must take the
    // long form, because FF FE FF is the marker str() writes.
    if (n < 255) {
        b.u8(n);
    } else if (n < 0xFFFE) {
        b.u8(0xFF).u16(n);
    } else {
        b.u8(0xFF).u16(0xFFFF).u32(n);
    }
}

Bytes& Bytes::str(const QString& s)
{
    u8(0xFF).u16(0xFFFE);
    length(*this, quint32(s.size()));
    for (QChar c : s)
        u16(c.unicode());
    return *this;
}

Bytes& Bytes::str8(const QByteArray& s)
{
    length(*this, quint32(s.size()));
    return raw(s);
}

QString TempDir()
{
    // Made on the first call and shared by later ones, so tests must not reuse each other's file
    // names.
    static QTemporaryDir dir;
    return dir.path();
}

} // namespace kxtest
