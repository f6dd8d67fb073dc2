#pragma once

#include <QFile>
#include <QString>

// Whether this process has a shared library mapped whose path contains
// `fragment` (for example "libQt6Multimedia"): what was loaded so far.
inline bool libraryMapped(const QString& fragment) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(fragment);
}
