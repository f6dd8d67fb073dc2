/*
 * Talks to the checklist server through HttpClient and keeps downloaded checklists in the
 * preferences store. Each checklist has keys for its text, download time and version, and one
 * ordered list holds the ids. Every fetch follows the same path: a GET with a time limit from
 * DownloadLimits, then a refusal of anything but status 200 or of text longer than the character
 * limit, then decoding on a worker through background::readDocument. Only downloadChecklist stores
 * what it fetched. The fetch methods log their errors and rethrow them, while loading a stored
 * copy logs the error and answers none. Until init runs, the default server address stands.
 */
#include "data/services/download_manager.h"

#include "core/app_error.h"
#include "core/clock.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/background_parse.h"

namespace {

// Both overloads call the callback only when it is set, since the callbacks default to empty.
void report(const DownloadManager::StatusCallback& onStatus, const QString& text) {
    if (onStatus)
        onStatus(text);
}

void report(const DownloadManager::ProgressCallback& onProgress, const QString& text, double fraction) {
    if (onProgress)
        onProgress(text, fraction);
}

// Counts characters, not bytes, in units of 1024 × 1024, to three significant digits: 5,000,000
// characters gives "4.77".
QString megabytes(qsizetype chars) {
    return QString::number(double(chars) / (1024.0 * 1024.0), 'g', 3);
}

} // namespace

DownloadManager::DownloadManager(HttpClient& http, PreferencesStore& preferences, Clock& clock,
                                 QString defaultServerUrl, DownloadLimits limits)
    : m_http(http), m_preferences(preferences), m_clock(clock),
      m_defaultServerUrl(std::move(defaultServerUrl)), m_serverUrl(m_defaultServerUrl), m_limits(limits) {}

QCoro::Task<> DownloadManager::init() {
    // The default applies only when getString answers none. A stored empty address stays empty,
    // and fetchAvailableChecklists then refuses to run.
    m_serverUrl = m_preferences.getString(serverUrlKey).value_or(m_defaultServerUrl);
    co_return;
}

QCoro::Task<> DownloadManager::setServerUrl(QString url) {
    // The member changes before the write is awaited, so this object uses the new address even if
    // the store write then fails.
    m_serverUrl = url.trimmed();
    co_await m_preferences.setString(serverUrlKey, m_serverUrl);
}

QCoro::Task<> DownloadManager::resetToDefaultServer() {
    m_serverUrl = m_defaultServerUrl;
    co_await m_preferences.setString(serverUrlKey, m_serverUrl);
}

QString DownloadManager::indexUrl() const {
    // Adds a slash only when the address lacks a trailing one: "srv" and "srv/" both give
    // "srv/index.json.php".
    return m_serverUrl + (m_serverUrl.endsWith('/') ? "index.json.php" : "/index.json.php");
}

// Requests and callbacks are named locals: GCC 12 mishandles temporaries and
// capturing lambdas inside co_await expressions.
QCoro::Task<ServerChecklistIndex> DownloadManager::fetchAvailableChecklists(StatusCallback onStatus) {
    // Thrown before the try, so this failure gets no log line, unlike the other failures.
    if (m_serverUrl.isEmpty())
        throw AppError("Server URL not configured");
    try {
        report(onStatus, "CONNECTING TO SERVER");
        QUrl url(indexUrl());
        HttpHeaders noHeaders;
        const std::chrono::milliseconds limit = m_limits.indexTimeout;
        const HttpResponse response = co_await m_http.get(std::move(url), std::move(noHeaders), limit);
        // Any status but 200 counts as a failure, including other 2xx codes.
        if (response.statusCode != 200)
            throw AppError("Server returned " + QString::number(response.statusCode));
        QString text = co_await textOf(response);
        // The limit is checked on the received text before parsing, so an oversized answer never
        // reaches the decoder.
        if (text.size() > m_limits.maxDocumentChars)
            throw AppError("The checklist index is too large (" + megabytes(text.size()) + " MB)");
        report(onStatus, "PARSING INDEX");
        ServerChecklistIndex index = co_await background::readDocument<ServerChecklistIndex>(std::move(text));
        co_return index;
    } catch (const std::exception& error) {
        // Logged, then rethrown unchanged for the caller to handle.
        DebugLog::write("Error fetching index: " + errorText(error));
        throw;
    }
}

QCoro::Task<ChecklistDataFile> DownloadManager::fetchChecklistOnline(QString id, QString url,
                                                                     StatusCallback onStatus) {
    try {
        report(onStatus, "LOADING " + id);
        QUrl address(url);
        HttpHeaders noHeaders;
        const std::chrono::milliseconds limit = m_limits.fileTimeout;
        const HttpResponse response = co_await m_http.get(std::move(address), std::move(noHeaders), limit);
        if (response.statusCode != 200)
            throw AppError("Fetch failed: " + QString::number(response.statusCode));
        QString text = co_await textOf(response);
        if (text.size() > m_limits.maxDocumentChars)
            throw AppError("The checklist file is too large (" + megabytes(text.size()) + " MB)");
        report(onStatus, "PARSING DATA");
        ChecklistDataFile file = co_await background::readDocument<ChecklistDataFile>(std::move(text));
        co_return file;
    } catch (const std::exception& error) {
        DebugLog::write("Error fetching checklist: " + errorText(error));
        throw;
    }
}

QCoro::Task<ChecklistDataFile> DownloadManager::downloadChecklist(QString id, QString url,
                                                                  ProgressCallback onProgress) {
    try {
        report(onProgress, "DOWNLOADING " + id, 0.0);
        QUrl address(url);
        HttpHeaders noHeaders;
        const std::chrono::milliseconds limit = m_limits.fileTimeout;
        const HttpResponse response = co_await m_http.get(std::move(address), std::move(noHeaders), limit);
        if (response.statusCode != 200)
            throw AppError("Download failed: " + QString::number(response.statusCode));
        // Unlike in the other fetches, the text is not moved into the decoder, because the same
        // text is stored afterwards.
        const QString text = co_await textOf(response);
        if (text.size() > m_limits.maxDocumentChars)
            throw AppError("The checklist file is too large (" + megabytes(text.size()) + " MB)");
        report(onProgress, "PARSING DATA", 0.5);
        // Decoding comes before the save, so text that fails to decode is never stored and any
        // earlier copy stays as it was.
        ChecklistDataFile file = co_await background::readDocument<ChecklistDataFile>(text);
        report(onProgress, "SAVING LOCALLY", 0.8);
        // Stores the text exactly as received, together with the version taken from the decoded
        // file.
        co_await saveOffline(id, text, file.version);
        report(onProgress, "COMPLETE", 1.0);
        co_return file;
    } catch (const std::exception& error) {
        DebugLog::write("Error downloading checklist: " + errorText(error));
        throw;
    }
}

// Text, time, version and the list together: a failed write or a killed
// process leaves no half-stored checklist, and an earlier copy of the same id
// stays usable.
PreferenceWrite DownloadManager::saveOffline(const QString& id, const QString& text, const QString& version) {
    // Local time with milliseconds, in the ISO form that getDownloadTime parses back.
    const QString now = m_clock.nowLocal().toString(Qt::ISODateWithMs);
    PreferenceChanges changes{{dataPrefix + id, text}, {timePrefix + id, now}, {versionPrefix + id, version}};
    QStringList ids = downloadedIds();
    // The id list is rewritten only for a new id, so downloading a stored checklist again keeps
    // the pilot's order.
    if (!ids.contains(id)) {
        ids.append(id);
        changes.append({downloadedListKey, ids});
    }
    // All the changes go through a single apply call, and downloadChecklist awaits the returned
    // write.
    return m_preferences.apply(changes);
}

QCoro::Task<std::optional<ChecklistDataFile>> DownloadManager::loadLocalChecklist(QString id) {
    std::optional<ChecklistDataFile> file;
    try {
        const std::optional<QString> text = m_preferences.getString(dataPrefix + id);
        if (text)
            file = co_await background::readDocument<ChecklistDataFile>(*text);
    } catch (const std::exception& error) {
        // A stored copy that fails to decode is answered as none, so to the caller it looks the
        // same as no copy.
        DebugLog::write("Error loading local checklist: " + errorText(error));
        file.reset();
    }
    co_return file;
}

QStringList DownloadManager::downloadedIds() const {
    // An absent list reads as empty.
    return m_preferences.getStringList(downloadedListKey).value_or(QStringList());
}

QCoro::Task<QStringList> DownloadManager::getDownloadedChecklists() {
    co_return downloadedIds();
}

QCoro::Task<> DownloadManager::reorderChecklists(QStringList ids) {
    // Written as given: the ids are not checked against the stored files.
    co_await m_preferences.setStringList(downloadedListKey, ids);
}

QCoro::Task<std::optional<QString>> DownloadManager::getLocalVersion(QString id) {
    co_return m_preferences.getString(versionPrefix + id);
}

QCoro::Task<std::optional<QDateTime>> DownloadManager::getDownloadTime(QString id) {
    const std::optional<QString> text = m_preferences.getString(timePrefix + id);
    if (!text)
        co_return std::nullopt;
    // Text that does not parse gives none, never an invalid time.
    const QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!time.isValid())
        co_return std::nullopt;
    co_return time;
}

// The list goes first: should a later removal fail, what is left is invisible
// rather than a listed checklist without its data.
QCoro::Task<> DownloadManager::removeDownloadedChecklist(QString id) {
    QStringList ids = downloadedIds();
    // The list is written only when the id was in it. The data, time and version keys are removed
    // either way, one after another.
    if (ids.removeAll(id) > 0)
        co_await m_preferences.setStringList(downloadedListKey, ids);
    co_await m_preferences.remove(dataPrefix + id);
    co_await m_preferences.remove(timePrefix + id);
    co_await m_preferences.remove(versionPrefix + id);
}

QCoro::Task<QList<ChecklistUpdateInfo>> DownloadManager::checkForUpdates(ServerChecklistIndex index) {
    const QStringList ids = downloadedIds();
    QList<ChecklistUpdateInfo> updates;
    for (const ServerChecklist& entry : index.checklists) {
        // Index entries that were never downloaded are skipped.
        if (!ids.contains(entry.id))
            continue;
        const std::optional<QString> stored = m_preferences.getString(versionPrefix + entry.id);
        // A stored file with no recorded version is not reported. Any difference is reported, even
        // an older server version: stored "1.2" against index "1.1" reports an update.
        if (stored && *stored != entry.version)
            updates.append(ChecklistUpdateInfo{entry.id});
    }
    co_return updates;
}
