#pragma once

#include <QMetaType>
#include <QString>

// The rows of the administration panel's lists.

// A statistic: its label, its value as text and the palette role it shows in.
struct AdminStatRow {
    Q_GADGET
    Q_CLASSINFO("key", "label")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString accent MEMBER accent)
    Q_PROPERTY(bool dividerAbove MEMBER dividerAbove)

public:
    QString label;
    QString value;
    QString accent;
    // A line sets this row apart from those above it.
    bool dividerAbove = false;
};

// One entry of the recent activity or of the activity log.
struct AdminActivityRow {
    Q_GADGET
    Q_CLASSINFO("key", "entryId")
    Q_PROPERTY(QString entryId MEMBER entryId)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(QString actor MEMBER actor)
    Q_PROPERTY(bool hasTarget MEMBER hasTarget)
    Q_PROPERTY(QString target MEMBER target)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString fullTime MEMBER fullTime)
    Q_PROPERTY(QString details MEMBER details)

public:
    QString entryId;
    QString action; // upper case
    QString color;  // palette role
    QString actor;
    bool hasTarget = false;
    QString target;
    QString time;     // shortened
    QString fullTime; // as the server wrote it
    QString details;
};

// One account card.
struct AdminUserRow {
    Q_GADGET
    Q_CLASSINFO("key", "userId")
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(bool isAdmin MEMBER isAdmin)
    Q_PROPERTY(bool isBanned MEMBER isBanned)
    Q_PROPERTY(bool isSelf MEMBER isSelf)
    Q_PROPERTY(QString registered MEMBER registered)
    Q_PROPERTY(QString lastLogin MEMBER lastLogin)
    Q_PROPERTY(bool verified MEMBER verified)

public:
    QString userId;
    QString username;
    QString email;
    bool isAdmin = false;
    bool isBanned = false;
    bool isSelf = false; // the signed-in administrator's own account
    QString registered;
    QString lastLogin;
    bool verified = false;
};

// A filter of the activity log; `value` is the server's action filter ("" for all).
struct AdminFilterChipRow {
    Q_GADGET
    Q_CLASSINFO("key", "label")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString label;
    QString value;
    bool selected = false;
};

// A button of the user action sheet; `action` is what runSheetAction takes.
struct AdminSheetButtonRow {
    Q_GADGET
    Q_CLASSINFO("key", "action")
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString accent MEMBER accent)

public:
    QString action;
    QString label;
    QString accent; // palette role
};
