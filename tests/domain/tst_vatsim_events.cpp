/*
 * Checks that VatsimEvent::listFromAnswer turns an events answer (an object holding a data array)
 * into events in array order. It reads one fixture as well as small inline documents. Missing or
 * null lists and members must give empty results, and members of the wrong JSON type must raise
 * AppError.
 */
#include "core/app_error.h"
#include "data/network/vatsim_event.h"

#include <QFile>
#include <QTest>

namespace {

// Loads and parses the events fixture. A missing file aborts the whole run with qFatal.
QList<VatsimEvent> fixtureEvents() {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/network/vatsim_events.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture vatsim_events.json");
    return VatsimEvent::listFromAnswer(json::parseBytes(file.readAll()));
}

} // namespace

class VatsimEventsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEventsInOrder_data();
    void readsEventsInOrder();
    void readsEmptyAndMissingLists();
    void refusesWrongTypes_data();
    void refusesWrongTypes();
};

void VatsimEventsTest::readsEventsInOrder_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("airports");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shortDescription");

    // Rows index the fixture in order, and airports are joined with spaces. The second row expects
    // airports without codes to be dropped, leaving only EGLL. It also expects its times to be
    // kept exactly as sent, even TBA and later.
    QTest::newRow("full event")
        << 0 << "Frankfurt Winter Crowd"
        << "Event"
        << "2026-12-14T18:00:00.000000Z"
        << "2026-12-14T22:00:00.000000Z"
        << "EDDF EDDM"
        << "https://my.vatsim.example/events/frankfurt-winter-crowd"
        << "Full staffing from delivery to centre for the busiest evening of the season.";
    QTest::newRow("airports without codes dropped") << 1 << "Heathrow Tower CPT"
                                                    << "Controller Examination"
                                                    << "TBA"
                                                    << "later"
                                                    << "EGLL"
                                                    << ""
                                                    << "";
    QTest::newRow("sparse event") << 2 << "Asia Pacific Fly-in"
                                  << ""
                                  << "2026-12-20T09:00:00Z"
                                  << "2026-12-20T13:00:00Z"
                                  << ""
                                  << ""
                                  << "Haneda and Kansai with approach coverage. 日本語の説明も歓迎";
}

void VatsimEventsTest::readsEventsInOrder() {
    QFETCH(int, index);
    // Declared static, so the fixture is read once and shared by all three rows. The size check
    // makes an extra or lost event fail every row.
    static const QList<VatsimEvent> events = fixtureEvents();
    QCOMPARE(events.size(), 3);
    const VatsimEvent& event = events.at(index);
    QTEST(event.name, "name");
    QTEST(event.type, "type");
    QTEST(event.startTime, "start");
    QTEST(event.endTime, "end");
    QTEST(event.airports.join(' '), "airports");
    QTEST(event.link, "link");
    QTEST(event.shortDescription, "shortDescription");
}

// An empty, null or missing data list yields no events. Null members inside an event read as empty
// text or an empty airport list, and the event itself is kept.
void VatsimEventsTest::readsEmptyAndMissingLists() {
    QVERIFY(VatsimEvent::listFromAnswer(json::parse(R"({"data": []})")).isEmpty());
    QVERIFY(VatsimEvent::listFromAnswer(json::parse(R"({"data": null})")).isEmpty());
    QVERIFY(VatsimEvent::listFromAnswer(json::parse(R"({"links": {}})")).isEmpty());
    const QList<VatsimEvent> nulls = VatsimEvent::listFromAnswer(
        json::parse(R"({"data": [{"name": null, "airports": null, "banner": null, "link": null}]})"));
    QCOMPARE(nulls.size(), 1);
    QCOMPARE(nulls[0].name, QString());
    QVERIFY(nulls[0].airports.isEmpty());
}

// Every row must throw. The answer must be an object, data must be an array of objects, and each
// listed member must have its expected type; for example, id must be a number and start_time must
// be text.
void VatsimEventsTest::refusesWrongTypes_data() {
    QTest::addColumn<QString>("answer");

    QTest::newRow("an array") << R"([{"name": "Fly-in"}])";
    QTest::newRow("data an object") << R"({"data": {"name": "Fly-in"}})";
    QTest::newRow("event a text") << R"({"data": ["Fly-in"]})";
    QTest::newRow("id a text") << R"({"data": [{"id": "18231"}]})";
    QTest::newRow("description a number") << R"({"data": [{"description": 5}]})";
    QTest::newRow("banner a boolean") << R"({"data": [{"banner": false}]})";
    QTest::newRow("name a list") << R"({"data": [{"name": ["Fly-in"]}]})";
    QTest::newRow("start a number") << R"({"data": [{"start_time": 1797422400}]})";
    QTest::newRow("airports a text") << R"({"data": [{"airports": "EDDF"}]})";
}

void VatsimEventsTest::refusesWrongTypes() {
    QFETCH(QString, answer);
    const Json document = json::parse(answer);
    QVERIFY_THROWS_EXCEPTION(AppError, VatsimEvent::listFromAnswer(document));
}

// Runs without a GUI. The moc include serves the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(VatsimEventsTest)
#include "tst_vatsim_events.moc"
