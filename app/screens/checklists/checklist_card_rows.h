#pragma once

#include <QMetaType>
#include <QString>

// A checklist file saved on this device, as its card on the home screen shows it.
struct OfflineChecklistRow {
    Q_GADGET
    Q_CLASSINFO("key", "checklistId")
    Q_PROPERTY(QString checklistId MEMBER checklistId)
    Q_PROPERTY(QString aircraft MEMBER aircraft)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(int checklistCount MEMBER checklistCount)

public:
    QString checklistId;
    QString aircraft; // upper case
    QString version;  // with its "V"
    int checklistCount = 0;
};

// An entry of the server's index with its state on this device.
struct ServerChecklistCardRow {
    Q_GADGET
    Q_CLASSINFO("key", "checklistId")
    Q_PROPERTY(QString checklistId MEMBER checklistId)
    Q_PROPERTY(QString aircraft MEMBER aircraft)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString localVersion MEMBER localVersion)
    Q_PROPERTY(QString localVersionRole MEMBER localVersionRole)
    Q_PROPERTY(QString outlineRole MEMBER outlineRole)
    Q_PROPERTY(QString statusIcon MEMBER statusIcon)
    Q_PROPERTY(QString statusText MEMBER statusText)
    Q_PROPERTY(QString statusRole MEMBER statusRole)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(bool busy MEMBER busy)
    Q_PROPERTY(double progress MEMBER progress)

public:
    QString checklistId;
    QString aircraft; // upper case
    QString description;
    QString version;      // the server's, with its "V"
    QString localVersion; // "LOCAL: V…", empty when not saved
    QString localVersionRole; // palette role name
    QString outlineRole; // palette role name
    QString statusIcon;
    QString statusText;
    QString statusRole; // palette role name
    QString action; // "save", "update" or "remove"
    bool busy = false;
    double progress = 0; // of the file being saved, 0 to 1
};
