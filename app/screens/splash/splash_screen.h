#pragma once

#include "navigation/screen_controller.h"
#include "widgets/update_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>

class AppState;
class UpdateService;

// The first screen: runs the visible start-up sequence with a status line and
// a progress bar, offers a published update, restores the account, and then
// gives way to the login, the verification or the main menu screen.
class SplashScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(double progress READ progress NOTIFY statusChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY statusChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY statusChanged)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(QString developerName READ developerName CONSTANT)
    Q_PROPERTY(UpdateDialog* updateDialog READ updateDialog CONSTANT)

public:
    struct Options {
        // Reloads the checklist server client; none: the step is its pause alone.
        std::function<QCoro::Task<>()> initDownloadManager;
        // Scales every pause of the sequence (tests run it faster).
        double pauseScale = 1.0;
        // Off: the screen shows its initial state and runs nothing (screenshots).
        bool runSequence = true;
    };

    explicit SplashScreen(AppState& state, QObject* parent = nullptr);
    SplashScreen(AppState& state, UpdateService& updates, Options options, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/splash/SplashPage.qml"); }

    QString statusText() const { return m_statusText; }
    double progress() const { return m_progress; }
    QString percentText() const;
    bool hasError() const { return m_hasError; }
    QString versionLabel() const;
    QString developerName() const { return QStringLiteral("AVILUNE AVIONICS"); }
    UpdateDialog* updateDialog() { return &m_updateDialog; }

    void updateStatus(const QString& text, double value);
    void showError();

Q_SIGNALS:
    void statusChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    void navigateToHome();
    QCoro::Task<> checkForUpdates();
    QCoro::Task<> startLoading();
    QCoro::Task<> pause(std::chrono::milliseconds duration);
    QCoro::Task<> runSteps();

    AppState& m_state;
    UpdateService& m_updates;
    Options m_options;
    UpdateDialog m_updateDialog;
    bool m_started = false;
    QString m_statusText = QStringLiteral("INITIALIZING");
    double m_progress = 0.0;
    bool m_hasError = false;
};
