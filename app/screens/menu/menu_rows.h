#pragma once

#include "lists/row_list_model.h"

#include <QMetaType>
#include <QString>

// A tool tile of the main menu; `key` is what openTool takes.
struct MenuTileRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString accent MEMBER accent)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    QString key;
    QString title;
    QString subtitle;
    QString accent; // palette role
    QString icon;   // Material Icons ligature
};

// A titled section of the main menu with its tiles.
struct MenuSectionRow {
    Q_GADGET
    Q_CLASSINFO("key", "label")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(RowListModel* tiles MEMBER tiles)

public:
    QString label;
    RowListModel* tiles = nullptr; // of MenuTileRow
};
