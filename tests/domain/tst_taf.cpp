/*
 * Checks that the TAF model turns a weather service's JSON answer into TAF-style text fields for
 * each forecast period, whether times are given as ISO text or as epoch seconds. Fixture answers
 * go through TafData::fromAnswer, while single hand-built periods go through onlyPeriod and
 * TafData::fromJson so each row can vary one member. Each *_data slot fills the rows that its
 * matching slot fetches by column name. Optional fields are flattened to text or -1, so a missing
 * value compares as a plain column entry. The last table expects an AppError for every malformed
 * answer.
 */
#include "core/app_error.h"
#include "data/weather/taf.h"

#include <QFile>
#include <QTest>

namespace {

// Reads a fixture by file name from the weather test data folder. A missing file stops the whole
// run with qFatal instead of failing one row, because every later comparison would be meaningless.
Json fixture(const QString& name) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/weather/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return json::parseBytes(file.readAll());
}

// Flattens an optional field so that absence compares as the text (none) in the data columns; for
// example, a period without wind gives (none).
QString shown(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("(none)");
}

// One forecast period in the epoch-second form, with the given extra members.
Json epochPeriod(const Json& members) {
    // Both times are epoch seconds here. The members passed in are merged over this object by
    // update, which overwrites keys of the same name, so a caller could also replace the times.
    Json period = {{"timeFrom", 1797422400}, {"timeTo", 1797444000}};
    period.update(members);
    return period;
}

// Gives the same period with both times as ISO text, so that one table can run a member through
// either time form.
Json textPeriod(const Json& members) {
    Json period = {{"timeFrom", "2026-12-16T12:00:00Z"}, {"timeTo", "2026-12-16T18:00:00Z"}};
    period.update(members);
    return period;
}

// Wraps one period in the smallest TAF object that fromJson is given. Anything other than exactly
// one forecast aborts the run, because the rows would then check the wrong period.
TafForecast onlyPeriod(const Json& period) {
    const Json taf = {{"rawTAF", "TAF ZZZZ"}, {"fcsts", Json::array({period})}};
    const TafData data = TafData::fromJson(taf);
    if (data.forecasts.size() != 1)
        qFatal("expected one forecast");
    return data.forecasts.front();
}

} // namespace

// QTest runs the private slots in declaration order, and each *_data slot feeds the rows of the
// slot that shares its name.
class TafTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBothForms_data();
    void readsBothForms();
    void takesTheFirstTafOfTheAnswer();
    void writesCloudBasesInHundredsOfFeet_data();
    void writesCloudBasesInHundredsOfFeet();
    void writesWindAndVisibilityAsATafDoes_data();
    void writesWindAndVisibilityAsATafDoes();
    void readsProbability_data();
    void readsProbability();
    void refusesWrongTypes_data();
    void refusesWrongTypes();
};

// Each row names a fixture and a period index and lists that period's expected fields. An empty
// change type marks the base period, and a probability of -1 means none.
void TafTest::readsBothForms_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("changeType");
    QTest::addColumn<QString>("timeFrom");
    QTest::addColumn<QString>("timeTo");
    QTest::addColumn<QString>("wind");
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<QString>("weather");
    QTest::addColumn<QString>("clouds");
    QTest::addColumn<int>("probability"); // -1: none

    // The text-time fixture covers the base period, BECMG, TEMPO, a PROB30 that is given inside
    // the change type, and an FM period whose times the row name places under valid-time keys.
    const QString text = "taf_text_times.json";
    QTest::newRow("text base") << text << 0 << ""
                               << "2026-12-16T12:00:00Z"
                               << "2026-12-17T18:00:00Z"
                               << "240/15G25KT"
                               << "P6SM"
                               << "(none)"
                               << "BKN025" << -1;
    QTest::newRow("text becoming") << text << 1 << "BECMG"
                                   << "2026-12-16T15:00:00Z"
                                   << "2026-12-16T17:00:00Z"
                                   << "270/10KT"
                                   << "(none)"
                                   << "(none)"
                                   << "" << -1;
    QTest::newRow("text temporary") << text << 2 << "TEMPO"
                                    << "2026-12-16T18:00:00Z"
                                    << "2026-12-17T02:00:00Z"
                                    << "(none)"
                                    << "2.49SM"
                                    << "-SHRA"
                                    << "BKN012" << -1;
    QTest::newRow("text probability") << text << 3 << "PROB30"
                                      << "2026-12-17T02:00:00Z"
                                      << "2026-12-17T06:00:00Z"
                                      << "(none)"
                                      << "0.5SM"
                                      << "FG"
                                      << "VV002" << 30;
    QTest::newRow("text from, valid-time keys") << text << 4 << "FM"
                                                << "2026-12-17T06:00:00Z"
                                                << "2026-12-17T18:00:00Z"
                                                << "VRB/3KT"
                                                << "(none)"
                                                << "(none)"
                                                << "OVC" << -1;
    // In the epoch fixture, the same fields must still come out as ISO text. In the PROB row, the
    // figure 30 comes from a separate member beside the bare PROB change type, and the two cloud
    // groups join with a space.
    const QString epoch = "taf_epoch_times.json";
    QTest::newRow("epoch base") << epoch << 0 << ""
                                << "2026-12-16T12:00:00Z"
                                << "2026-12-16T18:00:00Z"
                                << "270/12G22KT"
                                << "P6SM"
                                << "(none)"
                                << "BKN025" << -1;
    QTest::newRow("epoch from") << epoch << 1 << "FM"
                                << "2026-12-16T18:00:00Z"
                                << "2026-12-17T06:00:00Z"
                                << "290/10KT"
                                << "3SM"
                                << "-SN"
                                << "OVC008" << -1;
    QTest::newRow("epoch probability apart") << epoch << 2 << "PROB"
                                             << "2026-12-16T20:00:00Z"
                                             << "2026-12-17T02:00:00Z"
                                             << "(none)"
                                             << "1SM"
                                             << "SN BR"
                                             << "OVC004 BKN015" << 30;
    QTest::newRow("epoch last") << epoch << 3 << "FM"
                                << "2026-12-17T06:00:00Z"
                                << "2026-12-17T18:00:00Z"
                                << "050/8KT"
                                << "P6SM"
                                << "(none)"
                                << "SCT040" << -1;
}

// Besides checking its own period, every row checks that the raw text and the forecast count match
// the first element of the answer, so a period dropped or added anywhere fails every row.
void TafTest::readsBothForms() {
    QFETCH(QString, fixture);
    QFETCH(int, index);
    const Json answer = ::fixture(fixture);
    const TafData taf = TafData::fromAnswer(answer);
    // answer.front() is the first TAF of the answer array, the one fromAnswer is expected to read.
    QCOMPARE(taf.rawTaf, json::toQString(answer.front().at("rawTAF").get<std::string>()));
    QCOMPARE(taf.forecasts.size(), qsizetype(answer.front().at("fcsts").size()));
    const TafForecast& forecast = taf.forecasts.at(index);
    QTEST(forecast.changeType, "changeType");
    QTEST(forecast.timeFrom, "timeFrom");
    QTEST(forecast.timeTo, "timeTo");
    QTEST(shown(forecast.wind), "wind");
    QTEST(shown(forecast.visibility), "visibility");
    QTEST(shown(forecast.weather), "weather");
    QTEST(forecast.clouds.join(' '), "clouds");
    // value_or(-1) maps an absent probability to the table's -1.
    QTEST(forecast.probability.value_or(-1), "probability");
}

// fromAnswer keeps the first TAF. fromJson falls back to rawOb when rawTAF is absent, and an empty
// object yields no forecasts instead of throwing.
void TafTest::takesTheFirstTafOfTheAnswer() {
    const TafData taf = TafData::fromAnswer(fixture("taf_text_times.json"));
    QVERIFY(taf.rawTaf.startsWith("TAF EDDF 161100Z"));
    QCOMPARE(TafData::fromJson(Json{{"rawOb", "TAF EGLL"}}).rawTaf, QStringLiteral("TAF EGLL"));
    QCOMPARE(TafData::fromJson(Json::object()).forecasts.size(), 0);
}

// A cloud group is the cover plus a three-digit base in hundreds of feet. Epoch-form periods give
// feet, which are divided by 100: 800 gives 008, 100 gives 001 and 25000 gives 250. Text-form
// periods already give hundreds, which are only padded: 25 gives 025, 8 gives 008, and the text
// 012 stays 012. A text-form 2500 is not divided and stays 2500. A null base leaves only the
// cover.
void TafTest::writesCloudBasesInHundredsOfFeet_data() {
    QTest::addColumn<bool>("epochForm");
    QTest::addColumn<QString>("base"); // JSON text
    QTest::addColumn<QString>("group");

    QTest::newRow("feet 800") << true << "800"
                              << "BKN008";
    QTest::newRow("feet 2500") << true << "2500"
                               << "BKN025";
    QTest::newRow("feet 100") << true << "100"
                              << "BKN001";
    QTest::newRow("feet 25000") << true << "25000"
                                << "BKN250";
    QTest::newRow("feet, none") << true << "null"
                                << "BKN";
    QTest::newRow("hundreds 25") << false << "25"
                                 << "BKN025";
    QTest::newRow("hundreds 8") << false << "8"
                                << "BKN008";
    QTest::newRow("hundreds written as text") << false << "\"012\""
                                              << "BKN012";
    QTest::newRow("larger number kept as sent") << false << "2500"
                                                << "BKN2500";
}

void TafTest::writesCloudBasesInHundredsOfFeet() {
    QFETCH(bool, epochForm);
    QFETCH(QString, base);
    // base is parsed from the row's JSON text, so one column can hold a number, a string or null.
    const Json cloud = {{"cover", "BKN"}, {"base", json::parse(base)}};
    const Json members = {{"clouds", Json::array({cloud})}};
    const TafForecast forecast = onlyPeriod(epochForm ? epochPeriod(members) : textPeriod(members));
    QTEST(forecast.clouds.join(' '), "group");
}

// Wind is written as direction/speed, with G and the gust when one is given. The direction is
// padded to three digits (50 gives 050, 0 gives 000, text 90 gives 090), and VRB is kept.
// Visibility gains the SM unit: 2.49 gives 2.49SM and 10 gives 10SM. A trailing + becomes a
// leading P, so 6+ gives P6SM. A value already ending in SM is left alone, and a bare + with no
// figure passes through unchanged.
void TafTest::writesWindAndVisibilityAsATafDoes_data() {
    QTest::addColumn<QString>("period"); // JSON members besides the times
    QTest::addColumn<QString>("wind");
    QTest::addColumn<QString>("visibility");

    QTest::newRow("direction below 100") << R"({"wdir": 50, "wspd": 14, "wgst": 22})"
                                         << "050/14G22KT"
                                         << "(none)";
    QTest::newRow("calm, north") << R"({"wdir": 0, "wspd": 0})"
                                 << "000/0KT"
                                 << "(none)";
    QTest::newRow("direction as text") << R"({"wdir": "90", "wspd": 6})"
                                       << "090/6KT"
                                       << "(none)";
    QTest::newRow("variable") << R"({"wdir": "VRB", "wspd": 3})"
                              << "VRB/3KT"
                              << "(none)";
    QTest::newRow("three digits as sent") << R"({"wdir": 240, "wspd": 15})"
                                          << "240/15KT"
                                          << "(none)";
    QTest::newRow("miles with decimals") << R"({"visib": 2.49})"
                                         << "(none)"
                                         << "2.49SM";
    QTest::newRow("whole miles") << R"({"visib": 10})"
                                 << "(none)"
                                 << "10SM";
    QTest::newRow("more than six miles") << R"({"visib": "6+"})"
                                         << "(none)"
                                         << "P6SM";
    QTest::newRow("more than, with decimals") << R"({"visib": "6.5+"})"
                                              << "(none)"
                                              << "P6.5SM";
    QTest::newRow("fraction as text") << R"({"visib": "1 1/2"})"
                                      << "(none)"
                                      << "1 1/2SM";
    QTest::newRow("unit already written") << R"({"visib": "P6SM"})"
                                          << "(none)"
                                          << "P6SM";
    QTest::newRow("no figure kept as sent") << R"({"visib": "+"})"
                                            << "(none)"
                                            << "+";
}

void TafTest::writesWindAndVisibilityAsATafDoes() {
    QFETCH(QString, period);
    // Every row must hold in both time forms, so the way times are encoded cannot change how wind
    // and visibility are written.
    for (bool epochForm : {true, false}) {
        const Json members = json::parse(period);
        const TafForecast forecast = onlyPeriod(epochForm ? epochPeriod(members) : textPeriod(members));
        QTEST(shown(forecast.wind), "wind");
        QTEST(shown(forecast.visibility), "visibility");
    }
}

// The figure inside fcstChange, as in PROB30 or PROB40 TEMPO, is read first and wins over the
// probability member. That member counts only when the change type is a bare PROB, so TEMPO with
// 30 gives none, and so do a bare PROB without a figure and a null base period.
void TafTest::readsProbability_data() {
    QTest::addColumn<QString>("period");  // JSON members besides the times
    QTest::addColumn<int>("probability"); // -1: none

    QTest::newRow("in the change type") << R"({"fcstChange": "PROB30"})" << 30;
    QTest::newRow("with a temporary change") << R"({"fcstChange": "PROB40 TEMPO"})" << 40;
    QTest::newRow("figure apart") << R"({"fcstChange": "PROB", "probability": 30})" << 30;
    QTest::newRow("change type wins") << R"({"fcstChange": "PROB40", "probability": 30})" << 40;
    QTest::newRow("no figure anywhere") << R"({"fcstChange": "PROB"})" << -1;
    QTest::newRow("not a probability group") << R"({"fcstChange": "TEMPO", "probability": 30})" << -1;
    QTest::newRow("base period") << R"({"fcstChange": null, "probability": null})" << -1;
}

void TafTest::readsProbability() {
    QFETCH(QString, period);
    // Only the epoch form is used, since these rows vary the change type and not the times.
    const TafForecast forecast = onlyPeriod(epochPeriod(json::parse(period)));
    QTEST(forecast.probability.value_or(-1), "probability");
}

// Every row must throw AppError. Each row breaks one thing: the answer is not a non-empty array of
// objects, a member has the wrong JSON type, a time cannot be represented or falls before the Unix
// epoch, a cloud base is negative or absurdly large, or a separate probability is given as text.
void TafTest::refusesWrongTypes_data() {
    QTest::addColumn<QString>("answer");

    QTest::newRow("not an array") << R"({"rawTAF": "TAF EDDF"})";
    QTest::newRow("empty array") << "[]";
    QTest::newRow("element not an object") << R"(["TAF EDDF"])";
    QTest::newRow("station a number") << R"([{"icaoId": 10637}])";
    QTest::newRow("issue time a boolean") << R"([{"issueTime": true}])";
    QTest::newRow("raw text a number") << R"([{"rawTAF": 42}])";
    QTest::newRow("periods an object") << R"([{"fcsts": {"timeFrom": "2026-12-16T12:00:00Z"}}])";
    QTest::newRow("period not an object") << R"([{"fcsts": [17]}])";
    QTest::newRow("period time an array") << R"([{"fcsts": [{"timeFrom": []}]}])";
    QTest::newRow("clouds a text") << R"([{"fcsts": [{"clouds": "BKN025"}]}])";
    QTest::newRow("time beyond any calendar") << R"([{"fcsts": [{"timeFrom": 1e300}]}])";
    QTest::newRow("time before 1970") << R"([{"validTimeFrom": -86400}])";
    QTest::newRow("cloud base absurd")
        << R"([{"validTimeFrom": 1797422400, "fcsts": [{"clouds": [{"cover": "BKN", "base": 9e18}]}]}])";
    QTest::newRow("cloud base below ground")
        << R"([{"validTimeFrom": 1797422400, "fcsts": [{"clouds": [{"cover": "BKN", "base": -500}]}]}])";
    QTest::newRow("probability a text") << R"([{"fcsts": [{"fcstChange": "PROB", "probability": "30"}]}])";
}

// The row fails if fromAnswer returns normally or throws a type other than AppError.
void TafTest::refusesWrongTypes() {
    QFETCH(QString, answer);
    const Json document = json::parse(answer);
    QVERIFY_THROWS_EXCEPTION(AppError, TafData::fromAnswer(document));
}

// Runs the slots without a GUI application. The moc include is required because TafTest, a
// Q_OBJECT class, is declared in this .cpp file.
QTEST_GUILESS_MAIN(TafTest)
#include "tst_taf.moc"
