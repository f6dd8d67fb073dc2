/*
 * Runs one screen's update dialog. show stores the update and registers the dialog as an overlay
 * of its parent screen; close removes it and emits closed. When the parent is not a
 * ScreenController, the overlay calls are skipped. skip records the version through the service in
 * a detached task and then closes. showUpdateDialogIfAvailable awaits the check and the skipped
 * flag, and after each await confirms the screen still exists and is shown.
 */
#include "widgets/update_dialog.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/detached_task.h"
#include "core/url_opener.h"
#include "navigation/screen_controller.h"

#include <QPointer>

UpdateDialog::UpdateDialog(UpdateService& service, UrlOpener& urls, QObject* parent)
    : QObject(parent), m_service(service), m_urls(urls) {}

ScreenController* UpdateDialog::owner() const {
    return qobject_cast<ScreenController*>(parent());
}

void UpdateDialog::show(UpdateInfo info) {
    m_info = std::move(info);
    m_open = true;
    m_messages.hide();
    // Esc and the back key remind later, as LATER does, critical or not.
    if (ScreenController* screen = owner())
        screen->overlayOpened(this, [this] { later(); });
    Q_EMIT changed();
}

void UpdateDialog::close() {
    // This guard stops overlayClosed and closed from firing twice, for example when skipAndClose
    // finishes after LATER was tapped.
    if (!m_open)
        return;
    m_open = false;
    if (ScreenController* screen = owner())
        screen->overlayClosed(this);
    m_messages.hide();
    Q_EMIT changed();
    Q_EMIT closed();
}

QString UpdateDialog::title() const {
    return m_info.isCritical ? "CRITICAL UPDATE" : "UPDATE AVAILABLE";
}

QString UpdateDialog::versionText() const {
    return "Version " + m_info.version + " (Build " + QString::number(m_info.buildNumber) + ")";
}

void UpdateDialog::skip() {
    if (m_open && !m_info.isCritical)
        detach(skipAndClose(), "Skipping this version");
}

QCoro::Task<> UpdateDialog::skipAndClose() {
    // The dialog may be destroyed while the skip is awaited; the pointer then reads null and close
    // is not called.
    QPointer<UpdateDialog> self(this);
    co_await m_service.skipVersion(m_info.version);
    if (self)
        close();
}

void UpdateDialog::tapOutside() {
    // A tap on a closed dialog does nothing, because close returns early.
    if (!m_info.isCritical)
        close();
}

void UpdateDialog::openStorePage() {
    // When the page cannot be opened, the dialog stays open and shows the failure in its message
    // bar.
    if (m_urls.open(QUrl(AppConstants::storeUrl)))
        close();
    else
        m_messages.showFailure(storeFailureMessage, 4000);
}

QCoro::Task<> showUpdateDialogIfAvailable(ScreenController& screen, UpdateDialog& dialog,
                                          UpdateService& service) {
    // The dialog belongs to the screen: both are gone if the screen is.
    QPointer<ScreenController> caller(&screen);
    try {
        const std::optional<UpdateInfo> info = co_await service.checkForUpdate();
        // The screen can close or hide during the check; the dialog is then never shown.
        if (!info || !caller || !caller->isShown())
            co_return;
        const bool skipped = co_await service.hasSkippedVersion(info->version);
        // Checked again because the second await leaves the same gap.
        if (caller && caller->isShown() && UpdateDialog::isDue(*info, skipped))
            dialog.show(*info);
    } catch (const std::exception& error) {
        // Failures are only logged; the user sees nothing.
        DebugLog::write("Error checking for updates: " + errorText(error));
    }
}
