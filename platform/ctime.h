/*
 * Wraps a signed 64-bit count of seconds as a small value type, so comparison and arithmetic are
 * plain integer operations. A default-constructed time equals the epoch itself.
 */
#pragma once
// A point in time in whole seconds since 1 January 1970, 00:00 UTC.
#include <QDateTime>
#include <QtGlobal>

class CTime {
public:
    constexpr CTime() = default;
    constexpr explicit CTime(qint64 seconds) : m_time(seconds) {}

    static CTime GetCurrentTime() { return CTime(QDateTime::currentSecsSinceEpoch()); }
    constexpr qint64 GetTime() const { return m_time; }
    // The QDateTime is expressed in local time.
    QDateTime ToDateTime() const { return QDateTime::fromSecsSinceEpoch(m_time); }

    friend constexpr bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend constexpr auto operator<=>(CTime a, CTime b) { return a.m_time <=> b.m_time; }
    // CTime(100) - CTime(160) is the number -60, while CTime(100) - 60 is the time 40.
    constexpr qint64 operator-(CTime b) const { return m_time - b.m_time; }
    constexpr CTime operator+(qint64 s) const { return CTime(m_time + s); }
    constexpr CTime operator-(qint64 s) const { return CTime(m_time - s); }

private:
    qint64 m_time = 0;
};
