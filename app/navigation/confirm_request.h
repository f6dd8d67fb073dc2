#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One answer of a confirmation: a flat text button, or, when the question asks
// for wide buttons, a framed or filled box of half the panel's width.
struct ConfirmButton {
    Q_GADGET
    QML_VALUE_TYPE(confirmButton)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString textRole MEMBER textRole)
    Q_PROPERTY(bool bold MEMBER bold)
    Q_PROPERTY(QString fillRole MEMBER fillRole)
    Q_PROPERTY(QString frameRole MEMBER frameRole)

public:
    QString label;
    // Colours are palette role names; no fill or frame when empty.
    QString textRole = QStringLiteral("fixedSecondaryText");
    bool bold = false;
    QString fillRole = QString();
    QString frameRole = QString();

    bool operator==(const ConfirmButton&) const = default;
};

// A yes-or-no question put to the pilot: what the dialog says and how it
// looks. Dialogs keep fixed colours in day and night.
struct ConfirmRequest {
    Q_GADGET
    QML_VALUE_TYPE(confirmRequest)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString titleRole MEMBER titleRole)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString subject MEMBER subject)
    Q_PROPERTY(QString subjectDetail MEMBER subjectDetail)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString messageRole MEMBER messageRole)
    Q_PROPERTY(int messageSize MEMBER messageSize)
    Q_PROPERTY(QString panelRole MEMBER panelRole)
    Q_PROPERTY(int maximumWidth MEMBER maximumWidth)
    Q_PROPERTY(bool wideButtons MEMBER wideButtons)
    Q_PROPERTY(ConfirmButton no MEMBER no)
    Q_PROPERTY(ConfirmButton yes MEMBER yes)

public:
    QString title;
    // Colours are palette role names.
    QString titleRole = QStringLiteral("fixedText");
    // A Material icon name shown before the title in its colour; none when empty.
    QString icon;
    // What the question is about, in a framed box above the message (a bold
    // line and a detail line); no box when empty.
    QString subject;
    QString subjectDetail;
    QString message;
    QString messageRole = QStringLiteral("fixedSecondaryText");
    int messageSize = 13;
    QString panelRole = QStringLiteral("fixedPanel");
    int maximumWidth = 440;
    // Two buttons sharing the panel's width, the icon framed; otherwise flat
    // text buttons at the right.
    bool wideButtons = false;
    // The cancelling answer: also a tap beside the panel, Esc and the back key.
    ConfirmButton no{QStringLiteral("CANCEL")};
    ConfirmButton yes;

    bool operator==(const ConfirmRequest&) const = default;
};
