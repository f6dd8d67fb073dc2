#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

// The longest stretch the user-interface thread was busy between start() and
// stop(): a timer asks to tick every millisecond, and the longest gap between
// two ticks, less the millisecond asked for, is the stall.
class StallMeter {
public:
    StallMeter() {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stop() {
        tick();
        m_timer.stop();
        return std::max(0.0, m_longest / 1e6 - 1.0);
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

namespace stalls {

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The longest stall while the thread has nothing to do: what the timer and
// the machine's other work add to every figure.
inline std::vector<double> idleNoise(int rounds = 11, int spellMs = 100) {
    StallMeter meter;
    std::vector<double> stalls;
    for (int round = 0; round < rounds; ++round) {
        QEventLoop loop;
        QTimer::singleShot(spellMs, &loop, &QEventLoop::quit);
        meter.start();
        loop.exec();
        stalls.push_back(meter.stop());
    }
    return stalls;
}

// The one line every benchmark that touches the user-interface thread
// prints, so figures compare across them.
inline void printLine(const char* what, const std::vector<double>& measured,
                      const std::vector<double>& idle) {
    if (measured.size() == 1)
        std::printf("longest UI-thread stall %s: %.1f ms", what, measured.front());
    else
        std::printf("longest UI-thread stall %s: %.1f ms median, %.1f ms worst (of %zu)", what,
                    median(measured), worst(measured), measured.size());
    std::printf("; idle timer noise %.1f ms median, %.1f ms worst\n", median(idle), worst(idle));
}

} // namespace stalls
