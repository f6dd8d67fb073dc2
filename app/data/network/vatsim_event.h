#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

struct VatsimEvent {
    QString name;
    QString startTime;
    QString endTime;
    QString shortDescription;
    QStringList airports; // ICAO codes, in the order sent
    QString type;
    QString link;

    // Reads one element of the events API's "data" array; raises AppError on
    // wrong types.
    static VatsimEvent fromJson(const Json& event);
    // Reads the whole answer: an object whose "data" is the array of events.
    static QList<VatsimEvent> listFromAnswer(const Json& answer);
};
