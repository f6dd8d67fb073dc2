#pragma once

#include "data/services/update_service.h"
#include "widgets/message_bar.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ScreenController;
class UrlOpener;

// The update dialog of one screen: the new version, its changes, and the
// choices to skip it (not for a critical update), to be reminded later, or to
// open the program's store page.
class UpdateDialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateDialogState)
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(bool isCritical READ isCritical NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(QStringList changelog READ changelog NOTIFY changed)
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)

public:
    static inline const QString storeFailureMessage = QStringLiteral("Could not open Play Store");

    // `parent` is normally the screen the dialog is shown over.
    UpdateDialog(UpdateService& service, UrlOpener& urls, QObject* parent = nullptr);

    // Shown when the version has not been skipped, or always when critical.
    static bool isDue(const UpdateInfo& info, bool skipped) { return !skipped || info.isCritical; }

    void show(UpdateInfo info);
    void close();

    bool isOpen() const { return m_open; }
    bool isCritical() const { return m_info.isCritical; }
    QString title() const;
    QString versionText() const;
    QStringList changelog() const { return m_info.changelog; }
    MessageBar* messages() { return &m_messages; }

    Q_INVOKABLE void skip();
    Q_INVOKABLE void later() { close(); }
    Q_INVOKABLE void update() { openStorePage(); }
    // A tap beside the dialog closes it, unless the update is critical.
    Q_INVOKABLE void tapOutside();

Q_SIGNALS:
    void changed();
    // Emitted once per showing, however the dialog was closed.
    void closed();

private:
    ScreenController* owner() const;
    void openStorePage();
    QCoro::Task<> skipAndClose();

    UpdateService& m_service;
    UrlOpener& m_urls;
    UpdateInfo m_info;
    bool m_open = false;
    MessageBar m_messages;
};

// Checks for an update and shows `dialog` (which belongs to `screen`) when one
// is due; does not wait for the dialog to close. Says nothing when there is none.
QCoro::Task<> showUpdateDialogIfAvailable(ScreenController& screen, UpdateDialog& dialog,
                                          UpdateService& service);
