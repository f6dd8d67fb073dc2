/*
 * Drives VatsimService against a scripted HTTP client and a manual clock. It checks the exact
 * requests sent, how long each kind of answer is reused, how malformed, oversized or failed
 * answers are absorbed and logged, and how concurrent feed queries share one download. Each test
 * builds a fresh Fixture and scripts answers per URL path: queueAnswer for one-shot replies,
 * setAnswer for the fallback. It then calls the service through answerOf, which reduces each
 * operation to a short string that can be compared with neutralAnswer or an earlier call. Time
 * moves only through ManualClock::advance, so lifetimes are crossed in exact millisecond steps.
 */
#include "core/app_error.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "core/network_failure.h"
#include "data/services/vatsim_service.h"
#include "log_capture.h"
#include "wait_for.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QHash>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Answers each path from a queue of scripted answers, then with its standing
// answer; notes every request. An answer with status 0 is a network that
// cannot be reached, -1 one that does not answer in time.
class ScriptedHttpClient : public HttpClient {
public:
    // Defaults to status 200. delayMs holds the reply back through a coroutine sleep, so several
    // calls can be waiting before any answer arrives, as sharesOneFeedDownload needs.
    struct Answer {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
    };

    // Replaces any earlier standing answer for the path; it is used only once that path's queue is
    // empty.
    void setAnswer(const QString& path, Answer answer) { m_standing.insert(path, std::move(answer)); }
    // Queued answers are used first-in first-out, one per request. Queueing a good answer before
    // setting a failing standing one therefore gives exactly one success, then failures.
    void queueAnswer(const QString& path, Answer answer) { m_queued[path].append(std::move(answer)); }

    // Records the request before choosing an answer, so sentTo also counts requests that end in a
    // thrown NetworkError. Answers are keyed by path alone, so a query string such as the station
    // id never selects a different answer.
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        m_sent.append(request);
        const QString path = request.url.path();
        Answer answer;
        // value() gives an empty list for an unknown path without inserting one; operator[] is
        // used only after the list is known to be non-empty.
        if (!m_queued.value(path).isEmpty())
            answer = m_queued[path].takeFirst();
        else if (m_standing.contains(path))
            answer = m_standing.value(path);
        else
            answer = Answer{404, "Not Found"};
        // The delay comes before the status checks, so scripted failures also arrive late.
        if (answer.delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(answer.delayMs));
        // Status 0 and -1 never yield a response. They throw with a failure kind, which the
        // failure tests expect the service to report as NO CONNECTION or TIME-OUT.
        if (answer.status == 0)
            throw NetworkError(NetworkFailure::noConnection, QStringLiteral("Host not found"));
        if (answer.status == -1)
            throw NetworkError(NetworkFailure::timeOut, QStringLiteral("No answer within 10 s"));
        // The body goes out twice, as UTF-8 decoded text and as raw bytes; the last field is left
        // empty.
        co_return HttpResponse{answer.status, QString::fromUtf8(answer.body), answer.body, {}};
    }

    const QList<HttpRequest>& sent() const { return m_sent; }
    // Matches the exact path and ignores the query, so TAF requests for different stations add to
    // one count.
    int sentTo(const QString& path) const {
        return int(std::count_if(m_sent.begin(), m_sent.end(),
                                 [&](const HttpRequest& request) { return request.url.path() == path; }));
    }

private:
    // Fallback answer per path, reused for every request after the queue is drained; unknown paths
    // get 404.
    QHash<QString, Answer> m_standing;
    // One-shot answers per path, consumed before the standing one.
    QHash<QString, QList<Answer>> m_queued;
    // Every request, in the order send received it, failures included.
    QList<HttpRequest> m_sent;
};

// Reads a file below the directory the build defines as AVILUNE_TEST_DATA_DIR. A missing file
// aborts the whole run through qFatal, not just one row.
QByteArray fixture(const QString& path) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return file.readAll();
}

// Each service operation a data row can name. pathOf, logPrefix, goodAnswer, answerOf and
// neutralAnswer each switch over it, so a new value needs a case in all five.
enum class Operation { metar, taf, sigmet, feed, events };

// These are compared with request.url.path(), so they hold no host and no query.
const QString metarPath = "/metar.php";
const QString tafPath = "/api/data/taf";
const QString sigmetPath = "/api/data/airsigmet";
const QString feedPath = "/v3/vatsim-data.json";
const QString eventsPath = "/api/v2/events/latest";

QString pathOf(Operation operation) {
    switch (operation) {
    case Operation::metar:
        return metarPath;
    case Operation::taf:
        return tafPath;
    case Operation::sigmet:
        return sigmetPath;
    case Operation::feed:
        return feedPath;
    case Operation::events:
        return eventsPath;
    }
    // Reached only for a value outside the enum; it keeps every path returning.
    return {};
}

// The text the service is expected to put before each logged failure; tests search for it with
// log.contains.
QString logPrefix(Operation operation) {
    switch (operation) {
    case Operation::metar:
        return "METAR fetch error: ";
    case Operation::taf:
        return "TAF fetch error: ";
    case Operation::sigmet:
        return "SIGMET/AIRMET fetch error: ";
    case Operation::feed:
        return "VATSIM data fetch error: ";
    case Operation::events:
        return "VATSIM events fetch error: ";
    }
    return {};
}

// The trailing newline makes the trimming checked in answersMetarText visible.
const QByteArray goodMetar = "EDDF 161220Z 24010KT 9999 FEW030 08/02 Q1015 NOSIG\n";

// Bodies that parse to something other than the neutral result, which keepsAnswersForTheirLifetime
// verifies before relying on it.
QByteArray goodAnswer(Operation operation) {
    switch (operation) {
    case Operation::metar:
        return goodMetar;
    case Operation::taf:
        return fixture("weather/taf_epoch_times.json");
    case Operation::sigmet:
        return fixture("weather/sigmet_epoch_times.json");
    case Operation::feed:
        return fixture("network/vatsim_feed_small.json");
    case Operation::events:
        return fixture("network/vatsim_events.json");
    }
    return {};
}

// What the operation answers, in a few words that tell results apart.
QString answerOf(VatsimService& service, Operation operation) {
    switch (operation) {
    case Operation::metar: {
        // The station is passed in lower case, yet requestsTheServices expects EDDF in the URL.
        const std::optional<QString> metar = runTask(service.getMetar("eddf"));
        return metar ? *metar : QStringLiteral("(none)");
    }
    case Operation::taf: {
        const std::optional<TafData> taf = runTask(service.getTaf("kord"));
        // Pairs the period count with the first 16 raw characters, so different TAFs give
        // different strings.
        return taf ? QStringLiteral("%1 periods: %2").arg(taf->forecasts.size()).arg(taf->rawTaf.left(16))
                   : QStringLiteral("(none)");
    }
    case Operation::sigmet: {
        const QList<SigmetAirmetEntry> list = runTask(service.getSigmetAirmet());
        return QStringLiteral("%1 advisories").arg(list.size());
    }
    case Operation::feed: {
        // Runs two feed queries. Stats are added only when a feed is held, then the EDDF
        // controller count. With nothing held, parts is empty and the result is ", 0 at EDDF", the
        // neutral answer.
        const std::optional<NetworkStats> stats = runTask(service.getNetworkStats());
        QStringList parts;
        if (stats)
            parts << QStringLiteral("atis=%1").arg(stats->atis)
                  << QStringLiteral("controllers=%1").arg(stats->controllers)
                  << QStringLiteral("pilots=%1").arg(stats->pilots);
        // A failed refresh leaves the old fetch time, so this second query can send its own feed
        // request. That is why keepsAnswersForTheirLifetime checks only for at least two requests.
        const QList<VatsimController> frankfurt = runTask(service.getAirportControllers("eddf"));
        return parts.join(' ') + QStringLiteral(", %1 at EDDF").arg(frankfurt.size());
    }
    case Operation::events: {
        QStringList names;
        for (const VatsimEvent& event : runTask(service.getEvents()))
            names.append(event.name);
        // With no events the join is empty, giving "0 events " with a trailing space, which
        // neutralAnswer matches.
        return QStringLiteral("%1 events %2").arg(names.size()).arg(names.join('|'));
    }
    }
    return {};
}

// What answerOf returns when nothing is held, matching its fallbacks case by case.
QString neutralAnswer(Operation operation) {
    switch (operation) {
    case Operation::metar:
    case Operation::taf:
        return "(none)";
    case Operation::sigmet:
        return "0 advisories";
    case Operation::feed:
        return ", 0 at EDDF";
    case Operation::events:
        return "0 events ";
    }
    return {};
}

// Each test or block gets its own client, clock and service, so nothing cached carries over
// between rows. The service is built from http and clock, so they are declared before it.
struct Fixture {
    ScriptedHttpClient http;
    // A fixed UTC start, so fetchedAt can be compared exactly with nowUtc.
    ManualClock clock{QDateTime(QDate(2026, 12, 16), QTime(15, 0), Qt::UTC)};
    // The data host ends in a slash and the others do not. requestsTheServices expects both forms
    // to yield URLs with single slashes.
    VatsimService service{http, clock,
                          VatsimService::Hosts{"https://data.test/", "https://metar.test", "https://awc.test",
                                               "https://events.test"}};
};

} // namespace

// Registers Operation with the metatype system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Operation)

class VatsimServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsTheServices_data();
    void requestsTheServices();
    void answersMetarText_data();
    void answersMetarText();
    void keepsAnswersForTheirLifetime_data();
    void keepsAnswersForTheirLifetime();
    void keepsTafPerStation();
    void withstandsBadAnswers_data();
    void withstandsBadAnswers();
    void readsTheLiveWeatherForms();
    void answersFromTheHeldFeed();
    void sharesOneFeedDownload_data();
    void sharesOneFeedDownload();
    void decodesMetarWithoutState();
    void failuresSayWhyAndKeepWhatIsHeld_data();
    void failuresSayWhyAndKeepWhatIsHeld();
    void notAMetarIsAFailure_data();
    void notAMetarIsAFailure();
};

// One row per operation, with the full URL and the timeout, in seconds, that its request must
// carry.
void VatsimServiceTest::requestsTheServices_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("timeoutSeconds");

    QTest::newRow("metar") << Operation::metar << "https://metar.test/metar.php?id=EDDF" << 10;
    QTest::newRow("taf") << Operation::taf << "https://awc.test/api/data/taf?ids=KORD&format=json" << 10;
    QTest::newRow("sigmet") << Operation::sigmet << "https://awc.test/api/data/airsigmet?format=json" << 15;
    QTest::newRow("feed") << Operation::feed << "https://data.test/v3/vatsim-data.json" << 15;
    QTest::newRow("events") << Operation::events << "https://events.test/api/v2/events/latest" << 15;
}

// Only the first request is inspected, so for the feed the later controllers query does not affect
// the check.
void VatsimServiceTest::requestsTheServices() {
    QFETCH(Operation, operation);
    QFETCH(int, timeoutSeconds);
    Fixture fixture;
    fixture.http.setAnswer(pathOf(operation), {200, goodAnswer(operation)});
    answerOf(fixture.service, operation);
    QVERIFY(!fixture.http.sent().isEmpty());
    const HttpRequest& request = fixture.http.sent().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // Compares the whole URL string, including the upper-cased station id and the order of query
    // parameters.
    QTEST(request.url.toString(), "url");
    // Seconds become milliseconds here: 10 gives 10000 ms, 15 gives 15000 ms.
    QCOMPARE(request.timeout, std::chrono::milliseconds(timeoutSeconds * 1000));
    // Requests are plain GETs with no extra headers and no body.
    QVERIFY(request.headers.isEmpty());
    QVERIFY(request.body.isEmpty());
}

void VatsimServiceTest::answersMetarText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("metar");
    QTest::addColumn<bool>("logged");

    // The expected text is the body without its trailing newline.
    QTest::newRow("report, trimmed") << 200 << goodMetar << QString::fromUtf8(goodMetar.trimmed()) << false;
    // Whitespace alone counts as the service having no report: no value, and no log line.
    QTest::newRow("blank body") << 200 << QByteArray(" \n ") << "(none)" << false;
    QTest::newRow("empty body") << 200 << QByteArray() << "(none)" << false;
    // A status other than 200 is a failed fetch now, logged like any other.
    QTest::newRow("not found") << 404 << QByteArray("No METAR") << "(none)" << true;
    QTest::newRow("server error") << 503 << QByteArray("<html>503</html>") << "(none)" << true;
    QTest::newRow("transport failure") << 0 << QByteArray() << "(none)" << true;
    // 1 << 20 is 1,048,576 bytes of 'M' with status 200; it must give no report and be logged as a
    // failure.
    QTest::newRow("oversized") << 200 << QByteArray(1 << 20, 'M') << "(none)" << true;
}

void VatsimServiceTest::answersMetarText() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, logged);
    Fixture fixture;
    LogCapture log;
    fixture.http.setAnswer(metarPath, {status, body});
    QTEST(answerOf(fixture.service, Operation::metar), "metar");
    // Logged failures follow the prefix with "Exception: ", the form also checked in
    // keepsAnswersForTheirLifetime.
    QCOMPARE(log.contains("METAR fetch error: Exception: "), logged);
    // Never cached.
    answerOf(fixture.service, Operation::metar);
    // Two calls with one standing answer give two requests whatever the status, so even a good
    // report is fetched again.
    QCOMPARE(fixture.http.sentTo(metarPath), 2);
}

void VatsimServiceTest::keepsAnswersForTheirLifetime_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("lifetimeSeconds");

    // Lifetimes: 30 s for the feed, 120 s for a TAF, 300 s for advisories and events.
    QTest::newRow("feed") << Operation::feed << 30;
    QTest::newRow("taf") << Operation::taf << 120;
    QTest::newRow("sigmet") << Operation::sigmet << 300;
    QTest::newRow("events") << Operation::events << 300;
}

// Within its lifetime an answer is reused; after it a new request goes out,
// and when that fails the old answer is given again and the failure logged.
void VatsimServiceTest::keepsAnswersForTheirLifetime() {
    QFETCH(Operation, operation);
    QFETCH(int, lifetimeSeconds);
    Fixture fixture;
    LogCapture log;
    const QString path = pathOf(operation);
    // One good answer, then an unreachable network for every later request.
    fixture.http.queueAnswer(path, {200, goodAnswer(operation)});
    fixture.http.setAnswer(path, {0, {}});

    const QString first = answerOf(fixture.service, operation);
    // Guards against a good answer that parses to the neutral result, which would make the reuse
    // checks meaningless.
    QVERIFY(first != neutralAnswer(operation));
    QCOMPARE(fixture.http.sentTo(path), 1);

    // For the feed, 30 * 1000 - 1 = 29999 ms, one millisecond short of the lifetime. The held
    // answer is still fresh, and no request goes out.
    fixture.clock.advance(qint64(lifetimeSeconds) * 1000 - 1);
    QCOMPARE(answerOf(fixture.service, operation), first);
    QCOMPARE(fixture.http.sentTo(path), 1);
    QVERIFY(log.lines().isEmpty());

    // The extra millisecond reaches exactly the lifetime (30000 ms for the feed), so an answer
    // exactly its lifetime old is treated as stale.
    fixture.clock.advance(1);
    QCOMPARE(answerOf(fixture.service, operation), first);
    QVERIFY(fixture.http.sentTo(path) >= 2);
    // The text after the prefix is the message thrown for status 0.
    QVERIFY(log.contains(logPrefix(operation) + "Exception: Host not found"));

    // A failed refresh leaves the old time: the next call tries again.
    const int sent = fixture.http.sentTo(path);
    answerOf(fixture.service, operation);
    QVERIFY(fixture.http.sentTo(path) > sent);

    // A clock set back does not make the held answer fresh for ever.
    fixture.http.setAnswer(path, {200, goodAnswer(operation)});
    answerOf(fixture.service, operation);
    const int afterRefresh = fixture.http.sentTo(path);
    // Moves the clock an hour before the last fetch; an age below zero must count as stale and
    // trigger a request.
    fixture.clock.advance(-3600 * 1000);
    answerOf(fixture.service, operation);
    QVERIFY(fixture.http.sentTo(path) > afterRefresh);
}

// Station ids are trimmed and upper-cased before lookup, so "KORD" and " kord " share one cached
// entry. KMDW is a separate entry with its own request.
void VatsimServiceTest::keepsTafPerStation() {
    Fixture fixture;
    fixture.http.setAnswer(tafPath, {200, goodAnswer(Operation::taf)});
    QVERIFY(runTask(fixture.service.getTaf("KORD")));
    QVERIFY(runTask(fixture.service.getTaf(" kord ")));
    QCOMPARE(fixture.http.sentTo(tafPath), 1);
    QVERIFY(runTask(fixture.service.getTaf("KMDW")));
    QCOMPARE(fixture.http.sentTo(tafPath), 2);
    // The station in the last request comes out upper-cased.
    QCOMPARE(fixture.http.sent().last().url.query(), QStringLiteral("ids=KMDW&format=json"));
}

void VatsimServiceTest::withstandsBadAnswers_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("logged");

    // Static, so the 62,914,562-byte body is built once rather than per row. It is an empty JSON
    // array padded with spaces: well formed, only oversized.
    static const QByteArray huge = '[' + QByteArray(60 * 1024 * 1024, ' ') + ']';
    const QByteArray html = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                            "<body><h1>Bad Gateway</h1></body></html>";
    const QList<Operation> documents = {Operation::taf, Operation::sigmet, Operation::feed,
                                        Operation::events};
    const QStringList names = {"taf", "sigmet", "feed", "events"};
    // Eight generic rows per document type, each named "<operation>: <case>".
    for (int i = 0; i < documents.size(); ++i) {
        const Operation operation = documents[i];
        const QByteArray name = names[i].toUtf8();
        // Returns the new row by reference so its values can be streamed in; name is captured by
        // reference and lives for this iteration.
        auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", name.constData(), what);
        };
        const QByteArray good = goodAnswer(operation);
        row("not JSON") << operation << 200 << QByteArray("Service temporarily unavailable") << true;
        row("HTML page with 200") << operation << 200 << html << true;
        // Half of the good fixture, cut off mid-document.
        row("truncated") << operation << 200 << good.left(good.size() / 2) << true;
        row("empty body") << operation << 200 << QByteArray() << true;
        row("60 MB") << operation << 200 << huge << true;
        // Valid JSON, but a bare number where an array or object is expected.
        row("a number") << operation << 200 << QByteArray("42") << true;
        // Every row expects a log line, including a 404 whose body is the same HTML page.
        row("not found") << operation << 404 << html << true;
        row("transport failure") << operation << 0 << QByteArray() << true;
    }
    // Wrong types at each level of each document.
    QTest::newRow("taf: an object") << Operation::taf << 200 << QByteArray(R"({"rawTAF": "TAF"})") << true;
    // An empty list is a failure for a TAF, not an answer of "no forecast".
    QTest::newRow("taf: empty list") << Operation::taf << 200 << QByteArray("[]") << true;
    QTest::newRow("taf: element a text") << Operation::taf << 200 << QByteArray(R"(["TAF KORD"])") << true;
    QTest::newRow("taf: periods a number")
        << Operation::taf << 200 << QByteArray(R"([{"fcsts": 3}])") << true;
    QTest::newRow("taf: period time a list")
        << Operation::taf << 200 << QByteArray(R"([{"fcsts": [{"timeFrom": [1]}]}])") << true;
    // 1e308 is close to the largest finite double and far beyond any real time.
    QTest::newRow("taf: absurd time")
        << Operation::taf << 200 << QByteArray(R"([{"validTimeFrom": 1e308}])") << true;
    QTest::newRow("sigmet: an object") << Operation::sigmet << 200 << QByteArray(R"({"data": []})") << true;
    QTest::newRow("sigmet: element a number") << Operation::sigmet << 200 << QByteArray("[1, 2]") << true;
    QTest::newRow("sigmet: altitude a text")
        << Operation::sigmet << 200 << QByteArray(R"([{"altitudeHi1": "FL380"}])") << true;
    QTest::newRow("sigmet: absurd altitude")
        << Operation::sigmet << 200 << QByteArray(R"([{"altLow1": -1e300}])") << true;
    QTest::newRow("feed: a list") << Operation::feed << 200 << QByteArray("[]") << true;
    QTest::newRow("feed: controllers an object")
        << Operation::feed << 200 << QByteArray(R"({"controllers": {}})") << true;
    QTest::newRow("feed: facility a text")
        << Operation::feed << 200 << QByteArray(R"({"controllers": [{"facility": "TWR"}]})") << true;
    QTest::newRow("feed: flight plan a list")
        << Operation::feed << 200 << QByteArray(R"({"pilots": [{"flight_plan": []}]})") << true;
    QTest::newRow("feed: absurd facility")
        << Operation::feed << 200 << QByteArray(R"({"controllers": [{"facility": 1e400}]})") << true;
    QTest::newRow("events: a list") << Operation::events << 200 << QByteArray("[]") << true;
    QTest::newRow("events: data a text")
        << Operation::events << 200 << QByteArray(R"({"data": "none"})") << true;
    QTest::newRow("events: event a number")
        << Operation::events << 200 << QByteArray(R"({"data": [7]})") << true;
    QTest::newRow("events: id a text")
        << Operation::events << 200 << QByteArray(R"({"data": [{"id": "x"}]})") << true;
}

// A bad answer gives the neutral result on a first call, and the held answer
// once one was received; every failure is logged, a non-200 status as well.
void VatsimServiceTest::withstandsBadAnswers() {
    QFETCH(Operation, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, logged);
    const QString path = pathOf(operation);
    {
        // Nothing held, so the bad answer must give the neutral string.
        Fixture fixture;
        LogCapture log;
        fixture.http.setAnswer(path, {status, body});
        QCOMPARE(answerOf(fixture.service, operation), neutralAnswer(operation));
        QCOMPARE(log.contains(logPrefix(operation)), logged);
    }
    {
        Fixture fixture;
        // A good answer is queued before the bad standing one, so an answer is held before the
        // failure.
        fixture.http.queueAnswer(path, {200, goodAnswer(operation)});
        fixture.http.setAnswer(path, {status, body});
        const QString held = answerOf(fixture.service, operation);
        // An hour exceeds every lifetime (the longest is 300 s), so the next call must refresh and
        // meet the bad answer.
        fixture.clock.advance(3600 * 1000);
        LogCapture log;
        QCOMPARE(answerOf(fixture.service, operation), held);
        QCOMPARE(log.contains(logPrefix(operation)), logged);
    }
}

// Checks fields as the fixtures deliver them: TAF periods with cloud layers and a probability, and
// advisories whose validity comes out as ISO 8601 UTC text and whose altitudes come out in feet.
void VatsimServiceTest::readsTheLiveWeatherForms() {
    Fixture fixture;
    fixture.http.setAnswer(tafPath, {200, goodAnswer(Operation::taf)});
    fixture.http.setAnswer(sigmetPath, {200, goodAnswer(Operation::sigmet)});
    const std::optional<TafData> taf = runTask(fixture.service.getTaf("KORD"));
    QVERIFY(taf);
    QCOMPARE(taf->forecasts.size(), 4);
    QCOMPARE(taf->forecasts[1].clouds, QStringList{"OVC008"});
    QCOMPARE(taf->forecasts[2].probability, std::optional<int>(30));
    const QList<SigmetAirmetEntry> advisories = runTask(fixture.service.getSigmetAirmet());
    QCOMPARE(advisories.size(), 4);
    QCOMPARE(advisories[0].validTimeFrom, QStringLiteral("2026-12-16T12:00:00Z"));
    // The low and high bounds are formatted as "<low>ft - <high>ft".
    QCOMPARE(advisories[0].altitudeRange(), QStringLiteral("25000ft - 38000ft"));
}

void VatsimServiceTest::answersFromTheHeldFeed() {
    Fixture fixture;
    // Set up here but not fetched until after the offline block, so the request count below starts
    // from the first query.
    fixture.http.setAnswer(feedPath, {200, goodAnswer(Operation::feed)});
    // With no feed ever received every operation has its empty result.
    {
        // A separate fixture whose feed is unreachable, so nothing is ever held.
        Fixture offline;
        offline.http.setAnswer(feedPath, {0, {}});
        QVERIFY(!runTask(offline.service.getNetworkStats()));
        QVERIFY(runTask(offline.service.getAirportControllers("EDDF")).isEmpty());
        QVERIFY(!runTask(offline.service.getAtis("EDDF")));
        QCOMPARE(runTask(offline.service.getAirportTraffic("EDDF")).flights.size(), 0);
        const RouteControllers route = runTask(offline.service.getRouteControllers("EDDF", "EGLL"));
        QVERIFY(route.departure.isEmpty() && route.enroute.isEmpty() && route.arrival.isEmpty());
    }
    // Airport ids are trimmed and case-folded. All five queries here are answered from a single
    // download, as the count of 1 shows.
    QCOMPARE(runTask(fixture.service.getAirportControllers(" eddf ")).size(), 4);
    QCOMPARE(runTask(fixture.service.getAtis("egll"))->callsign, QStringLiteral("EGLL_ATIS"));
    QCOMPARE(runTask(fixture.service.getAirportTraffic("EDDF")).arrivals, 3);
    QCOMPARE(runTask(fixture.service.getRouteControllers("eddf", "egll")).enroute.size(), 3);
    QCOMPARE(runTask(fixture.service.getNetworkStats())->controllers, 10);
    QCOMPARE(fixture.http.sentTo(feedPath), 1);
    // The held snapshot comes back as a shared pointer to const.
    const std::shared_ptr<const VatsimFeed> first = runTask(fixture.service.vatsimData());
    // 30 s is exactly the feed lifetime, so the next call finds the snapshot stale and downloads
    // again.
    fixture.clock.advance(30 * 1000);
    const std::shared_ptr<const VatsimFeed> second = runTask(fixture.service.vatsimData());
    QCOMPARE(fixture.http.sentTo(feedPath), 2);
    // A refresh replaces the snapshot; the one a caller holds stays intact.
    QVERIFY(first != second);
    // The earlier pointer still answers from its own data after the refresh.
    QCOMPARE(first->airportControllers("EDDF").size(), 4);
}

void VatsimServiceTest::sharesOneFeedDownload_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("controllersAtFrankfurt"); // each of the four answers

    QTest::newRow("the download succeeds") << 200 << 4;
    QTest::newRow("the download fails") << 0 << 0;
}

// The airport tab starts four queries together: one request serves them, and
// every query sees its outcome.
void VatsimServiceTest::sharesOneFeedDownload() {
    QFETCH(int, status);
    QFETCH(int, controllersAtFrankfurt);
    Fixture fixture;
    LogCapture log;
    // A 50 ms delay keeps the first request in flight while the other three queries start, so they
    // must join it rather than send their own.
    fixture.http.setAnswer(feedPath, {status, goodAnswer(Operation::feed), 50});
    // All four tasks are created before any is awaited; the loop then awaits them in order and
    // collects each controller count.
    auto together = [&]() -> QCoro::Task<QList<qsizetype>> {
        std::vector<QCoro::Task<QList<VatsimController>>> started;
        for (int query = 0; query < 4; ++query)
            started.push_back(fixture.service.getAirportControllers("EDDF"));
        QList<qsizetype> sizes;
        for (QCoro::Task<QList<VatsimController>>& task : started) {
            const QList<VatsimController> controllers = co_await std::move(task);
            sizes.append(controllers.size());
        }
        co_return sizes;
    };
    const QList<qsizetype> sizes = runTask(together());
    // Four sizes, each 4 on success or 0 when the shared download fails.
    QCOMPARE(sizes, QList<qsizetype>(4, controllersAtFrankfurt));
    QCOMPARE(fixture.http.sentTo(feedPath), 1);
    // A failed shared download is logged once, not once per waiting query.
    QCOMPARE(int(log.lines().filter("VATSIM data fetch error: ").size()), status == 200 ? 0 : 1);
    // The next stale call starts a new download.
    fixture.clock.advance(30 * 1000);
    runTask(fixture.service.getNetworkStats());
    QCOMPARE(fixture.http.sentTo(feedPath), 2);
}

// decodeMetar and matchesAirport are called without a fixture, so they need no service state.
void VatsimServiceTest::decodesMetarWithoutState() {
    const MetarData data =
        VatsimService::decodeMetar("KJFK 141151Z 31008KT 10SM FEW250 M02/M09 A3012 RMK AO2");
    // The M prefix on a temperature group comes out as a minus sign, and an A altimeter group
    // gives inHg.
    QCOMPARE(data.temperature(), QStringLiteral("-02"));
    QCOMPARE(data.qnhUnit(), QStringLiteral("inHg"));
    // A callsign with a middle part still matches its airport's prefix.
    QVERIFY(VatsimService::matchesAirport("EDDF_N_APP", "EDDF"));
}

// A failed fetch says why, in a pilot's words; what was held before stays,
// with the time it was fetched. An empty METAR answer is the service saying
// it has none: no failure.
void VatsimServiceTest::failuresSayWhyAndKeepWhatIsHeld_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    QTest::newRow("metar: no connection") << Operation::metar << 0 << QByteArray() << "NO CONNECTION";
    QTest::newRow("metar: time-out") << Operation::metar << -1 << QByteArray() << "TIME-OUT";
    QTest::newRow("metar: server error")
        << Operation::metar << 502 << QByteArray("Bad Gateway") << "SERVER ERROR";
    // Cut-off JSON sent with status 200 reads as UNREADABLE ANSWER, not SERVER ERROR.
    QTest::newRow("taf: unreadable") << Operation::taf << 200 << QByteArray("[{\"icaoId\": 7")
                                     << "UNREADABLE ANSWER";
    QTest::newRow("taf: time-out") << Operation::taf << -1 << QByteArray() << "TIME-OUT";
    QTest::newRow("sigmet: server error") << Operation::sigmet << 500 << QByteArray() << "SERVER ERROR";
    QTest::newRow("feed: no connection") << Operation::feed << 0 << QByteArray() << "NO CONNECTION";
    QTest::newRow("feed: unreadable")
        << Operation::feed << 200 << QByteArray("<html>") << "UNREADABLE ANSWER";
    QTest::newRow("events: server error") << Operation::events << 503 << QByteArray() << "SERVER ERROR";
}

void VatsimServiceTest::failuresSayWhyAndKeepWhatIsHeld() {
    QFETCH(Operation, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    Fixture f;
    const QString path = pathOf(operation);
    // Calls each operation's fetch form, which returns the value with fetchedAt and an optional
    // failure reason, and keeps just those two.
    const auto fetchedOnce = [&](VatsimService& service) -> std::pair<QDateTime, std::optional<QString>> {
        switch (operation) {
        case Operation::metar: {
            const auto metar = runTask(service.fetchMetar("EDDF"));
            return {metar.fetchedAt, metar.failure};
        }
        case Operation::taf: {
            const auto taf = runTask(service.fetchTaf("KORD"));
            return {taf.fetchedAt, taf.failure};
        }
        case Operation::sigmet: {
            const auto sigmets = runTask(service.fetchSigmetAirmet());
            return {sigmets.fetchedAt, sigmets.failure};
        }
        case Operation::feed: {
            const auto feed = runTask(service.fetchFeed());
            return {feed.fetchedAt, feed.failure};
        }
        case Operation::events: {
            const auto events = runTask(service.fetchEvents());
            return {events.fetchedAt, events.failure};
        }
        }
        return {};
    };

    // Nothing held: the failure and nothing else.
    f.http.setAnswer(path, {status, body});
    LogCapture log;
    // An invalid fetchedAt means nothing has ever been fetched.
    const auto [neverFetched, firstFailure] = fetchedOnce(f.service);
    QCOMPARE(firstFailure, std::optional<QString>(failure));
    QVERIFY(!neverFetched.isValid());
    QCOMPARE(answerOf(f.service, operation), neutralAnswer(operation));
    QVERIFY(log.contains(logPrefix(operation)));

    // Held from before: kept with its own time; a METAR is never held.
    f.http.setAnswer(path, {200, goodAnswer(operation)});
    // The manual clock does not move during the fetch, so fetchedAt must equal this instant
    // exactly.
    const QDateTime goodAt = f.clock.nowUtc();
    // A success carries no failure text.
    QCOMPARE(fetchedOnce(f.service), (std::pair<QDateTime, std::optional<QString>>(goodAt, std::nullopt)));
    const QString held = answerOf(f.service, operation);
    // An hour past every lifetime, so the next fetch goes to the network and meets the failing
    // answer.
    f.clock.advance(3600 * 1000);
    f.http.setAnswer(path, {status, body});
    const auto [keptAt, laterFailure] = fetchedOnce(f.service);
    QCOMPARE(laterFailure, std::optional<QString>(failure));
    // A METAR is never cached, so a failure after a success has no earlier time to keep.
    if (operation == Operation::metar) {
        QVERIFY(!keptAt.isValid());
    } else {
        // The held data keeps the time of the successful fetch, not the time of the failure.
        QCOMPARE(keptAt, goodAt);
        QCOMPARE(answerOf(f.service, operation), held);
    }
}

// An answer whose first group is no station identifier (after the report
// type and a correction mark) is no METAR: an error page sent with status
// 200 or a captive portal's page is a failed fetch, never a report.
void VatsimServiceTest::notAMetarIsAFailure_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("isReport");
    QTest::newRow("report") << QByteArray("EDDF 161220Z 24010KT 9999 FEW030 08/02 Q1015") << true;
    QTest::newRow("report type and correction")
        << QByteArray("METAR COR KJFK 161251Z 31008KT 10SM CLR") << true;
    // Digits inside the four-character identifier are accepted.
    QTest::newRow("digits in the identifier") << QByteArray("K1F0 161253Z AUTO 00000KT 10SM CLR") << true;
    QTest::newRow("proxy error page")
        << QByteArray("<html><head><title>502 Bad Gateway</title></head></html>") << false;
    QTest::newRow("captive portal") << QByteArray("Please sign in to the hotel Wi-Fi to continue") << false;
    // Lower-case letters disqualify the first group, even though a valid time group follows.
    QTest::newRow("lower case") << QByteArray("eddf 161220Z 24010KT") << false;
    // The report type with nothing after it leaves no identifier to find.
    QTest::newRow("report type alone") << QByteArray("METAR") << false;
}

void VatsimServiceTest::notAMetarIsAFailure() {
    QFETCH(QByteArray, body);
    QFETCH(bool, isReport);
    Fixture f;
    f.http.setAnswer(metarPath, {200, body});
    // Fetched holds the value and the failure separately, so a body can be rejected even though
    // the HTTP exchange itself succeeded.
    const Fetched<std::optional<QString>> metar = runTask(f.service.fetchMetar("EDDF"));
    QCOMPARE(metar.value.has_value(), isReport);
    // A rejected body carries the service's own notAMetarReason text as its failure.
    QCOMPARE(metar.failure, isReport ? std::nullopt : std::optional<QString>(VatsimService::notAMetarReason));
}

// Creates a QCoreApplication instead of a GUI application, which is enough for the event loop
// behind QCoro::sleepFor.
QTEST_GUILESS_MAIN(VatsimServiceTest)
#include "tst_vatsim_service.moc"
