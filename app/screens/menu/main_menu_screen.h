#pragma once

#include "lists/record_list_model.h"
#include "navigation/screen_controller.h"
#include "screens/menu/menu_rows.h"

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class AppState;

// The hub: clocks, account badge, night-mode and settings buttons, and the
// tool list. Every tool opens on top of it.
class Clock;

class MainMenuScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(QString utcTime READ utcTime NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    Q_PROPERTY(QString localTime READ localTime NOTIFY clockChanged)
    Q_PROPERTY(RowListModel* sections READ sections CONSTANT)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY accountChanged)
    // The signed-in user's name in capitals, "OFFLINE" without a session.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY accountChanged)

public:
    explicit MainMenuScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/menu/MainMenuPage.qml"); }

    QString utcTime() const { return m_utcTime; }
    QString dateText() const { return m_dateText; }
    QString localTime() const { return m_localTime; }
    RecordListModel<MenuSectionRow>* sections() { return &m_sections; }
    QString versionLabel() const;
    bool signedIn() const;
    QString badgeText() const;

    // Opens the tool of a menu item (its key) or the settings on top of the menu.
    Q_INVOKABLE void openTool(const QString& key);
    Q_INVOKABLE void toggleNightMode();

    static QString formatUtcTime(const QDateTime& utc);
    static QString formatDate(const QDateTime& utc);
    static QString formatLocalTime(const QDateTime& local);

Q_SIGNALS:
    void clockChanged();
    void accountChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    void updateClock();

    const Clock& m_timeSource;
    AppState& m_state;
    RecordListModel<MenuSectionRow> m_sections;
    QTimer m_clock;
    QString m_utcTime;
    QString m_dateText;
    QString m_localTime;
};
