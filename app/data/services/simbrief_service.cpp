/*
 * Fetches the pilot's flight plan from the SimBrief fetcher and keeps the Pilot ID in the
 * preferences store. init and savePilotId keep the cached ID in step with the store. fetchOFP
 * wraps fetch to log failures, and fetch requests the plan, checks its status and size, then
 * parses it off the user-interface thread into both an OFP and a current flight. The flight is
 * passed to the plan-loaded handler before the OFP is returned. Error reports embedded in the
 * answer are turned into AppError by checkedAnswer, which readAnswer shares.
 */
#include "data/services/simbrief_service.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/http_client.h"
#include "core/json_text.h"
#include "core/json_worker.h"
#include "core/preferences_store.h"

#include <utility>

namespace {

QString withoutTrailingSlash(QString address) {
    // Every trailing slash is removed, so "base//" becomes "base" and request paths do not start
    // with a doubled slash.
    while (address.endsWith('/'))
        address.chop(1);
    return address;
}

// The fetcher's own error report: "fetch" holding "status" "Error".
std::optional<QString> reportedError(const Json& answer) {
    const auto fetch = answer.find("fetch");
    // The answer is taken as a plain plan unless it carries a fetch object whose status is exactly
    // the string "Error".
    if (fetch == answer.end() || !fetch->is_object())
        return std::nullopt;
    const auto status = fetch->find("status");
    if (status == fetch->end() || !status->is_string() || status->get_ref<const std::string&>() != "Error")
        return std::nullopt;
    const auto result = fetch->find("result");
    // A blank result would leave the pilot an empty message.
    if (result != fetch->end() && !result->is_null()) {
        const QString text = json::valueText(*result);
        if (!text.trimmed().isEmpty())
            return text;
    }
    // Used both when the result is missing or null and when its text is only whitespace.
    return QStringLiteral("SimBrief API error");
}

} // namespace

SimbriefService::SimbriefService(HttpClient& http, PreferencesStore& preferences, QString fetcherBaseUrl)
    : m_http(http), m_preferences(preferences), m_baseUrl(withoutTrailingSlash(std::move(fetcherBaseUrl))) {}

QCoro::Task<> SimbriefService::init() {
    // Cleared before the read so that, if getString throws, pilotId stays none instead of keeping
    // an older value.
    m_pilotId.reset();
    m_pilotId = m_preferences.getString(pilotIdKey);
    co_return;
}

QCoro::Task<> SimbriefService::savePilotId(QString pilotId) {
    // The cached ID is updated before the write, so it changes even when the store then throws.
    m_pilotId = pilotId;
    m_preferences.setString(pilotIdKey, pilotId);
    co_return;
}

QUrl SimbriefService::requestUrl(const QString& pilotId) const {
    // The ID is percent-encoded so characters such as & or # cannot alter the query string.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(pilotId));
    return QUrl(m_baseUrl + "/api/xml.fetcher.php?userid=" + encoded + "&json=1", QUrl::StrictMode);
}

Json SimbriefService::checkedAnswer(const QByteArray& body) {
    Json answer = json::parseBytes(body);
    json::requireObject(answer, QStringLiteral("the flight plan"));
    if (const std::optional<QString> error = reportedError(answer))
        throw AppError(*error);
    return answer;
}

SimbriefOFP SimbriefService::readAnswer(const QByteArray& body, QStringList* ignored) {
    return SimbriefOFP::fromJson(checkedAnswer(body), ignored);
}

void SimbriefService::setPlanLoadedHandler(std::function<void(const CurrentFlight&)> handler) {
    m_planLoaded = std::move(handler);
}

QCoro::Task<SimbriefOFP> SimbriefService::fetchOFP(QString pilotId) {
    try {
        // Failures are logged once here and then rethrown unchanged to the caller.
        co_return co_await fetch(std::move(pilotId));
    } catch (const std::exception& error) {
        DebugLog::write("SimBrief OFP fetch error: " + errorText(error));
        throw;
    }
}

QCoro::Task<SimbriefOFP> SimbriefService::fetch(QString pilotId) {
    HttpHeaders noHeaders;
    const HttpResponse response = co_await m_http.get(requestUrl(pilotId), std::move(noHeaders),
                                                      std::chrono::milliseconds(requestTimeout));
    if (response.statusCode != 200)
        throw AppError(QStringLiteral("Failed to fetch OFP (HTTP %1)").arg(response.statusCode));
    // The raw bytes are preferred; the decoded text is re-encoded as UTF-8 only when no raw body
    // is present.
    QByteArray body = response.rawBody.isEmpty() ? response.body.toUtf8() : response.rawBody;
    if (body.size() > maxAnswerBytes)
        throw AppError(QStringLiteral("The flight plan is too large (%1 bytes)").arg(body.size()));

    struct Reading {
        SimbriefOFP ofp;
        CurrentFlight flight;
        QStringList ignored;
    };
    // The body is moved into the worker so that parsing, the error check and both conversions run
    // away from the user-interface thread.
    std::function<Reading()> read = [body = std::move(body)]() {
        Reading reading;
        const Json answer = checkedAnswer(body);
        reading.ofp = SimbriefOFP::fromJson(answer, &reading.ignored);
        reading.flight = CurrentFlight::fromSimbriefPlan(answer);
        return reading;
    };
    const Reading reading = co_await json::runOffThread<Reading>(std::move(read));
    if (!reading.ignored.isEmpty())
        DebugLog::write("SimBrief OFP values ignored: " + reading.ignored.join(", "));
    // The handler runs only after the whole answer has been read without error, so a failed fetch
    // never replaces the current flight.
    if (m_planLoaded)
        m_planLoaded(reading.flight);
    co_return reading.ofp;
}
