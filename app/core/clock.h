#pragma once

#include <QDateTime>

// Source of the current time; tests set it to fixed instants.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime nowUtc() const = 0;
    virtual QDateTime nowLocal() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
    QDateTime nowLocal() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until told otherwise.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime utc) : m_utc(utc.toUTC()) {}
    QDateTime nowUtc() const override { return m_utc; }
    QDateTime nowLocal() const override { return m_utc.toLocalTime(); }
    void setNow(const QDateTime& instant) { m_utc = instant.toUTC(); }
    void advance(qint64 milliseconds) { m_utc = m_utc.addMSecs(milliseconds); }

private:
    QDateTime m_utc;
};
