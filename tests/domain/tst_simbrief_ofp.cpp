/*
 * Tests SimbriefOFP::fromJson, which turns a SimBrief flight plan answer into a record of display
 * texts. It gives a record even for documents that are not objects. Missing, null and wrongly
 * typed values become empty texts, and when a list is passed, the paths of ignored values are
 * reported into it. Four fixture files check whole plans. Small answers built with answerWith
 * check single rules: time en route formatting, unit choice, callsign, and flight level and
 * distance texts.
 */
#include "core/json.h"
#include "data/simbrief/simbrief_ofp.h"

#include <QFile>
#include <QTest>

namespace {

Json fixture(const QString& name) {
    // Reads from the simbrief folder of the test data directory; a missing file aborts the whole
    // run.
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/simbrief/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return json::parseBytes(file.readAll());
}

// The 22 texts in the order of the record, for comparing whole plans.
QStringList texts(const SimbriefOFP& ofp) {
    return {ofp.originIcao, ofp.originName,     ofp.destinationIcao, ofp.destinationName,
            ofp.route,      ofp.aircraftIcao,   ofp.flightLevel,     ofp.distance,
            ofp.ete,        ofp.blockFuel,      ofp.tripFuel,        ofp.reserveFuel,
            ofp.taxiFuel,   ofp.zeroFuelWeight, ofp.takeoffWeight,   ofp.landingWeight,
            ofp.payload,    ofp.costIndex,      ofp.icaoAirline,     ofp.flightNumber,
            ofp.fuelUnits,  ofp.weightUnits};
}

Json answerWith(const char* section, const char* key, const Json& value) {
    Json answer = Json::object();
    // operator[] on the empty object creates the section as an object, giving {section: {key:
    // value}}.
    answer[section][key] = value;
    return answer;
}

} // namespace

class SimbriefOfpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixturesReadToTheirTexts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QStringList>("ignored");
        // A complete plan: every text is filled, units come out as KG, and the callsign joins
        // airline code and flight number.
        QTest::newRow("complete plan in kilograms")
            << "ofp_kgs.json"
            << QStringList{"EDDF",
                           "Frankfurt/Main",
                           "KBOS",
                           "Boston Logan International",
                           "SOBRA Y10 GIBSO UN873 BETAX N873 MALOT DCT 53N020W 52N030W 50N040W 47N050W DCT "
                           "TUDEP N121B ALLEX DCT BOS",
                           "A359",
                           "FL350",
                           "3355 NM",
                           "7H03M",
                           "60545",
                           "52480",
                           "2986",
                           "600",
                           "171590",
                           "231535",
                           "179055",
                           "29190",
                           "35",
                           "DLH",
                           "400",
                           "KG",
                           "KG"}
            << "DLH400" << QStringList{};
        // Empty route and cost index stay empty, and both fuel and weight units read as LBS.
        QTest::newRow("plan in pounds, empty route and cost index")
            << "ofp_lbs.json" << QStringList{"KDFW",   "Dallas/Fort Worth International",
                                             "PHNL",   "Daniel K. Inouye International",
                                             "",       "B38M",
                                             "FL370",  "2212 NM",
                                             "0H59M",  "41870",
                                             "31650",  "4420",
                                             "900",    "136240",
                                             "177210", "145560",
                                             "33600",  "",
                                             "AAL",    "1927",
                                             "LBS",    "LBS"}
            << "AAL1927" << QStringList{};
        // Null sections and values read as missing ones.
        QTest::newRow("sections missing")
            << "ofp_sections_missing.json"
            << QStringList{"LSZH", "", "LEBL", "", "", "", "FL", " NM", "", "",   "",
                           "",     "", "",     "", "", "", "",   "",    "", "KG", "KG"}
            << "N/A" << QStringList{};
        // Numbers are shown as text; objects, arrays and booleans count as
        // missing, whole sections too; nothing of it stops the plan.
        QTest::newRow("wrong types")
            << "ofp_wrong_types.json"
            << QStringList{"", "",    "", "", "", "B77W", "FL390", "1874.5 NM", "6H50M", "78400", "68200",
                           "", "700", "", "", "", "",     "",      "",          "2204",  "KG",    "KG"}
            << "2204" << QStringList{"destination (string)",      "fuel.reserve (object)",
                                     "general.costindex (array)", "general.icao_airline (object)",
                                     "general.route (boolean)",   "origin (array)",
                                     "params.units (object)",     "weights (integer)"};
    }
    void fixturesReadToTheirTexts() {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QFETCH(QString, callsign);
        QFETCH(QStringList, ignored);
        QStringList skipped;
        // Each ignored value is collected as "path (JSON type)". The list is sorted before
        // comparison, so the order in which the reader adds entries does not matter.
        const SimbriefOFP ofp = SimbriefOFP::fromJson(fixture(file), &skipped);
        QCOMPARE(texts(ofp), expected);
        // In the wrong-types row the airline is an object and is dropped, so the callsign is the
        // flight number alone.
        QCOMPARE(ofp.callsign(), callsign);
        skipped.sort();
        QCOMPARE(skipped, ignored);
    }

    // Whatever the document is, the reader answers with a record.
    void anyDocumentGivesARecord_data() {
        QTest::addColumn<QString>("document");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("array") << "[1,2,3]";
        QTest::newRow("text") << "\"plan\"";
        QTest::newRow("null") << "null";
        QTest::newRow("every section null")
            << R"({"origin":null,"destination":null,"general":null,"fuel":null,"weights":null,)"
               R"("times":null,"params":null,"aircraft":null})";
        // Objects and arrays nested where texts belong are ignored at any depth.
        QTest::newRow("nested garbage") << R"({"general":{"route":{"a":[1,{"b":null}]}},"times":{"x":1}})";
    }
    void anyDocumentGivesARecord() {
        QFETCH(QString, document);
        // Called without a skipped list, which the reader must accept.
        const SimbriefOFP ofp = SimbriefOFP::fromJson(json::parse(document));
        // With nothing usable, each composed text falls back to its fixed part: the FL prefix, the
        // NM suffix after a space, KG units and N/A for the callsign.
        QCOMPARE(ofp.flightLevel, QString("FL"));
        QCOMPARE(ofp.distance, QString(" NM"));
        QCOMPARE(ofp.route, QString());
        QCOMPARE(ofp.ete, QString());
        QCOMPARE(ofp.fuelUnits, QString("KG"));
        QCOMPARE(ofp.weightUnits, QString("KG"));
        QCOMPARE(ofp.callsign(), QString("N/A"));
    }

    void timeEnroute_data() {
        QTest::addColumn<QString>("value"); // JSON
        QTest::addColumn<QString>("expected");
        // The value is in seconds and formats as hours, H, two-digit minutes, M. 25380 s is 7 h
        // (25200 s) plus 180 s, so 7H03M.
        QTest::newRow("7 hours 3 minutes") << "\"25380\""
                                           << "7H03M";
        QTest::newRow("just under an hour") << "\"3599\""
                                            << "0H59M";
        // Leftover seconds are dropped, not rounded: 59 s gives 0H00M and 3599 s gives 0H59M.
        QTest::newRow("59 seconds") << "\"59\""
                                    << "0H00M";
        QTest::newRow("one minute") << "\"60\""
                                    << "0H01M";
        QTest::newRow("one hour") << "\"3600\""
                                  << "1H00M";
        // Hours are not capped at 24: 90061 s is 25 h, 1 min and 1 s, so 25H01M.
        QTest::newRow("past a day") << "\"90061\""
                                    << "25H01M";
        // A JSON integer is read the same as a numeric text.
        QTest::newRow("a number") << "25380"
                                  << "7H03M";
        // Only whole positive seconds give a text. Zero, negatives, fractions (even 3600.0 sent as
        // a real number), words, empty text, null and values beyond 64 bits all leave the time
        // empty.
        QTest::newRow("zero") << "\"0\""
                              << "";
        QTest::newRow("negative") << "\"-600\""
                                  << "";
        QTest::newRow("not whole") << "\"3600.5\""
                                   << "";
        QTest::newRow("a real number") << "3600.0"
                                       << "";
        QTest::newRow("words") << "\"7h03\""
                               << "";
        QTest::newRow("empty") << "\"\""
                               << "";
        QTest::newRow("null") << "null"
                              << "";
        QTest::newRow("beyond 64 bits") << "\"99999999999999999999999\""
                                        << "";
    }
    void timeEnroute() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Each row's JSON value is placed at times.est_time_enroute of an otherwise empty answer.
        const SimbriefOFP ofp =
            SimbriefOFP::fromJson(answerWith("times", "est_time_enroute", json::parse(value)));
        QCOMPARE(ofp.ete, expected);
    }

    void missingTimeGivesNoText() {
        // A times section without the estimated time key also gives an empty text.
        QCOMPARE(SimbriefOFP::fromJson(answerWith("times", "other", "25380")).ete, QString());
    }

    void units_data() {
        QTest::addColumn<QString>("value"); // JSON; empty: no "units" key
        QTest::addColumn<QString>("expected");
        QTest::newRow("kgs") << "\"kgs\""
                             << "KG";
        QTest::newRow("missing") << ""
                                 << "KG";
        QTest::newRow("null") << "null"
                              << "KG";
        QTest::newRow("lbs") << "\"lbs\""
                             << "LBS";
        // Only the exact text kgs gives KG; any other text present, even KGS, empty or padded,
        // gives LBS. A missing or null value keeps the KG default.
        QTest::newRow("capitals") << "\"KGS\""
                                  << "LBS";
        QTest::newRow("empty text") << "\"\""
                                    << "LBS";
        QTest::newRow("padded") << "\" kgs\""
                                << "LBS";
    }
    void units() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // With an empty value the params section is still written, holding another key, so only
        // the units key is absent.
        const Json answer = value.isEmpty() ? answerWith("params", "airac", "2613")
                                            : answerWith("params", "units", json::parse(value));
        const SimbriefOFP ofp = SimbriefOFP::fromJson(answer);
        QCOMPARE(ofp.fuelUnits, expected);
        QCOMPARE(ofp.weightUnits, expected);
    }

    void callsign_data() {
        QTest::addColumn<QString>("airline");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        // Airline code and flight number are joined without a separator whenever at least one has
        // non-blank content.
        QTest::newRow("joined without a separator") << "BAW"
                                                    << "117"
                                                    << "BAW117";
        QTest::newRow("number alone") << ""
                                      << "4521"
                                      << "4521";
        QTest::newRow("airline alone") << "EZY"
                                       << ""
                                       << "EZY";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "N/A";
        // Blank texts count as empty for the N/A fallback but are otherwise kept as they are, so
        // "UAL " and "9" give "UAL 9".
        QTest::newRow("only blanks") << " "
                                     << "  "
                                     << "N/A";
        QTest::newRow("blanks kept when not all blank") << "UAL "
                                                        << "9"
                                                        << "UAL 9";
    }
    void callsign() {
        QFETCH(QString, airline);
        QFETCH(QString, number);
        QFETCH(QString, expected);
        Json answer = Json::object();
        // json::toStd converts each QString before it is stored in the JSON answer.
        answer["general"]["icao_airline"] = json::toStd(airline);
        answer["general"]["flight_number"] = json::toStd(number);
        QCOMPARE(SimbriefOFP::fromJson(answer).callsign(), expected);
    }

    // The fetcher sends the initial altitude in feet: from 1000 on it shows as
    // a level of three digits; a smaller figure is taken for a level already.
    // The distance is shown as sent, whatever its type.
    void levelAndDistance_data() {
        QTest::addColumn<QString>("general"); // JSON object
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("distance");
        // 35000 ft divided by 100 is 350, hence FL350; a route distance of "0" still shows as 0
        // NM.
        QTest::newRow("feet as texts") << R"({"initial_altitude":"35000","route_distance":"0"})"
                                       << "FL350"
                                       << "0 NM";
        QTest::newRow("feet as numbers") << R"({"initial_altitude":33000,"route_distance":512})"
                                         << "FL330"
                                         << "512 NM";
        // 5000 ft gives 50, padded with a leading zero to the three digits of FL050.
        QTest::newRow("low level, three digits") << R"({"initial_altitude":"5000"})"
                                                 << "FL050"
                                                 << " NM";
        QTest::newRow("lowest figure in feet") << R"({"initial_altitude":1000})"
                                               << "FL010"
                                               << " NM";
        // Division rounds down: 35050 ft is 350.5, shown as FL350, and 34999.5 ft is 349.995,
        // shown as FL349.
        QTest::newRow("odd feet rounded down") << R"({"initial_altitude":"35050"})"
                                               << "FL350"
                                               << " NM";
        QTest::newRow("feet with a fraction") << R"({"initial_altitude":34999.5})"
                                              << "FL349"
                                              << " NM";
        // 99999 ft is 999.99, rounded down to FL999, the highest figure that still fits three
        // digits.
        QTest::newRow("highest three-digit level") << R"({"initial_altitude":99999})"
                                                   << "FL999"
                                                   << " NM";
        // 999 is under 1000 and so is shown unchanged as a level.
        QTest::newRow("just below 1000 is a level") << R"({"initial_altitude":"999"})"
                                                    << "FL999"
                                                    << " NM";
        QTest::newRow("a level") << R"({"initial_altitude":240,"route_distance":"1874.5"})"
                                 << "FL240"
                                 << "1874.5 NM";
        // 120000 ft would need four digits, so the figure is kept as sent. Negatives and words are
        // also kept as sent, behind the FL prefix.
        QTest::newRow("beyond any level, as sent") << R"({"initial_altitude":"120000"})"
                                                   << "FL120000"
                                                   << " NM";
        QTest::newRow("negative, as sent") << R"({"initial_altitude":"-2000"})"
                                           << "FL-2000"
                                           << " NM";
        QTest::newRow("words, as sent") << R"({"initial_altitude":"CRZ"})"
                                        << "FLCRZ"
                                        << " NM";
        // Missing or empty values leave only the FL prefix and the NM suffix.
        QTest::newRow("missing") << "{}"
                                 << "FL"
                                 << " NM";
        QTest::newRow("empty texts") << R"({"initial_altitude":"","route_distance":""})"
                                     << "FL"
                                     << " NM";
    }
    void levelAndDistance() {
        QFETCH(QString, general);
        QFETCH(QString, level);
        QFETCH(QString, distance);
        Json answer = Json::object();
        // The row's object becomes the whole general section of the answer.
        answer["general"] = json::parse(general);
        const SimbriefOFP ofp = SimbriefOFP::fromJson(answer);
        QCOMPARE(ofp.flightLevel, level);
        QCOMPARE(ofp.distance, distance);
    }
};

QTEST_GUILESS_MAIN(SimbriefOfpTest)
#include "tst_simbrief_ofp.moc"
