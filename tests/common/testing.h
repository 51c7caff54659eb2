#pragma once
// Shared test support: every test runs with a QApplication on the offscreen
// platform, a private settings and documents folder, and a message sink that
// records every message box instead of showing it.
#include "platform/message.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <deque>

namespace kxtest {

// Records the message boxes shown while it lives and answers them: first with
// the scripted answers in order, then with each box's default button.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void Answer(int button) { m_answers.push_back(button); }
    const QList<MessageRecord>& Messages() const { return m_messages; }
    QList<unsigned> Ids() const;
    bool Saw(unsigned id) const;
    void Clear() { m_messages.clear(); }

private:
    QList<MessageRecord> m_messages;
    std::deque<int> m_answers;
    MessageSink m_previous;
};

// Builds little-endian byte fixtures.
class Bytes {
public:
    Bytes& u8(unsigned v);
    Bytes& u16(unsigned v);
    Bytes& u32(quint32 v);
    Bytes& i32(qint32 v) { return u32(quint32(v)); }
    Bytes& raw(const QByteArray& b);
    Bytes& raw(const char* s, int n);
    Bytes& zeros(int n);
    // A string in the 16-bit form behind the FF FE FF marker.
    Bytes& str(const QString& s);
    // A string in the 8-bit form (no marker), Windows-1252 bytes.
    Bytes& str8(const QByteArray& s);
    const QByteArray& data() const { return m_data; }
    operator QByteArray() const { return m_data; }
    int size() const { return int(m_data.size()); }

private:
    QByteArray m_data;
};

// A fresh temporary folder for this test process.
QString TempDir();

} // namespace kxtest
