#pragma once

#include "screens/screen_controller.h"

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QVariantList>

class AppState;

// The hub: clocks, account badge, night-mode and settings buttons, and the
// tool list. Every tool opens on top of it.
class MainMenuScreen : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QString utcTime READ utcTime NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    Q_PROPERTY(QString localTime READ localTime NOTIFY clockChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)

public:
    explicit MainMenuScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/main_menu_screen.qml"); }

    QString utcTime() const { return m_utcTime; }
    QString dateText() const { return m_dateText; }
    QString localTime() const { return m_localTime; }
    QVariantList sections() const;
    QString versionLabel() const;

    // Opens the tool of a menu item (its key) or the settings on top of the menu.
    Q_INVOKABLE void openTool(const QString& key);
    Q_INVOKABLE void toggleNightMode();

    void _updateClock();

    static QString formatUtcTime(const QDateTime& utc);
    static QString formatDate(const QDateTime& utc);
    static QString formatLocalTime(const QDateTime& local);

Q_SIGNALS:
    void clockChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    void _navigate(ScreenController* screen);

    AppState& m_state;
    QTimer m_clock;
    QString m_utcTime;
    QString m_dateText;
    QString m_localTime;
};
