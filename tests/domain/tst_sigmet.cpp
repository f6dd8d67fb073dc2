/*
 * Tests reading SIGMET and AIRMET answers into SigmetAirmetEntry lists. Two fixture files hold
 * entries whose times are written as text in one and as epoch numbers in the other. Both must read
 * to the same time strings, raw text and altitude text. Small answers built inline check the rest:
 * numbers for type or hazard are tolerated, while wrong types elsewhere make listFromAnswer throw
 * AppError for the whole answer. The free functions classifyHazard and hazardLabel are checked for
 * the words they map and the label each hazard shows.
 */
#include "core/app_error.h"
#include "data/weather/sigmet.h"

#include <QFile>
#include <QTest>

// Registering both enums lets them serve as QTest data columns and as QFETCH and QTEST values.
Q_DECLARE_METATYPE(SigmetSeverity)
Q_DECLARE_METATYPE(SigmetHazard)

namespace {

QList<SigmetAirmetEntry> fixture(const QString& name) {
    // Fixtures live in the weather folder of the test data directory, whose path is a literal
    // fixed at compile time. A missing file ends the whole run through qFatal rather than failing
    // a single row.
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/weather/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return SigmetAirmetEntry::listFromAnswer(json::parseBytes(file.readAll()));
}

} // namespace

class SigmetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBothForms_data();
    void readsBothForms();
    void keepsEveryEntryInOrder();
    void readsNumbersAsTheirText_data();
    void readsNumbersAsTheirText();
    void classifiesHazards_data();
    void classifiesHazards();
    void refusesWrongTypes_data();
    void refusesWrongTypes();
};

void SigmetTest::readsBothForms_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("index");
    QTest::addColumn<SigmetSeverity>("severity");
    QTest::addColumn<SigmetHazard>("hazard");
    QTest::addColumn<QString>("validFrom");
    QTest::addColumn<QString>("validTo");
    // rawStart is matched only as a prefix of the raw text, so a row needs just the first words of
    // a bulletin.
    QTest::addColumn<QString>("rawStart");
    QTest::addColumn<QString>("altitudes");

    const QString text = "sigmet_text_times.json";
    // Whatever form the file uses, times must come out in the same ISO text with a trailing Z.
    QTest::newRow("text turbulence") << text << 0 << SigmetSeverity::sigmet << SigmetHazard::turb
                                     << "2026-12-16T12:00:00Z"
                                     << "2026-12-16T16:00:00Z"
                                     << "WSUS01 KKCI"
                                     << "25000ft - 38000ft";
    QTest::newRow("text icing, raw text key")
        << text << 1 << SigmetSeverity::airmet << SigmetHazard::ice << "2026-12-16T12:00:00Z"
        << "2026-12-16T18:00:00Z"
        << "AIRMET ZULU"
        << "SFC - 20000ft";
    QTest::newRow("text convective") << text << 2 << SigmetSeverity::sigmet << SigmetHazard::conv
                                     << "2026-12-16T13:55:00Z"
                                     << "2026-12-16T15:55:00Z"
                                     << "CONVECTIVE SIGMET"
                                     << "SFC - 45000ft";
    // An entry without altitudes gives an empty altitude text. One with only a lower bound keeps
    // the separator, as in "10000ft - " two rows below.
    QTest::newRow("text mountains") << text << 3 << SigmetSeverity::airmet << SigmetHazard::ifr
                                    << "2026-12-16T12:00:00Z"
                                    << "2026-12-16T18:00:00Z"
                                    << "AIRMET SIERRA"
                                    << "";
    // Missing times and raw text read as empty strings, and an unrecognised hazard falls back to
    // OTHER.
    QTest::newRow("text nearly empty") << text << 4 << SigmetSeverity::airmet << SigmetHazard::other << ""
                                       << ""
                                       << ""
                                       << "10000ft - ";
    // The epoch fixture must read to the same text times as the text fixture; row 0 of each
    // expects identical fields.
    const QString epoch = "sigmet_epoch_times.json";
    QTest::newRow("epoch turbulence")
        << epoch << 0 << SigmetSeverity::sigmet << SigmetHazard::turb << "2026-12-16T12:00:00Z"
        << "2026-12-16T16:00:00Z"
        << "WSUS01 KKCI"
        << "25000ft - 38000ft";
    QTest::newRow("epoch convective, short low key")
        << epoch << 1 << SigmetSeverity::sigmet << SigmetHazard::conv << "2026-12-16T14:00:00Z"
        << "2026-12-16T15:55:00Z"
        << "CONVECTIVE SIGMET"
        << "SFC - 45000ft";
    QTest::newRow("epoch ifr from the surface")
        << epoch << 2 << SigmetSeverity::airmet << SigmetHazard::ifr << "2026-12-16T12:00:00Z"
        << "2026-12-16T18:00:00Z"
        << "AIRMET SIERRA"
        << "0ft - ";
    QTest::newRow("epoch ash advisory")
        << epoch << 3 << SigmetSeverity::airmet << SigmetHazard::other << "2026-12-16T12:00:00Z"
        << "2026-12-16T18:00:00Z"
        << "VA ADVISORY"
        << "10000ft - ";
}

void SigmetTest::readsBothForms() {
    QFETCH(QString, fixture);
    QFETCH(int, index);
    QFETCH(QString, rawStart);
    // The leading :: selects the file-level helper, because the local QString named fixture from
    // QFETCH hides it.
    const SigmetAirmetEntry entry = ::fixture(fixture).at(index);
    QTEST(entry.severity, "severity");
    QTEST(entry.hazard, "hazard");
    QTEST(entry.validTimeFrom, "validFrom");
    QTEST(entry.validTimeTo, "validTo");
    // left(0) equals an empty string for any text, so only the second condition makes an empty
    // rawStart require an empty raw text. The raw text is printed if the check fails.
    QVERIFY2(entry.rawText.left(rawStart.size()) == rawStart && rawStart.isEmpty() == entry.rawText.isEmpty(),
             qPrintable(entry.rawText));
    QTEST(entry.altitudeRange(), "altitudes");
}

void SigmetTest::keepsEveryEntryInOrder() {
    // Five and four entries: one for each row that the forms test reads by index.
    QCOMPARE(fixture("sigmet_text_times.json").size(), 5);
    const QList<SigmetAirmetEntry> live = fixture("sigmet_epoch_times.json");
    QCOMPARE(live.size(), 4);
    // Checking two neighbouring positions by hazard shows that the list keeps the file's order.
    QCOMPARE(live[1].hazard, SigmetHazard::conv);
    QCOMPARE(live[2].hazard, SigmetHazard::ifr);
    // An empty array is a valid answer and gives an empty list without throwing.
    QVERIFY(SigmetAirmetEntry::listFromAnswer(Json::array()).isEmpty());
}

void SigmetTest::readsNumbersAsTheirText_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<SigmetSeverity>("severity");
    QTest::addColumn<SigmetHazard>("hazard");

    QTest::newRow("type a number") << R"({"airsigType": 1, "hazard": "TURB"})" << SigmetSeverity::airmet
                                   << SigmetHazard::turb;
    // The newer key airSigmetType is read the same way as airsigType.
    QTest::newRow("newer type key a number")
        << R"({"airSigmetType": 2, "hazard": "ICE"})" << SigmetSeverity::airmet << SigmetHazard::ice;
    QTest::newRow("hazard a number") << R"({"airsigType": "SIGMET", "hazard": 4})" << SigmetSeverity::sigmet
                                     << SigmetHazard::other;
    // Even a fractional 3.5 as hazard is accepted rather than refused.
    QTest::newRow("both numbers") << R"({"airsigType": 0, "hazard": 3.5})" << SigmetSeverity::airmet
                                  << SigmetHazard::other;
}

// A type or hazard sent as a number is read as its text: that entry shows
// as AIRMET or OTHER, and every other entry of the list is still read.
void SigmetTest::readsNumbersAsTheirText() {
    QFETCH(QString, entry);
    Json answer = Json::array();
    answer.push_back(json::parse(entry));
    // A well-formed entry placed after the odd one shows that reading continues past it.
    answer.push_back(
        Json{{"airsigType", "SIGMET"}, {"hazard", "CONVECTIVE"}, {"rawAirSigmet", "SIGMET 42C"}});
    const QList<SigmetAirmetEntry> list = SigmetAirmetEntry::listFromAnswer(answer);
    QCOMPARE(list.size(), 2);
    QTEST(list[0].severity, "severity");
    QTEST(list[0].hazard, "hazard");
    QCOMPARE(list[1].severity, SigmetSeverity::sigmet);
    QCOMPARE(list[1].hazard, SigmetHazard::conv);
    QCOMPARE(list[1].rawText, QStringLiteral("SIGMET 42C"));
}

void SigmetTest::classifiesHazards_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<SigmetHazard>("hazard");
    QTest::addColumn<QString>("label");

    QTest::newRow("turbulence") << "TURB" << SigmetHazard::turb << "TURB";
    // Matching ignores case and finds the word inside longer text, so "llws turb" still classifies
    // as turbulence.
    QTest::newRow("low-level turbulence, lower case") << "llws turb" << SigmetHazard::turb << "TURB";
    QTest::newRow("icing") << "ICING" << SigmetHazard::ice << "ICE";
    QTest::newRow("ice") << "ICE" << SigmetHazard::ice << "ICE";
    QTest::newRow("convective") << "CONVECTIVE" << SigmetHazard::conv << "CONV";
    QTest::newRow("thunderstorms") << "TS" << SigmetHazard::conv << "CONV";
    QTest::newRow("ifr") << "IFR" << SigmetHazard::ifr << "IFR";
    // Mountain obscuration has no class of its own and is grouped with IFR.
    QTest::newRow("mountain obscuration counts as ifr") << "MTN OBSCN" << SigmetHazard::ifr << "IFR";
    QTest::newRow("ash") << "ASH" << SigmetHazard::ash << "ASH";
    QTest::newRow("empty") << "" << SigmetHazard::other << "OTHER";
}

void SigmetTest::classifiesHazards() {
    QFETCH(QString, text);
    QFETCH(SigmetHazard, hazard);
    QCOMPARE(classifyHazard(text), hazard);
    // The label is looked up from the expected hazard, so a wrong classification already fails the
    // comparison above.
    QTEST(hazardLabel(hazard), "label");
}

void SigmetTest::refusesWrongTypes_data() {
    QTest::addColumn<QString>("answer");

    // The answer must be an array; an object at the top level is refused.
    QTest::newRow("an object") << R"({"airsigType": "SIGMET"})";
    QTest::newRow("element a text") << R"(["SIGMET NOVEMBER 3"])";
    QTest::newRow("type a list") << R"([{"airSigmetType": ["SIGMET"]}])";
    QTest::newRow("hazard a boolean") << R"([{"hazard": true}])";
    QTest::newRow("hazard a list") << R"([{"hazard": ["TURB"]}])";
    QTest::newRow("time a boolean") << R"([{"validTimeFrom": false}])";
    QTest::newRow("raw text a number") << R"([{"rawAirSigmet": 7}])";
    // Altitudes must be numbers under both the older and the live key names. Flight-level text
    // such as FL250 is refused rather than converted.
    QTest::newRow("altitude a text") << R"([{"altLow1": "FL250"}])";
    QTest::newRow("live altitude a text") << R"([{"altitudeHi1": "FL380"}])";
    // Numbers too large to be an altitude or a time are refused too.
    QTest::newRow("absurd altitude") << R"([{"altitudeLow1": 1e300}])";
    QTest::newRow("absurd time") << R"([{"validTimeTo": 99999999999999}])";
}

void SigmetTest::refusesWrongTypes() {
    QFETCH(QString, answer);
    const Json document = json::parse(answer);
    // One bad entry makes the whole call throw AppError, so no partial list comes back.
    QVERIFY_THROWS_EXCEPTION(AppError, SigmetAirmetEntry::listFromAnswer(document));
}

QTEST_GUILESS_MAIN(SigmetTest)
#include "tst_sigmet.moc"
