/*
 * Checks a version file on the checklist server for a build newer than this one, and stores the
 * version the pilot chose to skip. The URL of the version file is built once, in the constructor.
 * checkForUpdate fetches it and hands the text to readVersionFile. Every failure in that check,
 * whether HTTP, network or format, ends as no update; HTTP failures end silently and the others
 * with a log line. hasSkippedVersion and skipVersion read and write one preferences key, and both
 * swallow store errors.
 */
#include "data/services/update_service.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/http_client.h"
#include "core/json.h"
#include "core/json_format_error.h"
#include "core/json_text.h"
#include "core/preferences_store.h"

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    // A key whose value is null counts as absent, so the field keeps its default.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A number cut to its integer part (12.9 is build 12); values beyond the
// integer range are held at its ends rather than wrapped.
qint64 truncatedBuildNumber(const Json& value) {
    // Checked before the signed case; unsigned values above the signed maximum are clamped to that
    // maximum instead of being wrapped.
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                    : qint64(number);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (!value.is_number_float())
        throw AppError("TypeError: \"build_number\" should be a number but is " + json::typeName(value));
    const double number = std::trunc(value.get<double>());
    if (std::isnan(number))
        throw AppError("TypeError: \"build_number\" is not a number");
    // The bounds lie just inside ±2^63, so the conversion below never overflows. For example, 1e19
    // becomes the largest qint64.
    if (number >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(number);
}

} // namespace

UpdateService::UpdateService(HttpClient& http, PreferencesStore& preferences, QString checklistBaseUrl)
    : m_http(http), m_preferences(preferences) {
    // Trailing slashes are removed so that "base/" and "base" give the same version-file URL.
    while (checklistBaseUrl.endsWith('/'))
        checklistBaseUrl.chop(1);
    m_versionFileUrl = checklistBaseUrl + "/version.json";
}

std::optional<UpdateInfo> UpdateService::readVersionFile(const QString& body) {
    const Json file = json::parse(body);
    json::requireObject(file, "the version file");
    UpdateInfo info;
    if (const Json* version = member(file, "version"))
        info.version = json::valueText(*version);
    if (const Json* build = member(file, "build_number"))
        info.buildNumber = truncatedBuildNumber(*build);
    if (const Json* changelog = member(file, "changelog")) {
        // The changelog type is checked before the build number is compared, so a malformed file
        // raises an error even when its build is not newer.
        if (!changelog->is_array())
            throw AppError("TypeError: \"changelog\" should be an array but is " +
                           json::typeName(*changelog));
        for (const Json& entry : *changelog)
            info.changelog.append(json::valueText(entry));
    }
    // An equal build number counts as no update, and so does a missing one, which stays at 0.
    if (info.buildNumber <= AppConstants::buildNumber)
        return std::nullopt;
    // is_critical is read only once the build is known to be newer.
    info.isCritical = json::readBool(file, "is_critical");
    return info;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateService::checkForUpdate() {
    try {
        QUrl url(m_versionFileUrl);
        HttpHeaders noHeaders;
        std::chrono::milliseconds timeLimit = 10s;
        const HttpResponse response = co_await m_http.get(std::move(url), std::move(noHeaders), timeLimit);
        // A status other than 200 returns none without a log line.
        if (response.statusCode != 200)
            co_return std::nullopt;
        const QString text = co_await textOf(response);
        co_return readVersionFile(text);
    } catch (const json::FormatError& error) {
        DebugLog::write("Error checking for updates: " + errorText(error) + " (" + error.detail() + ")");
    } catch (const std::exception& error) {
        DebugLog::write("Error checking for updates: " + errorText(error));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> UpdateService::hasSkippedVersion(QString version) {
    try {
        const std::optional<QString> skipped = m_preferences.getString(skippedVersionKey);
        // Store errors count as not skipped, so a pilot will see an offered update again rather
        // than lose it.
        co_return skipped&&* skipped == version;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> UpdateService::skipVersion(QString version) {
    try {
        // A failed write is only logged, so the caller cannot tell whether the skip was stored.
        m_preferences.setString(skippedVersionKey, version);
    } catch (const std::exception& error) {
        DebugLog::write("Error skipping version: " + errorText(error));
    }
    co_return;
}
