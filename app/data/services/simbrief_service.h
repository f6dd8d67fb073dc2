#pragma once

#include "data/flight/current_flight.h"
#include "data/simbrief/simbrief_ofp.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class HttpClient;
class PreferencesStore;

// The pilot's latest flight plan from the SimBrief fetcher, and the Pilot ID
// it is fetched for, kept in the preferences store. Every load is a fresh
// request; failures reach the caller as AppError with a message the pilot can
// read, after a log line.
class SimbriefService {
public:
    static inline const QString pilotIdKey = QStringLiteral("simbrief_pilot_id");
    static constexpr std::chrono::seconds requestTimeout{15};
    // Plans run to several hundred kilobytes; far larger answers are refused unread.
    static constexpr qint64 maxAnswerBytes = 16ll * 1024 * 1024;

    SimbriefService(HttpClient& http, PreferencesStore& preferences, QString fetcherBaseUrl);

    // The ID last read by init or set by savePilotId; none before init and
    // when nothing was ever stored.
    std::optional<QString> pilotId() const { return m_pilotId; }

    // Reads the stored Pilot ID. Raises AppError when the stored value cannot
    // be read (pilotId is then none).
    QCoro::Task<> init();
    // Keeps the ID at once, then stores it; raises AppError when the store
    // cannot write it.
    QCoro::Task<> savePilotId(QString pilotId);
    // Fetches and reads the plan off the user-interface thread. Leaves the
    // stored Pilot ID alone.
    QCoro::Task<SimbriefOFP> fetchOFP(QString pilotId);

    // The fetcher's address for a Pilot ID, the ID percent-encoded.
    QUrl requestUrl(const QString& pilotId) const;

    // Reads a complete answer: a JSON object, unless the fetcher reports an
    // error in it. Raises AppError with the message to show; fields it could
    // not use are appended to `ignored`.
    static SimbriefOFP readAnswer(const QByteArray& body, QStringList* ignored);

    // Called with the plan's flight each time fetchOFP has read a plan, before
    // it returns it: the composition root makes it the current flight.
    void setPlanLoadedHandler(std::function<void(const CurrentFlight&)> handler);

private:
    // The answer as a JSON object, unless the fetcher reports an error in it.
    static Json checkedAnswer(const QByteArray& body);
    QCoro::Task<SimbriefOFP> fetch(QString pilotId);

    HttpClient& m_http;
    PreferencesStore& m_preferences;
    QString m_baseUrl;
    std::optional<QString> m_pilotId;
    std::function<void(const CurrentFlight&)> m_planLoaded;
};
