#pragma once
// Shared parts of the benchmarks: the generated cards, the baseline that reads a
// deck file and decodes its strings and integers without building anything, the
// process's resident memory, and timing.
#include "cards/vword.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message.h"
#include "shell/cluecards.h"
#include "shell/paths.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// A window benchmark's quiet start: every message answered with OK, a
// temporary working directory, and with `noClueNotes` no quick-help notes.
class QuietRun {
public:
    explicit QuietRun(bool noClueNotes = true)
    {
        SetMessageSink([](const MessageRecord&) { return IDOK; });
        SetWorkingDirectory(m_dir.path());
        if (noClueNotes) {
            std::vector<qint32> clue(kClueCardFlagCount, 1);
            SetClueCardFlags(clue);
        }
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

constexpr int kCards = 32000;
constexpr int kRuns = 5;

inline QByteArray MakeRtf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                     "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 ";
    rtf += text.toLatin1();
    while (rtf.size() < 294)
        rtf += " \\b0";
    rtf += "\\par}";
    return rtf.left(300);
}

inline QString MakeText(int card, int side)
{
    QString s = QStringLiteral("%1 card %2 of the deck, side %3: ").arg(side ? "Back" : "Front").arg(card).arg(side);
    while (s.size() < 40)
        s += QChar(char16_t(u'a' + (card + int(s.size())) % 26));
    return s.left(40);
}

// Card number `card` of a generated deck: the texts of MakeText and the RTF
// MakeRtf makes of them on both sides; no id yet. Every benchmark builds its
// cards here.
inline VokVWord* MakeCard(int card)
{
    auto* c = new VokVWord;
    for (int side = 0; side < 2; ++side) {
        c->GetText(side) = MakeText(card, side);
        const QByteArray rtf = MakeRtf(c->GetText(side));
        c->GetRtf(side).Write(rtf.constData(), quint32(rtf.size()));
    }
    return c;
}

// The resident memory of this process in bytes (VmRSS), 0 when it cannot be read.
inline qint64 ResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the deck file and decodes every field up to the cards' end; with
// `trailer`, also the three strings that follow them.
inline qint64 DecodeDeck(const QString& path, bool trailer)
{
    CMemFile mem(ReadAll(path));
    CArchive ar(&mem, CArchive::load);
    qint64 sum = 0;
    qint32 i32;
    quint32 u32;
    quint16 u16;
    QString s;
    ar >> i32;
    sum += ar.ReadBytes(2 * 92).size();
    ar >> u32 >> u32;
    for (int side = 0; side < 2; ++side) {
        ar >> i32;
        if (!i32)
            continue;
        qint32 keys;
        ar >> keys;
        for (qint32 k = 0; k < keys; ++k) {
            ar >> s >> i32 >> i32 >> i32 >> i32 >> i32;
            if (i32)
                ar.ReadBytes(60);
            sum += s.size();
        }
        ar >> i32 >> i32 >> i32;
    }
    ar >> i32 >> i32;
    for (int k = 0; k < 5; ++k) {
        ar >> s;
        sum += s.size();
    }
    ar >> u16;
    for (int c = 0; c < u16; ++c) {
        ar >> u32 >> u32 >> i32 >> i32 >> i32 >> u32; // id: time, Data1, Data2 Data3, Data4, second time
        for (int side = 0; side < 2; ++side) {
            ar >> s >> u32;
            sum += s.size() + ar.ReadBytes(u32).size();
        }
        ar >> s;
        sum += s.size();
        ar >> s;
        sum += s.size();
        quint16 a, b, c2, d;
        ar >> a >> b >> c2 >> d;
        sum += a + b + c2 + d;
    }
    for (int k = 0; trailer && k < 3; ++k) {
        ar >> s;
        sum += s.size();
    }
    return sum;
}

// The median of some figures.
inline double MedianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median time in milliseconds of `runs` calls; `between` runs after each
// call, outside the time taken.
template <class F>
double Median(F f, const std::function<void()>& between = {}, int runs = kRuns)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (between)
            between();
    }
    return MedianOf(ms);
}

// A task and its baseline timed in turns, so that a change of the machine's
// load meets both alike: the median milliseconds of each, and the median of
// the ratios of the runs.
struct Paired {
    double ms = 0;
    double baselineMs = 0;
    double ratio = 0;
};

template <class F, class B>
Paired MedianPaired(F task, B baseline, int runs = kRuns, const std::function<void()>& between = {})
{
    std::vector<double> a, b, r;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        task();
        a.push_back(double(t.nsecsElapsed()) / 1e6);
        if (between)
            between();
        t.start();
        baseline();
        b.push_back(double(t.nsecsElapsed()) / 1e6);
        r.push_back(a.back() / b.back());
    }
    return {MedianOf(a), MedianOf(b), MedianOf(r)};
}

} // namespace bench
