/*
 * Tests the takeoff and landing performance code at three levels. The first is the fixed aircraft
 * profiles and the static formulas of PerformanceService. The second is the calculations that
 * combine them into results carrying a maximum weight. The third is the screen path:
 * PerformanceForm parses field texts into a PerformanceInput and evaluates it, and PerformanceText
 * and PerformanceResultText render the outcome. Most cases are data-driven tables, and figures are
 * compared bit for bit, so the expected doubles pin down both the formulas and the order of their
 * floating-point steps. The end-to-end cases check what the screen shows for bad input, including
 * the status and reason that ask for the inputs to be checked.
 */
#include "core/app_error.h"
#include "data/models/performance_data.h"
#include "data/services/performance_form.h"
#include "data/services/performance_result_text.h"
#include "data/services/performance_service.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

// Registers std::optional<double> with the meta-type system so QTest data columns can carry a
// number that may be absent.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Used for rows whose inputs or expected figures are infinite.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Figures must match to the last bit, so doubles are compared exactly.
bool identical(double actual, double expected) {
    // NaN never equals itself, so two NaNs are treated as identical here. Otherwise the comparison
    // is exact equality, which also makes 0.0 and -0.0 equal.
    return actual == expected || (std::isnan(actual) && std::isnan(expected));
}

QString bits(double actual, double expected) {
    // Seventeen significant digits tell any two different doubles apart, so a failure message
    // shows which last digits differ.
    return QString("actual %1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17);
}

// A macro rather than a function, so QVERIFY2 reports the caller's line and returns from the
// calling test slot.
#define COMPARE_EXACTLY(actual, expected)                                                                    \
    QVERIFY2(identical(actual, expected), qPrintable(bits(actual, expected)))

// Flattens the takeoff V-speed table into one string such as "50000: 118 / 120 / 127, ...", so a
// whole table compares in one QCOMPARE.
QString takeoffTable(const AircraftPerformanceProfile& profile) {
    QStringList rows;
    for (const VSpeedRow& row : profile.takeoffVSpeeds)
        rows.append(QString("%1: %2 / %3 / %4").arg(row.weight).arg(row.v1).arg(row.vr).arg(row.v2));
    return rows.join(", ");
}

QString landingTable(const AircraftPerformanceProfile& profile) {
    QStringList rows;
    for (const LandingVSpeedRow& row : profile.landingVSpeeds)
        rows.append(QString("%1: %2 / %3").arg(row.weight).arg(row.vref).arg(row.vapp));
    return rows.join(", ");
}

// Labels are quoted so that labels such as "1+F" or "15" cannot be confused with the factors
// beside them.
QString flapList(const QList<FlapSetting>& flaps) {
    QStringList entries;
    for (const FlapSetting& flap : flaps)
        entries.append(QString("\"%1\" %2").arg(flap.label).arg(flap.factor));
    return entries.join(", ");
}

// The order follows PerformanceInput's aggregate initialisation: aircraft id, weight, elevation,
// temperature, QNH, wind, flap index, runway length.
PerformanceInput request(const QString& aircraft, double weight, double elevation, double temperature,
                         double qnh, double wind, int flapIndex, double runwayLength) {
    return {aircraft, weight, elevation, temperature, qnh, wind, flapIndex, runwayLength};
}

// These are the texts the screen starts with for the default A320, the base that the end-to-end
// cases change one field at a time.
PerformanceForm::FieldTexts screenDefaults() {
    return PerformanceForm::initialTexts(PerformanceProfiles::a320());
}

} // namespace

class PerformanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Profiles

    void profilesComeInChipOrder() {
        const QList<AircraftPerformanceProfile>& all = PerformanceProfiles::all();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].name, QString("A320-200")); // the default selection
        QCOMPARE(all[1].name, QString("A330-900"));
        QCOMPARE(all[2].name, QString("B737-800"));
        // The named accessors must return references into all(), not copies, which the address
        // comparisons check.
        QCOMPARE(&PerformanceProfiles::a320(), &all[0]);
        QCOMPARE(&PerformanceProfiles::a330(), &all[1]);
        QCOMPARE(&PerformanceProfiles::b737(), &all[2]);
    }

    void getById_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index"); // into all, -1 for none
        QTest::newRow("a320") << "a320" << 0;
        QTest::newRow("a330") << "a330" << 1;
        QTest::newRow("b737") << "b737" << 2;
        QTest::newRow("capitals") << "A330" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank around") << " a330" << -1;
        QTest::newRow("prefix") << "a33" << -1;
    }
    void getById() {
        QFETCH(QString, id);
        QFETCH(int, index);
        // Lookup needs an exact id. A different case, surrounding blanks, a prefix or an empty
        // text all return nullptr, and a match points into all().
        const AircraftPerformanceProfile* found = PerformanceProfiles::getById(id);
        QCOMPARE(found, index < 0 ? nullptr : &PerformanceProfiles::all()[index]);
    }

    void profileFigures_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<double>>("weightsAndDistances");
        QTest::addColumn<QString>("takeoffFlaps");
        QTest::addColumn<QString>("landingFlaps");
        QTest::addColumn<QString>("takeoffSpeeds");
        QTest::addColumn<QString>("landingSpeeds");
        // maxTakeoffWeight, maxLandingWeight, operatingEmptyWeight, baseTakeoffDistance,
        // baseLandingDistance, takeoffReferenceWeight, landingReferenceWeight
        QTest::newRow("a320") << "a320" << QList<double>{78000, 66000, 42600, 1600, 1500, 78000, 66000}
                              << R"("1+F" 1, "2" 0.95, "3" 0.92)"
                              << R"("FULL" 1, "3" 1.1)"
                              << "50000: 118 / 120 / 127, 55000: 124 / 127 / 133, 60000: 131 / 133 / 139, "
                                 "65000: 137 / 139 / 145, 70000: 142 / 144 / 150, 75000: 148 / 150 / 155, "
                                 "78000: 151 / 153 / 158"
                              << "45000: 121 / 126, 50000: 127 / 132, 55000: 133 / 138, 58000: 136 / 141, "
                                 "60000: 138 / 143, 63000: 142 / 147, 66000: 145 / 150";
        QTest::newRow("a330")
            << "a330" << QList<double>{251000, 191000, 132000, 2500, 1800, 251000, 191000}
            << R"("1+F" 1, "2" 0.96, "3" 0.93)"
            << R"("FULL" 1, "3" 1.08)"
            << "150000: 125 / 128 / 137, 170000: 133 / 136 / 145, 190000: 141 / 144 / 152, "
               "200000: 145 / 148 / 156, 220000: 152 / 155 / 163, 240000: 159 / 162 / 169, "
               "251000: 163 / 166 / 173"
            << "140000: 121 / 126, 150000: 126 / 131, 160000: 131 / 136, 170000: 135 / 140, "
               "180000: 140 / 145, 185000: 142 / 147, 191000: 145 / 150";
        QTest::newRow("b737") << "b737" << QList<double>{79016, 66361, 41413, 2200, 1600, 79016, 66361}
                              << R"("1" 1, "5" 0.94, "15" 0.9)"
                              << R"("30" 1, "40" 0.93)"
                              << "50000: 119 / 122 / 130, 55000: 126 / 129 / 136, 60000: 132 / 135 / 141, "
                                 "65000: 138 / 141 / 147, 70000: 144 / 147 / 152, 75000: 149 / 152 / 157, "
                                 "79016: 153 / 156 / 161"
                              << "45000: 119 / 124, 50000: 125 / 130, 55000: 131 / 136, 58000: 135 / 140, "
                                 "60000: 137 / 142, 63000: 141 / 146, 66361: 144 / 149";
    }
    void profileFigures() {
        QFETCH(QString, id);
        QFETCH(QList<double>, weightsAndDistances);
        QFETCH(QString, takeoffFlaps);
        QFETCH(QString, landingFlaps);
        QFETCH(QString, takeoffSpeeds);
        QFETCH(QString, landingSpeeds);
        // Dereferenced without a check because every data row names a known id.
        const AircraftPerformanceProfile& profile = *PerformanceProfiles::getById(id);
        const QList<double> actual = {profile.maxTakeoffWeight,      profile.maxLandingWeight,
                                      profile.operatingEmptyWeight,  profile.baseTakeoffDistance,
                                      profile.baseLandingDistance,   profile.takeoffReferenceWeight,
                                      profile.landingReferenceWeight};
        QCOMPARE(actual, weightsAndDistances);
        QCOMPARE(flapList(profile.takeoffFlaps), takeoffFlaps);
        QCOMPARE(flapList(profile.landingFlaps), landingFlaps);
        QCOMPARE(takeoffTable(profile), takeoffSpeeds);
        QCOMPARE(landingTable(profile), landingSpeeds);
    }

    // Atmosphere, wind and speeds

    void atmosphere_data() {
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("qnh");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("pressureAltitude");
        QTest::addColumn<double>("isaDeviation");
        QTest::newRow("standard, exactly ISA") << 0.0 << 1013.25 << 15.0 << 0.0 << 0.0;
        // The expected figures fit 30 ft of pressure altitude per hPa below 1013.25 and an ISA
        // temperature falling 1.98 °C per 1000 ft. QNH 1013 gives 0.25 × 30 = 7.5 ft, an ISA
        // temperature of 15 − 0.01485, and a deviation of about 0.01485; the trailing digits are
        // the exact double produced.
        QTest::newRow("QNH 1013") << 0.0 << 1013.0 << 15.0 << 7.5 << 0.014849999999999142;
        // 5000 ft plus 8.25 hPa × 30 = 247.5 gives 5247.5 ft. ISA there is 15 − 1.98 × 5.2475 =
        // 4.60995 °C, so 30 °C is 25.39005 above it.
        QTest::newRow("high and hot") << 5000.0 << 1005.0 << 30.0 << 5247.5 << 25.39005;
        // 20 hPa above standard lowers the pressure altitude by 600 ft and raises ISA to 16.188
        // °C, so 15 °C is 1.188 below.
        QTest::newRow("high QNH, below sea level") << 0.0 << 1033.25 << 15.0 << -600.0 << -1.1879999999999988;
        QTest::newRow("20 below ISA") << 0.0 << 1013.25 << -5.0 << 0.0 << -20.0;
    }
    void atmosphere() {
        QFETCH(double, elevation);
        QFETCH(double, qnh);
        QFETCH(double, temperature);
        QFETCH(double, pressureAltitude);
        QFETCH(double, isaDeviation);
        const double pa = PerformanceService::pressureAltitude(elevation, qnh);
        COMPARE_EXACTLY(pa, pressureAltitude);
        COMPARE_EXACTLY(PerformanceService::isaDeviation(temperature, pa), isaDeviation);
    }

    void windFactor_data() {
        QTest::addColumn<double>("wind");
        QTest::addColumn<double>("factor");
        // The factors fit 1.5 % less per knot of headwind and 2.5 % more per knot of tailwind,
        // with no clamp: 100 kt of headwind gives 1 − 1.5 = −0.5 and 100 kt of tailwind 1 + 2.5 =
        // 3.5. Negative zero must count as calm.
        QTest::newRow("calm") << 0.0 << 1.0;
        QTest::newRow("calm, negative zero") << -0.0 << 1.0;
        QTest::newRow("1 kt head") << 1.0 << 0.985;
        QTest::newRow("1 kt tail") << -1.0 << 1.025;
        QTest::newRow("100 kt head, no bound") << 100.0 << -0.5;
        QTest::newRow("100 kt tail, no bound") << -100.0 << 3.5;
    }
    void windFactor() {
        QFETCH(double, wind);
        QFETCH(double, factor);
        COMPARE_EXACTLY(PerformanceService::windFactor(wind), factor);
    }

    // Rows of equal weight: the weight they share takes the first of them,
    // anything heavier the segment starting at the second.
    void speedTableSegments_data() {
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("pressureAltitude");
        QTest::addColumn<QList<double>>("speeds");
        // Weights outside the table take the nearest end row instead of extrapolating, on both
        // sides, including a negative weight.
        QTest::newRow("below the first row") << 1000.0 << 0.0 << QList<double>{100, 101, 102};
        QTest::newRow("on the first row") << 50000.0 << 0.0 << QList<double>{100, 101, 102};
        QTest::newRow("inside the first segment") << 55000.0 << 0.0 << QList<double>{105, 106, 107};
        QTest::newRow("on the shared weight") << 60000.0 << 0.0 << QList<double>{110, 111, 112};
        // 65000 is halfway between the second 60000 row (130, 131, 132) and the 70000 row, which
        // gives 135, 136, 137. The first 60000 row would have given 125.
        QTest::newRow("just above the shared weight") << 65000.0 << 0.0 << QList<double>{135, 136, 137};
        QTest::newRow("above the last row") << 1e9 << 0.0 << QList<double>{140, 141, 142};
        QTest::newRow("negative weight") << -5.0 << 0.0 << QList<double>{100, 101, 102};
        QTest::newRow("1 % per 1000 ft below zero too")
            << 70000.0 << -10000.0 << QList<double>{126, 127, 128}; // 140 * 0.9 = 126, 126.9, 127.8
    }
    void speedTableSegments() {
        QFETCH(double, weight);
        QFETCH(double, pressureAltitude);
        QFETCH(QList<double>, speeds);
        // Two rows share 60000, so the segment picked around that weight decides the result.
        const QList<VSpeedRow> table = {
            {50000, 100, 101, 102}, {60000, 110, 111, 112}, {60000, 130, 131, 132}, {70000, 140, 141, 142}};
        const TakeoffSpeeds actual =
            PerformanceService::interpolateTakeoffVSpeeds(table, weight, pressureAltitude, 0);
        QCOMPARE((QList<double>{actual.v1, actual.vr, actual.v2}), speeds);
    }

    // With one row there is no segment to interpolate, so every weight, below, on or above it,
    // must get that row's speeds unchanged.
    void singleRowTable() {
        const QList<LandingVSpeedRow> table = {{60000, 130, 135}};
        for (const double weight : {0.0, 60000.0, 90000.0}) {
            const LandingSpeeds speeds = PerformanceService::interpolateLandingVSpeeds(table, weight, 0, 0);
            QCOMPARE(speeds.vref, 130.0);
            QCOMPARE(speeds.vapp, 135.0);
        }
    }

    // Calculations

    void takeoff_data() {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("qnh");
        QTest::addColumn<double>("wind");
        QTest::addColumn<int>("flap");
        QTest::addColumn<double>("runway");
        QTest::addColumn<QList<double>>("speeds");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("runwayOk");

        // At the reference weight, with ISA, sea level and calm wind, every factor is 1. The
        // distance is the profile's base of 1600 m, and the margin is 3000 − 1600.
        QTest::newRow("A320 at maximum weight, ISA, sea level")
            << "a320" << 78000.0 << 0.0 << 15.0 << 1013.25 << 0.0 << 0 << 3000.0
            << QList<double>{151, 153, 158} << 1600.0 << 1400.0 << true;
        QTest::newRow("QNH 1013 just lengthens the distance")
            << "a320" << 78000.0 << 0.0 << 15.0 << 1013.0 << 0.0 << 0 << 3000.0
            << QList<double>{151, 153, 158} << 1601.07772474 << 1398.92227526 << true;
        // 72500 is halfway between the 70000 and 75000 rows, so 146.5, 149.5 and 154.5 round up to
        // 147, 150 and 155. The 5 kt tailwind (factor 1.125) pushes the distance past 2000 m, so
        // the margin is negative and the runway fails.
        QTest::newRow("B737 halfway between rows, halves round up, tailwind")
            << "b737" << 72500.0 << 0.0 << 15.0 << 1013.25 << -5.0 << 0 << 2000.0
            << QList<double>{147, 150, 155} << 2083.632557840706 << -83.63255784070589 << false;
        QTest::newRow("B737 high, hot, headwind, flaps 5")
            << "b737" << 65000.0 << 5000.0 << 30.0 << 1005.0 << 10.0 << 1 << 3000.0
            << QList<double>{147, 150, 157} << 2039.3929888112038 << 960.6070111887962 << true;
        // Any other grouping of the product changes the last bits here.
        QTest::newRow("distance multiplied left to right")
            << "b737" << 72500.0 << 8314.0 << 30.0 << 1013.0 << 10.0 << 1 << 3000.0
            << QList<double>{161, 164, 170} << 3078.994039536755 << -78.99403953675483 << false;
        // Speeds take the first row, but the distance scales with the square of the weight ratio:
        // 1600 × (45000 / 78000)² ≈ 532.54.
        QTest::newRow("below the first row takes its speeds")
            << "a320" << 45000.0 << 0.0 << 15.0 << 1013.25 << 0.0 << 0 << 3000.0
            << QList<double>{118, 120, 127} << 532.5443786982247 << 2467.4556213017754 << true;
        // 1600 × (90000 / 78000)² ≈ 2130.18: the distance has no clamp, while the speeds stay at
        // the last row.
        QTest::newRow("above the maximum: last row, distance keeps growing")
            << "a320" << 90000.0 << 0.0 << 15.0 << 1013.25 << 0.0 << 0 << 3000.0
            << QList<double>{151, 153, 158} << 2130.177514792899 << 869.8224852071012 << true;
        // A negative ISA deviation leaves both the distance and the speeds at their ISA values.
        QTest::newRow("20 below ISA gives no credit")
            << "a320" << 78000.0 << 0.0 << -5.0 << 1013.25 << 0.0 << 0 << 3000.0
            << QList<double>{151, 153, 158} << 1600.0 << 1400.0 << true;
        // 20 °C above ISA gives 1600 × 1.2 = 1920, which fits 1 % per degree, and each speed rises
        // by two knots.
        QTest::newRow("20 above ISA") << "a320" << 78000.0 << 0.0 << 35.0 << 1013.25 << 0.0 << 0 << 3000.0
                                      << QList<double>{153, 155, 160} << 1920.0 << 1080.0 << true;
        // Factors 0.985 and 1.025 times 1600 give 1576 and 1640; the tailwind product lands one
        // unit in the last place below 1640.
        QTest::newRow("1 kt headwind") << "a320" << 78000.0 << 0.0 << 15.0 << 1013.25 << 1.0 << 0 << 3000.0
                                       << QList<double>{151, 153, 158} << 1576.0 << 1424.0 << true;
        QTest::newRow("1 kt tailwind")
            << "a320" << 78000.0 << 0.0 << 15.0 << 1013.25 << -1.0 << 0 << 3000.0
            << QList<double>{151, 153, 158} << 1639.9999999999998 << 1360.0000000000002 << true;
        // Beyond 66 2/3 kt the headwind factor turns negative: 1600 × −0.5 = −800, and the margin
        // becomes 3800.
        QTest::newRow("headwind beyond 66 kt gives a negative distance")
            << "a320" << 78000.0 << 0.0 << 15.0 << 1013.25 << 100.0 << 0 << 3000.0
            << QList<double>{151, 153, 158} << -800.0 << 3800.0 << true;
        // −600 ft lowers the speeds by 0.6 %: 151 × 0.994 ≈ 150.09 rounds to 150. The distance
        // shrinks to 1600 × 0.958 = 1532.8.
        QTest::newRow("negative pressure altitude")
            << "a320" << 78000.0 << 0.0 << 15.0 << 1033.25 << 0.0 << 0 << 3000.0
            << QList<double>{150, 152, 157} << 1532.8 << 1467.2 << true;
        // Weight 0 takes the first row's speeds but gives a distance of exactly 0, so the margin
        // is the whole runway.
        QTest::newRow("weight 0") << "a320" << 0.0 << 0.0 << 15.0 << 1013.25 << 0.0 << 0 << 3000.0
                                  << QList<double>{118, 120, 127} << 0.0 << 3000.0 << true;
        // A margin of exactly zero still passes, while every negative margin above fails.
        QTest::newRow("margin exactly 0 is OK")
            << "a320" << 78000.0 << 0.0 << 15.0 << 1013.25 << 0.0 << 0 << 1600.0
            << QList<double>{151, 153, 158} << 1600.0 << 0.0 << true;
    }
    void takeoff() {
        QFETCH(QString, aircraft);
        QFETCH(double, weight);
        QFETCH(double, elevation);
        QFETCH(double, temperature);
        QFETCH(double, qnh);
        QFETCH(double, wind);
        QFETCH(int, flap);
        QFETCH(double, runway);
        QFETCH(QList<double>, speeds);
        QFETCH(double, distance);
        QFETCH(double, margin);
        QFETCH(bool, runwayOk);
        const TakeoffResult result = PerformanceService().calculateTakeoff(
            request(aircraft, weight, elevation, temperature, qnh, wind, flap, runway));
        QCOMPARE((QList<double>{result.v1, result.vr, result.v2}), speeds);
        // Distance and margin are checked bit for bit, and in each row the margin equals the
        // runway length minus the required distance.
        COMPARE_EXACTLY(result.requiredDistance, distance);
        COMPARE_EXACTLY(result.runwayLength, runway);
        COMPARE_EXACTLY(result.margin, margin);
        QCOMPARE(result.runwayOk, runwayOk);
    }

    void landing_data() {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<int>("flap");
        QTest::addColumn<QList<double>>("speeds");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("runwayOk");
        // QNH 1013.25, headwind 10 kt for the A330, calm otherwise; runway 2000 m for the A330, 3000 m
        // otherwise.
        QTest::newRow("A330 hot, headwind, flaps 3")
            << "a330" << 180000.0 << 2000.0 << 25.0 << 1 << QList<double>{144, 149} << 1906.5612148088048
            << 93.43878519119517 << true;
        // At the maximum landing weight, with every factor 1, the distance is the base of 1500 m.
        QTest::newRow("A320 at maximum landing weight")
            << "a320" << 66000.0 << 0.0 << 15.0 << 0 << QList<double>{145, 150} << 1500.0 << 1500.0 << true;
        // The second B737 landing setting has factor 0.93, so 1600 × 0.93 = 1488.
        QTest::newRow("B737 flaps 40 shorten the distance")
            << "b737" << 66361.0 << 0.0 << 15.0 << 1 << QList<double>{144, 149} << 1488.0 << 1512.0 << true;
        // 56500 is halfway between the 55000 and 58000 rows, so 134.5 and 139.5 round up to 135
        // and 140.
        QTest::newRow("A320 between rows, halves round up")
            << "a320" << 56500.0 << 0.0 << 15.0 << 0 << QList<double>{135, 140} << 1099.2596418732783
            << 1900.7403581267217 << true;
        QTest::newRow("weight 0") << "a320" << 0.0 << 0.0 << 15.0 << 0 << QList<double>{121, 126} << 0.0
                                  << 3000.0 << true;
    }
    void landing() {
        QFETCH(QString, aircraft);
        QFETCH(double, weight);
        QFETCH(double, elevation);
        QFETCH(double, temperature);
        QFETCH(int, flap);
        QFETCH(QList<double>, speeds);
        QFETCH(double, distance);
        QFETCH(double, margin);
        QFETCH(bool, runwayOk);
        const bool a330 = aircraft == "a330";
        const LandingResult result = PerformanceService().calculateLanding(request(
            aircraft, weight, elevation, temperature, 1013.25, a330 ? 10 : 0, flap, a330 ? 2000 : 3000));
        QCOMPARE((QList<double>{result.vref, result.vapp}), speeds);
        COMPARE_EXACTLY(result.requiredDistance, distance);
        COMPARE_EXACTLY(result.margin, margin);
        QCOMPARE(result.runwayOk, runwayOk);
    }

    // The heaviest weight for the runway: the maximum itself when it fits,
    // otherwise the bisection, and none when not even the empty weight fits.
    void maxWeightForTheRunway_data() {
        QTest::addColumn<bool>("takeoff");
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<double>("isaDeviation");
        QTest::addColumn<double>("pressureAltitude");
        QTest::addColumn<double>("runway");
        QTest::addColumn<double>("wind");
        QTest::addColumn<int>("flap");
        QTest::addColumn<std::optional<double>>("expected");
        using W = std::optional<double>;
        QTest::newRow("whole range fits: the maximum")
            << true << "a320" << 0.0 << 0.0 << 3000.0 << 0.0 << 0 << W(78000);
        // At 1600 m the maximum's distance equals the runway exactly, which still counts as
        // fitting.
        QTest::newRow("maximum fits with no metre to spare")
            << true << "a320" << 0.0 << 0.0 << 1600.0 << 0.0 << 0 << W(78000);
        // The B737 maximum of 79016 is floored to 79000, a multiple of 100; its landing maximum of
        // 66361 likewise becomes 66300 in the next row.
        QTest::newRow("whole range fits: floored to 100 kg")
            << true << "b737" << 0.0 << 0.0 << 3000.0 << 0.0 << 0 << W(79000);
        QTest::newRow("landing, whole range fits")
            << false << "b737" << 0.0 << 0.0 << 3000.0 << 0.0 << 0 << W(66300);
        QTest::newRow("B737 tailwind: bisection")
            << true << "b737" << 0.0 << 0.0 << 2000.0 << -5.0 << 0 << W(71000);
        QTest::newRow("A330 landing hot: bisection")
            << false << "a330" << 13.96 << 2000.0 << 2000.0 << 10.0 << 1 << W(184300);
        QTest::newRow("A320 landing: bisection")
            << false << "a320" << 0.0 << 0.0 << 1000.0 << 0.0 << 0 << W(53800);
        // With 400 m even the empty weight needs more runway, so no weight is offered.
        QTest::newRow("empty weight does not fit")
            << true << "a320" << 0.0 << 0.0 << 400.0 << 0.0 << 0 << W();
        QTest::newRow("landing, empty weight does not fit")
            << false << "a320" << 0.0 << 0.0 << 600.0 << 0.0 << 0 << W();
        QTest::newRow("no runway") << true << "a330" << 0.0 << 0.0 << 0.0 << 0.0 << 0 << W();
        // A 100 kt headwind makes every distance negative, so even a 100 m runway fits the
        // maximum.
        QTest::newRow("negative distances all fit")
            << true << "a320" << 0.0 << 0.0 << 100.0 << 100.0 << 0 << W(78000);
        // Infinite altitude and heat factors times a wind factor of exactly 0.
        QTest::newRow("a distance that is not a number never fits")
            << true << "a320" << infinity << infinity << 3000.0 << 66.66666666666667 << 0 << W();
    }
    void maxWeightForTheRunway() {
        QFETCH(bool, takeoff);
        QFETCH(QString, aircraft);
        QFETCH(double, isaDeviation);
        QFETCH(double, pressureAltitude);
        QFETCH(double, runway);
        QFETCH(double, wind);
        QFETCH(int, flap);
        QFETCH(std::optional<double>, expected);
        const AircraftPerformanceProfile& profile = *PerformanceProfiles::getById(aircraft);
        // Recomputes distances with the same static formulas, so the answer is checked
        // independently of the expected value.
        const auto distanceAt = [&](double weight) {
            return takeoff ? PerformanceService::calculateTakeoffDistance(flap, profile, isaDeviation,
                                                                          pressureAltitude, weight, wind)
                           : PerformanceService::calculateLandingDistance(flap, profile, isaDeviation,
                                                                          pressureAltitude, weight, wind);
        };
        const std::optional<double> actual =
            takeoff ? PerformanceService::calculateMaxTow(flap, profile, isaDeviation, pressureAltitude,
                                                          runway, wind)
                    : PerformanceService::calculateMaxLw(flap, profile, isaDeviation, pressureAltitude,
                                                         runway, wind);
        QCOMPARE(actual, expected);
        if (actual) {
            QVERIFY(distanceAt(*actual) <= runway);
            const double maximum = takeoff ? profile.maxTakeoffWeight : profile.maxLandingWeight;
            // The found weight fits, and 100 kg more either exceeds the maximum or no longer fits,
            // so no heavier step of 100 kg within the maximum was missed.
            QVERIFY(*actual + 100 > maximum || distanceAt(*actual + 100) > runway);
        } else {
            // Written as !(d <= runway) rather than d > runway so that a NaN distance, which
            // compares false both ways, counts as not fitting.
            QVERIFY(!(distanceAt(profile.operatingEmptyWeight) <= runway));
        }
    }

    void resultCarriesTheMaxWeight() {
        const TakeoffResult takeoff =
            PerformanceService().calculateTakeoff(request("a320", 78000, 0, 15, 1013, 0, 0, 3000));
        // QNH 1013 adds 7.5 ft of pressure altitude, and the maximum of 78000 still fits 3000 m.
        QCOMPARE(takeoff.maxTow, std::optional<double>(78000));
        // Independent of the request's own weight.
        const LandingResult light =
            PerformanceService().calculateLanding(request("a330", 150000, 2000, 25, 1013.25, 10, 1, 2000));
        // The maximum weight depends only on the conditions: an A330 requested at 150000 or 250000
        // kg gets the same 184300.
        const LandingResult heavy =
            PerformanceService().calculateLanding(request("a330", 250000, 2000, 25, 1013.25, 10, 1, 2000));
        QCOMPARE(light.maxLw, std::optional<double>(184300));
        QCOMPARE(heavy.maxLw, light.maxLw);
    }

    void unknownAircraftOrFlapRaises() {
        const PerformanceService service;
        // The capitalised "A320" is not a known id. Flap index 3 for takeoff, and 2 or −1 for
        // landing, fall outside the A320's three takeoff and two landing settings; each case
        // raises AppError.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 service.calculateTakeoff(request("A320", 78000, 0, 15, 1013, 0, 0, 3000)));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 service.calculateTakeoff(request("a320", 78000, 0, 15, 1013, 0, 3, 3000)));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 service.calculateLanding(request("a320", 66000, 0, 15, 1013, 0, 2, 3000)));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 service.calculateLanding(request("a320", 66000, 0, 15, 1013, 0, -1, 3000)));
    }

    // The screen's fields

    void parseDecimal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        using N = std::optional<double>;
        // Accepted forms: surrounding whitespace, a sign, digits with the point on either side,
        // and an exponent. 1e-400 underflows to zero and is kept, and "-0" compares equal to 0.
        QTest::newRow("whole") << "78000" << N(78000);
        QTest::newRow("blanks around") << " \t12.5\n " << N(12.5);
        QTest::newRow("plus sign") << "+5" << N(5);
        QTest::newRow("minus sign") << "-10" << N(-10);
        QTest::newRow("trailing point") << "5." << N(5);
        QTest::newRow("leading point") << ".5" << N(0.5);
        QTest::newRow("exponent") << "1E-2" << N(0.01);
        QTest::newRow("largest") << "1e308" << N(1e308);
        QTest::newRow("underflow reads as zero") << "1e-400" << N(0);
        QTest::newRow("minus zero") << "-0" << N(0);
        // Rejected forms: empty or blank text, any NaN or infinity spelling, overflow past the
        // double range, a decimal comma, inner blanks, trailing letters or units, a lone sign or
        // point, a bare exponent, hexadecimal, and non-ASCII digits.
        QTest::newRow("empty") << "" << N();
        QTest::newRow("blank") << "   " << N();
        QTest::newRow("NaN") << "NaN" << N();
        QTest::newRow("nan") << "nan" << N();
        QTest::newRow("Infinity") << "Infinity" << N();
        QTest::newRow("-Infinity") << "-Infinity" << N();
        QTest::newRow("inf") << "inf" << N();
        QTest::newRow("overflow") << "1e400" << N();
        QTest::newRow("negative overflow") << "-1e400" << N();
        QTest::newRow("decimal comma") << "1,5" << N();
        QTest::newRow("thousands blank") << "78 000" << N();
        QTest::newRow("trailing letters") << "12abc" << N();
        QTest::newRow("unit") << "3000m" << N();
        QTest::newRow("lone sign") << "-" << N();
        QTest::newRow("lone point") << "." << N();
        QTest::newRow("bare exponent") << "e5" << N();
        QTest::newRow("hexadecimal") << "0x10" << N();
        QTest::newRow("full-width digits") << QString::fromUtf8("\uff11\uff12") << N();
    }
    void parseDecimal() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(PerformanceForm::parseDecimal(text), expected);
    }

    void initialTextsAndMaxWeights() {
        const PerformanceForm::FieldTexts texts = screenDefaults();
        // The screen starts with the A320 maximum takeoff weight and an empty elevation.
        // maxWeightText prints the mode's maximum without decimals, and flaps() picks the takeoff
        // or landing list for the mode.
        QCOMPARE((QStringList{texts.weight, texts.elevation, texts.temperature, texts.qnh, texts.wind,
                              texts.runwayLength}),
                 (QStringList{"78000", "", "15", "1013", "0", "3000"}));
        const AircraftPerformanceProfile& b737 = PerformanceProfiles::b737();
        QCOMPARE(PerformanceForm::maxWeightText(b737, PerformanceMode::takeoff), QString("79016"));
        QCOMPARE(PerformanceForm::maxWeightText(b737, PerformanceMode::landing), QString("66361"));
        QCOMPARE(PerformanceForm::maxWeightText(PerformanceProfiles::a330(), PerformanceMode::landing),
                 QString("191000"));
        QCOMPARE(PerformanceForm::flaps(b737, PerformanceMode::takeoff)[2].label, QString("15"));
        QCOMPARE(PerformanceForm::flaps(b737, PerformanceMode::landing)[1].label, QString("40"));
    }

    void buildsTheRequest_data() {
        QTest::addColumn<QStringList>("texts"); // weight, elevation, temperature, QNH, wind, runway
        QTest::addColumn<bool>("headwind");
        QTest::addColumn<QList<double>>("values"); // weight, elevation, temperature, QNH, wind, runway
        QTest::newRow("screen defaults") << QStringList{"78000", "", "15", "1013", "0", "3000"} << true
                                         << QList<double>{78000, 0, 15, 1013, 0, 3000};
        // Each unparsable field falls back to its own default: 0 for weight, elevation, wind and
        // runway, 15 for temperature and 1013 for QNH.
        QTest::newRow("nothing is a number: field defaults")
            << QStringList{"x", "", "NaN", "-", "1,5", "Infinity"} << true
            << QList<double>{0, 0, 15, 1013, 0, 0};
        // The headwind flag sets the sign of the wind. False negates the parsed value, so −10 with
        // TAIL becomes a 10 kt headwind, and −10 with HEAD stays a 10 kt tailwind.
        QTest::newRow("tailwind negates") << QStringList{"60000", "1200", "-7.5", "998", "10", "2500"}
                                          << false << QList<double>{60000, 1200, -7.5, 998, -10, 2500};
        QTest::newRow("negative wind with TAIL is a headwind")
            << QStringList{"60000", "", "15", "1013", "-10", "2500"} << false
            << QList<double>{60000, 0, 15, 1013, 10, 2500};
        QTest::newRow("negative wind with HEAD is a tailwind")
            << QStringList{"60000", "", "15", "1013", " -10 ", "2500"} << true
            << QList<double>{60000, 0, 15, 1013, -10, 2500};
    }
    void buildsTheRequest() {
        QFETCH(QStringList, texts);
        QFETCH(bool, headwind);
        QFETCH(QList<double>, values);
        const PerformanceForm::FieldTexts fields{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
        // The flap index passes through as given, and the aircraft id comes from the profile, not
        // from any field text.
        const PerformanceInput input =
            PerformanceForm::toInput(PerformanceProfiles::b737(), 2, headwind, fields);
        QCOMPARE(input.aircraftId, QString("b737"));
        QCOMPARE(input.flapIndex, 2);
        QCOMPARE((QList<double>{input.weight, input.elevation, input.temperature, input.qnh, input.wind,
                                input.runwayLength}),
                 values);
    }

    // Result texts

    void wholeNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 78000.0 << "78000";
        // Rounds half away from zero. A result of zero prints without a sign, even from −0.4 or
        // −0.0.
        QTest::newRow("half away from zero") << 2.5 << "3";
        QTest::newRow("negative half away from zero") << -146.5 << "-147";
        QTest::newRow("small negative") << -0.4 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("unrounded distance") << 1601.07772474 << "1601";
        // 9007199254740992 (2^53) still prints. The next double above it, 2^53 + 2, prints "---",
        // as do huge values, both infinities and NaN.
        QTest::newRow("largest exact whole") << 9007199254740992.0 << "9007199254740992";
        QTest::newRow("beyond exact wholes") << 9007199254740994.0 << "---";
        QTest::newRow("huge") << -1e308 << "---";
        QTest::newRow("infinity") << infinity << "---";
        QTest::newRow("negative infinity") << -infinity << "---";
        QTest::newRow("NaN") << std::nan("") << "---";
    }
    void wholeNumbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PerformanceText::wholeNumber(value), text);
    }

    void marginTexts_data() {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("text");
        // A margin that is not negative gets a "+", even when it rounds to 0, while −0.4 shows "0"
        // with no sign. A non-finite margin shows "---" with no sign.
        QTest::newRow("positive") << 1398.92227526 << "+1399 M";
        QTest::newRow("negative") << -83.63255784070589 << "-84 M";
        QTest::newRow("small negative") << -0.4 << "0 M";
        QTest::newRow("small positive") << 0.4 << "+0 M";
        QTest::newRow("exactly zero") << 0.0 << "+0 M";
        QTest::newRow("infinity has no sign") << infinity << "--- M";
        QTest::newRow("NaN") << std::nan("") << "--- M";
    }
    void marginTexts() {
        QFETCH(double, margin);
        QFETCH(QString, text);
        QCOMPARE(PerformanceText::signedMetres(margin), text);
    }

    void resultBlockTexts() {
        // A takeoff result has three speed cards, V1, VR and V2, and its maximum weight is printed
        // in KG.
        const PerformanceResultText takeoff = PerformanceResultText::of(TakeoffResult{
            151, 153, 158, 1601.07772474, 3000, 1398.92227526, std::optional<double>(78000), true});
        QCOMPARE(takeoff.speeds.size(), 3);
        QCOMPARE(takeoff.speeds[0].label + takeoff.speeds[1].label + takeoff.speeds[2].label,
                 QString("V1VRV2"));
        QCOMPARE(takeoff.speeds[2].value, QString("158"));
        QCOMPARE(takeoff.required, QString("1601 M"));
        QCOMPARE(takeoff.available, QString("3000 M"));
        QCOMPARE(takeoff.margin, QString("+1399 M"));
        QCOMPARE(takeoff.maxWeightLabel, QString("MAX TOW"));
        QCOMPARE(takeoff.maxWeight, QString("78000 KG"));
        QVERIFY(takeoff.maxWeightFits);
        QVERIFY(takeoff.runwayOk);
        QCOMPARE(takeoff.status, QString("RUNWAY OK"));

        const PerformanceResultText landing =
            PerformanceResultText::of(LandingResult{144, 149, 2100.5, 2000, -100.5, std::nullopt, false});
        QCOMPARE(landing.speeds.size(), 2);
        QCOMPARE(landing.speeds[0].label + " " + landing.speeds[0].value, QString("VREF 144"));
        QCOMPARE(landing.speeds[1].label + " " + landing.speeds[1].value, QString("VAPP 149"));
        QCOMPARE(landing.required, QString("2101 M"));
        QCOMPARE(landing.margin, QString("-101 M"));
        QCOMPARE(landing.maxWeightLabel, QString("MAX LW"));
        QCOMPARE(landing.maxWeight, QString("NO WEIGHT FITS"));
        QVERIFY(!landing.maxWeightFits);
        QVERIFY(!landing.runwayOk);
        QCOMPARE(landing.status, QString("RUNWAY INSUFFICIENT"));
    }

    // Bad texts in one field (the others at the screen's defaults, A320
    // takeoff, flaps "1+F") through parsing, calculation and result texts, as
    // CALCULATE shows them. Figures the formulas give for inputs outside what
    // the aircraft's data can answer are kept on screen, but the status asks to
    // check the inputs instead of passing or failing the runway, and no
    // maximum weight is offered.
    void badInputThroughTheCalculation_data() {
        QTest::addColumn<QStringList>("changes"); // "field=text"
        QTest::addColumn<bool>("headwind");
        QTest::addColumn<QStringList>("shown"); // speeds, required, available, margin, max weight, status
        QTest::addColumn<QString>("reason");
        const QString ok = "RUNWAY OK";
        const QString insufficient = "RUNWAY INSUFFICIENT";
        const QString check = "CHECK INPUTS";
        // This is the maximum-weight text in every row whose status is CHECK INPUTS.
        const QString none = "--- KG";
        const QString light = "WEIGHT BELOW EMPTY WEIGHT OF 42600 KG";
        const QString heavy = "WEIGHT ABOVE MAX TAKEOFF WEIGHT OF 78000 KG";
        QTest::newRow("defaults") << QStringList{} << true
                                  << QStringList{"151 153 158", "1601 M", "3000 M", "+1399 M", "78000 KG", ok}
                                  << "";
        // Blanks around the runway length are ignored. 1500 m is too short for 1601 m, and the
        // offered maximum of 75400 kg fits it.
        QTest::newRow("runway with blanks")
            << QStringList{"runwayLength= 1500 "} << true
            << QStringList{"151 153 158", "1601 M", "1500 M", "-101 M", "75400 KG", insufficient} << "";
        QTest::newRow("wind -0 with TAIL")
            << QStringList{"wind=-0"} << false
            << QStringList{"151 153 158", "1601 M", "3000 M", "+1399 M", "78000 KG", ok} << "";
        // Exactly the empty weight is in range; it gets the first row's speeds and a verdict.
        QTest::newRow("weight at the empty weight")
            << QStringList{"weight=42600"} << true
            << QStringList{"118 120 127", "478 M", "3000 M", "+2522 M", "78000 KG", ok} << "";
        // 50 kt of headwind is the strongest still judged: 1601.08 × (1 − 0.75) ≈ 400 m.
        QTest::newRow("50 kt headwind, the last one with a verdict")
            << QStringList{"wind=50"} << true
            << QStringList{"151 153 158", "400 M", "3000 M", "+2600 M", "78000 KG", ok} << "";
        // 30 kt of tailwind is the strongest still judged: 1601.08 × 1.75 ≈ 2802 m.
        QTest::newRow("30 kt tailwind, the last one with a verdict")
            << QStringList{"wind=30"} << false
            << QStringList{"151 153 158", "2802 M", "3000 M", "+198 M", "78000 KG", ok} << "";
        // The distance for 1e308 kg is not finite, so required and margin show "---", while the
        // speeds stay at the last row.
        QTest::newRow("weight 1e308")
            << QStringList{"weight=1e308"} << true
            << QStringList{"151 153 158", "--- M", "3000 M", "--- M", none, check} << heavy;
        // One kilogram above the maximum, the figures stay finite and on screen, but the status
        // asks for the inputs to be checked.
        QTest::newRow("weight 78001")
            << QStringList{"weight=78001"} << true
            << QStringList{"151 153 158", "1601 M", "3000 M", "+1399 M", none, check} << heavy;
        // An unparsable weight and an empty runway both default to 0, so required and available
        // are 0 M and the margin is +0.
        QTest::newRow("weight not a number")
            << QStringList{"weight=abc", "runwayLength="} << true
            << QStringList{"118 120 127", "0 M", "0 M", "+0 M", none, check} << light;
        QTest::newRow("weight NaN") << QStringList{"weight=NaN"} << true
                                    << QStringList{"118 120 127", "0 M", "3000 M", "+3000 M", none, check}
                                    << light;
        QTest::newRow("weight 1e400")
            << QStringList{"weight=1e400"} << true
            << QStringList{"118 120 127", "0 M", "3000 M", "+3000 M", none, check} << light;
        // −78000 kg needs the same 1601 m as +78000, since the distance follows the squared weight
        // ratio, while the speeds take the first row.
        QTest::newRow("weight -78000")
            << QStringList{"weight=-78000"} << true
            << QStringList{"118 120 127", "1601 M", "3000 M", "+1399 M", none, check} << light;
        QTest::newRow("weight 999999999999, runway 1e30")
            << QStringList{"weight=999999999999", "runwayLength=1e30"} << true
            << QStringList{"151 153 158", "--- M", "--- M", "--- M", none, check} << heavy;
        // 1601.08 × −0.5 gives −801 m, shown as is. A 100 kt tailwind gives 1601.08 × 3.5 ≈ 5604
        // m.
        QTest::newRow("100 kt headwind")
            << QStringList{"wind=100"} << true
            << QStringList{"151 153 158", "-801 M", "3000 M", "+3801 M", none, check}
            << "HEADWIND ABOVE 50 KT";
        QTest::newRow("100 kt tailwind")
            << QStringList{"wind=100"} << false
            << QStringList{"151 153 158", "5604 M", "3000 M", "-2604 M", none, check}
            << "TAILWIND ABOVE 30 KT";
        QTest::newRow("headwind 1e308")
            << QStringList{"wind=1e308"} << true
            << QStringList{"151 153 158", "--- M", "3000 M", "--- M", none, check} << "HEADWIND ABOVE 50 KT";
        // Unbounded heat makes the speeds and distance non-finite, shown as "---". Unbounded cold,
        // in the next row, leaves every figure at its ISA value.
        QTest::newRow("temperature 1e308")
            << QStringList{"temperature=1e308"} << true
            << QStringList{"--- --- ---", "--- M", "3000 M", "--- M", none, check}
            << "TEMPERATURE OUTSIDE -60 TO +60 °C";
        QTest::newRow("temperature -1e308")
            << QStringList{"temperature=-1e308"} << true
            << QStringList{"151 153 158", "1601 M", "3000 M", "+1399 M", none, check}
            << "TEMPERATURE OUTSIDE -60 TO +60 °C";
        QTest::newRow("elevation 1e308")
            << QStringList{"elevation=1e308"} << true
            << QStringList{"--- --- ---", "--- M", "3000 M", "--- M", none, check}
            << "RUNWAY ELEVATION OUTSIDE -1500 TO 15000 FT";
        QTest::newRow("QNH 0") << QStringList{"qnh=0"} << true
                               << QStringList{"203 206 212", "8017 M", "3000 M", "-5017 M", none, check}
                               << "QNH OUTSIDE 900-1100 HPA";
        // A QNH near 30 gets a reason of its own, though the figures are still computed from 29.92
        // as given.
        QTest::newRow("QNH in inches")
            << QStringList{"qnh=29.92"} << true
            << QStringList{"201 204 211", "7768 M", "3000 M", "-4768 M", none, check}
            << "QNH LOOKS LIKE INHG - ENTER HPA";
        QTest::newRow("QNH 1e308") << QStringList{"qnh=1e308"} << true
                                   << QStringList{"--- --- ---", "--- M", "3000 M", "--- M", none, check}
                                   << "QNH OUTSIDE 900-1100 HPA";
        // An empty or negative runway asks for a length, while the margin is still shown against
        // the value used.
        QTest::newRow("runway empty") << QStringList{"runwayLength="} << true
                                      << QStringList{"151 153 158", "1601 M", "0 M", "-1601 M", none, check}
                                      << "ENTER THE RUNWAY LENGTH";
        QTest::newRow("runway negative")
            << QStringList{"runwayLength=-500"} << true
            << QStringList{"151 153 158", "1601 M", "-500 M", "-2101 M", none, check}
            << "ENTER THE RUNWAY LENGTH";
        // 1e308 m is beyond the whole numbers that print, so available and margin show "---".
        QTest::newRow("runway 1e308") << QStringList{"runwayLength=1e308"} << true
                                      << QStringList{"151 153 158", "1601 M", "--- M", "--- M", none, check}
                                      << "RUNWAY LONGER THAN 20000 M";
    }
    void badInputThroughTheCalculation() {
        QFETCH(QStringList, changes);
        QFETCH(bool, headwind);
        QFETCH(QStringList, shown);
        QFETCH(QString, reason);
        PerformanceForm::FieldTexts texts = screenDefaults();
        // Each change is "field=text". section(1) keeps everything after the first '=', so an
        // empty text blanks the field, and any name not matched lands on the runway length.
        for (const QString& change : changes) {
            const QString field = change.section('=', 0, 0);
            const QString text = change.section('=', 1);
            QString* target = field == "weight"        ? &texts.weight
                              : field == "elevation"   ? &texts.elevation
                              : field == "temperature" ? &texts.temperature
                              : field == "qnh"         ? &texts.qnh
                              : field == "wind"        ? &texts.wind
                                                       : &texts.runwayLength;
            *target = text;
        }
        const PerformanceInput input =
            PerformanceForm::toInput(PerformanceProfiles::a320(), 0, headwind, texts);
        // evaluate runs the A320 takeoff calculation and formats it, so parsing, calculation and
        // texts are checked as one path.
        const PerformanceResultText result = PerformanceForm::evaluate(
            PerformanceService(), PerformanceProfiles::a320(), PerformanceMode::takeoff, input);
        QStringList speeds;
        for (const SpeedCardText& card : result.speeds)
            speeds.append(card.value);
        const QStringList actual = {speeds.join(' '), result.required,  result.available,
                                    result.margin,    result.maxWeight, result.status};
        QCOMPARE(actual, shown);
        QCOMPARE(result.statusReason, reason);
        // A non-empty reason must coincide with checkInputs, and a check-inputs result must
        // neither pass the runway nor offer a maximum weight.
        QCOMPARE(result.checkInputs, !reason.isEmpty());
        QVERIFY(!result.checkInputs || (!result.runwayOk && !result.maxWeightFits));
        // No shown text may contain a raw nan, inf or exponent such as e+308, whatever the input.
        static const QRegularExpression notAFigure("nan|inf|e\\+", QRegularExpression::CaseInsensitiveOption);
        QVERIFY(!actual.join(' ').contains(notAFigure));
    }

    // The landing weights are bounded by the landing maximum, each aircraft by its own.
    void landingAndOtherAircraftUseTheirOwnBounds_data() {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("reason");
        // Mode 0 is takeoff and 1 is landing. Weights are checked against the mode's own maximum
        // and the aircraft's own empty weight, and a weight at either maximum gets no reason.
        QTest::newRow("A320 landing at its landing maximum") << "a320" << 1 << 66000.0 << "";
        QTest::newRow("A320 landing at takeoff weight")
            << "a320" << 1 << 78000.0 << "WEIGHT ABOVE MAX LANDING WEIGHT OF 66000 KG";
        QTest::newRow("A330 below its empty weight")
            << "a330" << 0 << 131999.0 << "WEIGHT BELOW EMPTY WEIGHT OF 132000 KG";
        QTest::newRow("B737 at its takeoff maximum") << "b737" << 0 << 79016.0 << "";
        QTest::newRow("B737 landing above its maximum")
            << "b737" << 1 << 66362.0 << "WEIGHT ABOVE MAX LANDING WEIGHT OF 66361 KG";
    }
    void landingAndOtherAircraftUseTheirOwnBounds() {
        QFETCH(QString, aircraft);
        QFETCH(int, mode);
        QFETCH(double, weight);
        QFETCH(QString, reason);
        const AircraftPerformanceProfile& profile = *PerformanceProfiles::getById(aircraft);
        // Temperature, QNH and runway are set to values the earlier cases pass without a reason,
        // so any reason here comes from the weight.
        PerformanceInput input;
        input.aircraftId = aircraft;
        input.weight = weight;
        input.temperature = 15;
        input.qnh = 1013;
        input.runwayLength = 3000;
        const PerformanceResultText result =
            PerformanceForm::evaluate(PerformanceService(), profile,
                                      mode == 0 ? PerformanceMode::takeoff : PerformanceMode::landing, input);
        QCOMPARE(result.statusReason, reason);
        QCOMPARE(result.status == "CHECK INPUTS", !reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PerformanceTest)
#include "tst_performance.moc"
