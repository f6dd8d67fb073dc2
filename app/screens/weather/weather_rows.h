#pragma once

#include <QMetaType>
#include <QString>

// The rows of the weather screen's lists.

// One forecast period of a TAF. Each line holds its label; an empty line is
// not shown.
struct TafPeriodRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(QString badgeRole MEMBER badgeRole)
    Q_PROPERTY(QString probability MEMBER probability)
    Q_PROPERTY(QString validity MEMBER validity)
    Q_PROPERTY(QString windLine MEMBER windLine)
    Q_PROPERTY(QString visibilityLine MEMBER visibilityLine)
    Q_PROPERTY(QString weatherLine MEMBER weatherLine)
    Q_PROPERTY(QString cloudLine MEMBER cloudLine)

public:
    QString key;
    QString badge; // the change type, or "BASE"
    QString badgeRole;
    QString probability; // "30%", or empty
    QString validity;    // "14/1800Z — 15/0600Z", or empty
    QString windLine;
    QString visibilityLine;
    QString weatherLine;
    QString cloudLine;
};

// One SIGMET or AIRMET card.
struct AdvisoryCardRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString severity MEMBER severity)
    Q_PROPERTY(QString severityRole MEMBER severityRole)
    Q_PROPERTY(QString hazard MEMBER hazard)
    Q_PROPERTY(QString altitudeRange MEMBER altitudeRange)
    Q_PROPERTY(QString validity MEMBER validity)
    Q_PROPERTY(QString rawText MEMBER rawText)

public:
    QString key;
    QString severity; // "SIGMET" or "AIRMET"
    QString severityRole;
    QString hazard;
    QString altitudeRange;
    QString validity; // "VALID 14/1800Z — 14/2200Z", or empty
    QString rawText;
};
