#pragma once

// What a start-up benchmark child prints, one "name value" per line: at the
// window's first swapped frame the moment (monotonic clock, microseconds), the
// peak resident memory so far and every shared library mapped; after an idle
// spell the CPU the idle window took and the peak resident memory. The driver
// reads these lines; the child then quits.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>

namespace firstframe {

inline qint64 monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// File names of the shared libraries this process has mapped, sorted.
inline QStringList mappedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> names;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
        if (name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so.")))
            names.insert(name);
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

// Prints the figures at the window's first swapped frame and after
// `idleSeconds` of idling, then quits the application.
inline void reportFirstFrame(QQuickWindow* window, int idleSeconds) {
    auto* firstFrame = new QMetaObject::Connection;
    *firstFrame = QObject::connect(window, &QQuickWindow::frameSwapped, qApp, [firstFrame, idleSeconds] {
        QObject::disconnect(*firstFrame);
        delete firstFrame;
        std::printf("first_frame_us %lld\n", static_cast<long long>(monotonicMicros()));
        std::printf("rss_first_frame_kib %ld\n", peakRssKiB());
        for (const QString& library : mappedLibraries())
            std::printf("library %s\n", qPrintable(library));
        const double cpuAtStart = cpuSeconds();
        QTimer::singleShot(idleSeconds * 1000, qApp, [cpuAtStart, idleSeconds] {
            std::printf("idle_cpu_percent %.3f\n", (cpuSeconds() - cpuAtStart) * 100.0 / idleSeconds);
            std::printf("peak_rss_kib %ld\n", peakRssKiB());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
}

} // namespace firstframe
