/*
 * Table-driven QtTest cases for the flight-performance helpers: resolving a METAR wind onto a
 * runway heading, ordering an airport's runway ends, filling performance fields from a plan,
 * airport data and a METAR, mapping aircraft types to profiles, and merging fills with the pilot's
 * edits. Each data function feeds rows through QFETCH into its test slot. Runway and fill cases
 * load airports from the fixture database named by AVILUNE_AIRPORT_FIXTURE. Fill rows compare six
 * fields as strings built by shown(), so a row reads as the panel should appear.
 */
#include "data/airports/airport_database.h"
#include "data/flight/performance_fill.h"
#include "data/flight/runway_choice.h"
#include "data/flight/runway_wind.h"
#include "data/weather/metar.h"

#include <QTest>

// These registrations let the two enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(CrosswindSide)
Q_DECLARE_METATYPE(PerformanceMode)

namespace {

// Path of the airport fixture that every AirportDatabase in these tests opens; EGLL, EDDF, KORD
// and BGGH must be in it.
const QString fixture = QStringLiteral(AVILUNE_AIRPORT_FIXTURE);

// Trigonometric results such as 20·cos 30° = 17.3205 are matched to two decimals, so rows can list
// rounded values like 17.32.
bool near(double actual, double expected) {
    return qAbs(actual - expected) < 0.01;
}

// A planned EDDF–EGLL A320 flight; the fill takes the takeoff weight in takeoff mode and the
// landing weight in landing mode, and the A320 type yields the "a320" profile.
CurrentFlight plannedFlight(WeightUnit unit, double takeoff, double landing) {
    CurrentFlight flight = CurrentFlight::typed("EDDF", "EGLL");
    flight.origin = CurrentFlight::Origin::plan;
    flight.weightUnit = unit;
    flight.takeoffWeight = takeoff;
    flight.landingWeight = landing;
    flight.aircraftType = "A320";
    return flight;
}

// "text|source" per field, "-" for a field the fill leaves alone; an
// estimated value ends in "~".
QString shown(const PerformanceFill& fill, PerformanceField field) {
    // A field missing from the map reads "-", which keeps "not filled" apart from a filled empty
    // text.
    if (!fill.values.contains(field))
        return QStringLiteral("-");
    const FilledValue& value = fill.values.value(field);
    return value.text + '|' + value.source + (value.estimate ? "~" : "");
}

} // namespace

class FlightCalculatorsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windAlongTheRunway_data() {
        QTest::addColumn<QString>("wind");
        QTest::addColumn<double>("heading");
        QTest::addColumn<bool>("given");
        QTest::addColumn<double>("headwind");
        QTest::addColumn<double>("crosswind");
        QTest::addColumn<CrosswindSide>("side");
        QTest::addColumn<double>("gustHeadwind"); // -1000: no gust
        QTest::addColumn<QString>("note");
        // Sentinel for rows that expect no gust component; windAlongTheRunway compares against the
        // same -1000.
        const double noGust = -1000;
        QTest::newRow("head") << "27015KT" << 270.0 << true << 15.0 << 0.0 << CrosswindSide::none << noGust
                              << "";
        QTest::newRow("tail") << "27010KT" << 90.0 << true << -10.0 << 0.0 << CrosswindSide::none << noGust
                              << "";
        QTest::newRow("cross from the right")
            << "36020KT" << 270.0 << true << 0.0 << 20.0 << CrosswindSide::right << noGust << "";
        QTest::newRow("cross from the left")
            << "18020KT" << 270.0 << true << 0.0 << 20.0 << CrosswindSide::left << noGust << "";
        // Wind 270 on heading 240 is 30° off the nose: headwind 20·cos 30° = 17.32, crosswind
        // 20·sin 30° = 10, from the right.
        QTest::newRow("30 degrees right")
            << "27020KT" << 240.0 << true << 17.32 << 10.0 << CrosswindSide::right << noGust << "";
        // The angle must wrap across north: 360 on heading 010 is 10° to the left, giving 20·cos
        // 10° = 19.70 and 20·sin 10° = 3.47.
        QTest::newRow("360 against 010")
            << "36020KT" << 10.0 << true << 19.70 << 3.47 << CrosswindSide::left << noGust << "";
        // The mirror case across north: 010 on heading 350 is 20° to the right, 20·cos 20° = 18.79
        // and 20·sin 20° = 6.84.
        QTest::newRow("010 against 350")
            << "01020KT" << 350.0 << true << 18.79 << 6.84 << CrosswindSide::right << noGust << "";
        QTest::newRow("calm") << "00000KT" << 250.0 << true << 0.0 << 0.0 << CrosswindSide::none << noGust
                              << "CALM";
        QTest::newRow("variable") << "VRB03KT" << 250.0 << true << 0.0 << 0.0 << CrosswindSide::none << noGust
                                  << "VARIABLE WIND";
        QTest::newRow("variable with gust") << "VRB05G15KT" << 250.0 << true << 0.0 << 0.0
                                            << CrosswindSide::none << noGust << "VARIABLE WIND";
        QTest::newRow("gust along") << "25015G25KT" << 250.0 << true << 15.0 << 0.0 << CrosswindSide::none
                                    << 25.0 << "";
        // 300 on heading 240 is 60°: headwind 10·cos 60° = 5, crosswind 10·sin 60° = 8.66, and the
        // 20 kt gust gives a gust headwind of 20·cos 60° = 10.
        QTest::newRow("gust at 60 degrees")
            << "30010G20KT" << 240.0 << true << 5.0 << 8.66 << CrosswindSide::right << 10.0 << "";
        // Speeds in MPS are converted to knots: 10 m/s × 1.944 = 19.44 kt.
        QTest::newRow("metres per second")
            << "18010MPS" << 180.0 << true << 19.44 << 0.0 << CrosswindSide::none << noGust << "";
        // An unobserved wind returns no result at all, unlike calm or variable wind, which return
        // zero components with a note.
        QTest::newRow("not observed")
            << "/////KT" << 250.0 << false << 0.0 << 0.0 << CrosswindSide::none << noGust << "";
    }
    void windAlongTheRunway() {
        QFETCH(QString, wind);
        QFETCH(double, heading);
        QFETCH(bool, given);
        QFETCH(double, headwind);
        QFETCH(double, crosswind);
        QFETCH(CrosswindSide, side);
        QFETCH(double, gustHeadwind);
        QFETCH(QString, note);
        const std::optional<RunwayWind> result = runwayWind(wind, heading);
        QCOMPARE(result.has_value(), given);
        if (!result)
            return;
        QVERIFY2(near(result->headwind, headwind), qPrintable(QString::number(result->headwind)));
        QVERIFY2(near(result->crosswind, crosswind), qPrintable(QString::number(result->crosswind)));
        QCOMPARE(result->side, side);
        // A gust component is expected exactly when the row holds something other than the -1000
        // sentinel.
        QCOMPARE(result->gustHeadwind.has_value(), gustHeadwind != -1000);
        if (result->gustHeadwind)
            QVERIFY(near(*result->gustHeadwind, gustHeadwind));
        QCOMPARE(result->note, note);
    }

    // runwayWind also accepts a decoded report; a report without a wind group gives no result.
    void windOfADecodedReport() {
        QVERIFY(
            near(runwayWind(decodeMetar("EDDF 161350Z 25012KT 9999 08/02 Q1015"), 249.6)->headwind, 12.0));
        QVERIFY(!runwayWind(decodeMetar("EDDF 161350Z 9999 08/02 Q1015"), 249.6));
    }

    // The runway ends long enough come first, the largest headwind first.
    void runwaySuggestion_data() {
        QTest::addColumn<QString>("metar");
        QTest::addColumn<PerformanceMode>("mode");
        QTest::addColumn<double>("required");
        QTest::addColumn<QStringList>("order");
        // With a west wind the 27 ends lead on headwind; the order within equal headwinds is
        // whatever the function keeps for these two pairs.
        QTest::newRow("west wind, no requirement")
            << "EGLL 161350Z 27015KT CAVOK 12/08 Q1020" << PerformanceMode::takeoff << 0.0
            << QStringList{"27L", "27R", "09L", "09R"};
        QTest::newRow("east wind") << "EGLL 161350Z 09015KT CAVOK 12/08 Q1020" << PerformanceMode::takeoff
                                   << 0.0 << QStringList{"09R", "09L", "27R", "27L"};
        // 09L/27R is 3901 m, 09R/27L 3658 m.
        QTest::newRow("only the long runway is long enough")
            << "EGLL 161350Z 09015KT CAVOK 12/08 Q1020" << PerformanceMode::takeoff << 3700.0
            << QStringList{"09L", "27R", "09R", "27L"};
        // Landing on 09L leaves 3901 m less a 307 m displaced threshold.
        QTest::newRow("landing, displaced threshold counts")
            << "EGLL 161350Z 09015KT CAVOK 12/08 Q1020" << PerformanceMode::landing << 3600.0
            << QStringList{"27R", "27L", "09R", "09L"};
        // When the wind is not observed no end has a headwind, so the ends keep the order in which
        // the fixture lists them.
        QTest::newRow("no wind: file order")
            << "EGLL 161350Z /////KT CAVOK 12/08 Q1020" << PerformanceMode::takeoff << 0.0
            << QStringList{"09R", "27L", "09L", "27R"};
    }
    void runwaySuggestion() {
        QFETCH(QString, metar);
        QFETCH(PerformanceMode, mode);
        QFETCH(double, required);
        QFETCH(QStringList, order);
        // Each row opens its own database from the fixture, so rows share no state.
        AirportDatabase database(fixture);
        const std::optional<Airport> egll = database.airport("EGLL");
        QVERIFY(egll);
        // A zero requirement in the table means no length requirement, passed as nullopt rather
        // than 0 m.
        const QList<RunwayChoice> choices = runwayChoices(
            *egll, mode, decodeMetar(metar), required > 0 ? std::optional<double>(required) : std::nullopt);
        QStringList idents;
        for (const RunwayChoice& choice : choices)
            idents.append(choice.endIdent);
        QCOMPARE(idents, order);
    }

    void fill_data() {
        QTest::addColumn<PerformanceMode>("mode");
        QTest::addColumn<QString>("airport");
        QTest::addColumn<QString>("runwayEnd");
        QTest::addColumn<QString>("metar");
        QTest::addColumn<bool>("withFlight");
        QTest::addColumn<QStringList>("expected"); // weight, elevation, temperature, qnh, wind, runway length
        QTest::addColumn<QString>("windSide");     // "HEAD", "TAIL" or "-"
        QTest::addColumn<QString>("extra");        // note and gust text

        // All six fields are filled; the runway length has no "~" because it is not an estimate,
        // and "|" means both the wind note and the gust text are empty.
        QTest::newRow("takeoff, kilograms, hPa")
            << PerformanceMode::takeoff << "EDDF"
            << "25C"
            << "EDDF 161350Z 25012KT 9999 FEW030 08/02 Q1015" << true
            << QStringList{"64000|PLAN",          "364|RWY 25C",
                           "8|METAR EDDF 1350Z",  "1015|METAR EDDF 1350Z",
                           "12|METAR EDDF 1350Z", "4000|RWY 25C"}
            << "HEAD"
            << "|";
        // 29.92 inHg is 1013.2 hPa; 09L's 12799 ft less its 1007 ft displaced threshold is 3594 m.
        QTest::newRow("landing, inHg, tailwind, estimated length")
            << PerformanceMode::landing << "EGLL"
            << "09L"
            << "EGLL 161350Z 27010G20KT CAVOK M02/M05 A2992" << true
            << QStringList{"60000|PLAN",          "79|RWY 09L",
                           "-2|METAR EGLL 1350Z", "1013|METAR EGLL 1350Z",
                           "10|METAR EGLL 1350Z", "3594|RWY 09L~"}
            << "TAIL"
            << "|GUST 20 KT TAIL";
        // Without a flight the weight stays unfilled; the elevation falls back to the airport's,
        // 30.01 inHg becomes 1016 hPa, and a calm wind still counts as a headwind of 0 with the
        // note CALM.
        QTest::newRow("runway end without elevation: the airport's")
            << PerformanceMode::takeoff << "KORD"
            << "27C"
            << "KORD 161351Z 00000KT 10SM CLR 21/10 A3001" << false << QStringList{"-",
                                                                                   "680|AIRPORT KORD",
                                                                                   "21|METAR KORD 1351Z",
                                                                                   "1016|METAR KORD 1351Z",
                                                                                   "0|METAR KORD 1351Z",
                                                                                   "3427|RWY 27C"}
            << "HEAD"
            << "CALM|";
        // An unobserved wind leaves the wind field unfilled and headwind unset ("-"), while
        // temperature and QNH still come from the report.
        QTest::newRow("wind not observed fills no wind")
            << PerformanceMode::takeoff << "EDDF"
            << "07C"
            << "EDDF 161350Z /////KT 9999 08/02 Q1015" << false
            << QStringList{"-", "329|RWY 07C", "8|METAR EDDF 1350Z", "1015|METAR EDDF 1350Z",
                           "-", "4000|RWY 07C"}
            << "-"
            << "|";
        // A QFE group leaves QNH unfilled; variable wind fills 0 kt, counts as head and carries
        // the VARIABLE WIND note.
        QTest::newRow("QFE is no QNH") << PerformanceMode::takeoff << "EDDF"
                                       << "07C"
                                       << "EDDF 161350Z VRB02KT 9999 08/02 QFE1001" << false
                                       << QStringList{"-", "329|RWY 07C",        "8|METAR EDDF 1350Z",
                                                      "-", "0|METAR EDDF 1350Z", "4000|RWY 07C"}
                                       << "HEAD"
                                       << "VARIABLE WIND|";
        // With no runway end only the plan weight (landing: 60000) and the airport elevation can
        // be filled; everything else stays "-".
        QTest::newRow("no runway picked, no METAR")
            << PerformanceMode::landing << "BGGH"
            << ""
            << "" << true << QStringList{"60000|PLAN", "283|AIRPORT BGGH", "-", "-", "-", "-"} << "-"
            << "|";
        // Text that does not decode as a METAR leaves every weather field unfilled, but the runway
        // data is still filled.
        QTest::newRow("not a METAR") << PerformanceMode::takeoff << "EDDF"
                                     << "25C"
                                     << "<html>Error</html>" << false
                                     << QStringList{"-", "364|RWY 25C", "-", "-", "-", "4000|RWY 25C"} << "-"
                                     << "|";
    }
    void fill() {
        QFETCH(PerformanceMode, mode);
        QFETCH(QString, airport);
        QFETCH(QString, runwayEnd);
        QFETCH(QString, metar);
        QFETCH(bool, withFlight);
        QFETCH(QStringList, expected);
        QFETCH(QString, windSide);
        QFETCH(QString, extra);
        AirportDatabase database(fixture);
        PerformanceFillInput input;
        input.mode = mode;
        if (withFlight)
            input.flight = plannedFlight(WeightUnit::kilograms, 64000, 60000);
        input.airport = database.airport(airport);
        QVERIFY(input.airport);
        input.runwayEnd = runwayEnd;
        input.metar = metar;
        // One call builds every value; the checks below read its fields, flags and notes.
        const PerformanceFill fill = fillPerformance(input);
        const QStringList actual{
            shown(fill, PerformanceField::weight),      shown(fill, PerformanceField::elevation),
            shown(fill, PerformanceField::temperature), shown(fill, PerformanceField::qnh),
            shown(fill, PerformanceField::wind),        shown(fill, PerformanceField::runwayLength)};
        QCOMPARE(actual, expected);
        // headwind is three-state: unset shows "-", true shows HEAD, false shows TAIL.
        QCOMPARE(fill.headwind ? (*fill.headwind ? QString("HEAD") : QString("TAIL")) : QString("-"),
                 windSide);
        QCOMPARE(fill.windNote + '|' + fill.gustText, extra);
        // The profile id comes from the flight's aircraft type, so without a flight it is empty.
        QCOMPARE(fill.aircraftProfileId, withFlight ? QString("a320") : QString());
    }

    void planInPoundsIsFilledInKilograms() {
        AirportDatabase database(fixture);
        PerformanceFillInput input;
        input.flight = plannedFlight(WeightUnit::pounds, 177210, 145560);
        input.airport = database.airport("EDDF");
        input.mode = PerformanceMode::takeoff;
        // Pound weights are converted and rounded: 177210 lb × 0.45359237 = 80381.1 kg, shown as
        // 80381 with source PLAN.
        QCOMPARE(shown(fillPerformance(input), PerformanceField::weight), QString("80381|PLAN"));
        input.mode = PerformanceMode::landing;
        // Landing mode picks the landing weight instead: 145560 lb × 0.45359237 = 66024.9 kg,
        // shown as 66025.
        QCOMPARE(shown(fillPerformance(input), PerformanceField::weight), QString("66025|PLAN"));
    }

    // Type codes map to profiles without regard to case ("a339" gives "a330"); unknown or empty
    // codes give an empty id.
    void aircraftProfileByType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("profile");
        QTest::newRow("A320") << "A320"
                              << "a320";
        QTest::newRow("A330-900") << "a339"
                                  << "a330";
        QTest::newRow("B737-800") << "B738"
                                  << "b737";
        QTest::newRow("A320neo is another aircraft") << "A20N"
                                                     << "";
        QTest::newRow("B737 MAX 8") << "B38M"
                                    << "";
        QTest::newRow("none") << ""
                              << "";
    }
    void aircraftProfileByType() {
        QFETCH(QString, type);
        QFETCH(QString, profile);
        QCOMPARE(profileIdForAircraftType(type), profile);
    }

    // The pilot's edits survive a later fill; FILL applies everything again.
    void mergeKeepsEditsUntilFill() {
        // A hand-built fill with only weight and wind values and a headwind flag, with no database
        // involved.
        PerformanceFill first;
        first.values.insert(PerformanceField::weight, {"64000", "PLAN"});
        first.values.insert(PerformanceField::wind, {"12", "METAR EDDF 1350Z"});
        first.headwind = true;
        PerformanceFillState state;
        state.texts = {"78000", "", "15", "1013", "0", "3000"};
        // An automatic fill writes every field it holds into fields the pilot has not edited,
        // together with their sources.
        state = applyFill(state, first, FillKind::automatic);
        QCOMPARE(state.texts.weight, QString("64000"));
        QCOMPARE(state.sources.value(PerformanceField::weight).source, QString("PLAN"));
        QCOMPARE(state.texts.temperature, QString("15")); // nothing filled: as it was

        // Editing a field or the headwind flag marks it as the pilot's and drops its source, as
        // the two checks below show.
        state = editField(state, PerformanceField::weight, "70000");
        state = setHeadwind(state, false);
        QVERIFY(!state.sources.contains(PerformanceField::weight));
        QVERIFY(!state.sources.contains(PerformanceField::wind));

        PerformanceFill later = first;
        later.values.insert(PerformanceField::weight, {"65000", "PLAN"});
        later.values.insert(PerformanceField::qnh, {"1009", "METAR EDDF 1420Z"});
        // Edited weight and headwind stay as the pilot set them, while the unedited QNH takes the
        // later fill's value and source.
        state = applyFill(state, later, FillKind::automatic);
        QCOMPARE(state.texts.weight, QString("70000"));
        QVERIFY(!state.headwind);
        QCOMPARE(state.texts.qnh, QString("1009"));
        QCOMPARE(state.sources.value(PerformanceField::qnh).source, QString("METAR EDDF 1420Z"));

        // An explicit fill overwrites the edits as well, restores sources and empties the edited
        // set.
        state = applyFill(state, later, FillKind::explicitFill);
        QCOMPARE(state.texts.weight, QString("65000"));
        QVERIFY(state.headwind);
        QCOMPARE(state.sources.value(PerformanceField::weight).source, QString("PLAN"));
        QVERIFY(state.edited.isEmpty());

        // After FILL the fields are the fill's again: the next automatic fill updates them.
        PerformanceFill third = later;
        third.values.insert(PerformanceField::weight, {"66000", "PLAN"});
        // Because the edited set is now empty, an automatic fill changes the weight again.
        QCOMPARE(applyFill(state, third, FillKind::automatic).texts.weight, QString("66000"));
    }
};

QTEST_GUILESS_MAIN(FlightCalculatorsTest)
#include "tst_flight_calculators.moc"
