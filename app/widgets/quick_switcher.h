#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>

class AppState;
class ScreenController;

// The tool switcher in the title bar of every tool screen. Switching replaces
// the tool screens above the main menu by the chosen tool: its saved stack of
// screens when it has one, its first screen otherwise.
class QuickSwitcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentKey READ currentKey CONSTANT)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    using BeforeSwitch = std::function<QCoro::Task<>()>;
    using ScreenFactory = std::function<ScreenController*()>;

    struct Item {
        QString key;
        QString label;
        QString icon;
    };
    static const QList<Item>& items();

    QuickSwitcher(AppState& state, ScreenController& host, QString currentKey, QObject* parent = nullptr);

    QString currentKey() const { return m_currentKey; }
    // One map per entry: key, label, icon, current (dimmed, not tappable), saved (dot).
    QVariantList entries() const;

    void setOnBeforeSwitch(BeforeSwitch callback) { m_onBeforeSwitch = std::move(callback); }

    // Saves (or replaces) the stack, bottom first, that switching to `key` restores.
    static void setRestoreScreen(const QString& key, QList<ScreenFactory> screens);
    static bool hasRestoreScreen(const QString& key);
    static void clearRestoreScreens();

    ScreenController* _defaultScreen(const QString& key) const;
    QCoro::Task<> _onItemTap(QString key);
    void _goToMainMenu();

    // For the view: called when the drop-down opens, and for its taps.
    Q_INVOKABLE void refresh() { Q_EMIT entriesChanged(); }
    Q_INVOKABLE void select(const QString& key);
    Q_INVOKABLE void goToMainMenu() { _goToMainMenu(); }

Q_SIGNALS:
    void entriesChanged();

private:
    AppState& m_state;
    QPointer<ScreenController> m_host;
    QString m_currentKey;
    BeforeSwitch m_onBeforeSwitch;
};
