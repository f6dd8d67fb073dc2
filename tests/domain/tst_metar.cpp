/*
 * Checks the METAR decoder against named reports from a fixture file, against single groups placed
 * in a fixed frame, and against thousands of randomly mutated reports. Each data-driven slot pairs
 * a `_data` function that fills a QTest table with the function of the same name, which QTest runs
 * once per row. The expected values are compared as display text built by the helpers in the
 * anonymous namespace, so `"--"`, `"(none)"` and empty strings stand for fields the decoder could
 * not read. The fixture is read through `fixtureReports`, which both the named-report test and the
 * mutation test use.
 */
#include "data/weather/metar.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The reports of the fixture file by name.
QHash<QString, QString> fixtureReports() {
    // The directory comes from a macro set by the build. qFatal aborts the whole test run, not
    // only the current row, because no row can run without its fixture.
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/weather/metar_reports.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture metar_reports.txt");
    QHash<QString, QString> reports;
    // Each fixture line is either empty, a `#` comment, or a row name, a tab and the report text.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The part before the first tab becomes the row name. Written `\n` sequences in the report
        // become real line breaks, so a report that spans several lines fits on one fixture line.
        const qsizetype tab = line.indexOf('\t');
        reports.insert(line.left(tab),
                       line.mid(tab + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return reports;
}

// Gives `"(none)"` for a field the decoder left unset, so absent and empty values stay
// distinguishable in comparisons.
QString shown(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("(none)");
}

// Joins direction, speed and unit, then appends the variation sector if there is one. For example,
// `"240 15G25 KT 200V280"`. Trimming drops the blank left by an empty unit, so a report whose wind
// could not be read gives `"-- --"`.
QString windText(const MetarData& data) {
    QString text = (data.windDirection() + ' ' + data.windSpeed() + ' ' + data.windUnit()).trimmed();
    if (data.windVariation)
        text += ' ' + *data.windVariation;
    return text;
}

// Joins label, value and unit. When no altimeter was read and the unit is empty, the result is
// `"QNH --"`.
QString qnhText(const MetarData& data) {
    return (data.altimeterLabel() + ' ' + data.qnhValue() + ' ' + data.qnhUnit()).trimmed();
}

} // namespace

class MetarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each `_data`/test pair below shares its column names; QTEST looks up the expected value of
    // the current row by those names.
    void decodesReports_data();
    void decodesReports();
    void convertsVisibilityToMetres_data();
    void convertsVisibilityToMetres();
    void classifiesAtTheBounds_data();
    void classifiesAtTheBounds();
    void readsWindGroups_data();
    void readsWindGroups();
    void readsPressureGroups_data();
    void readsPressureGroups();
    void nilReportKeepsStationAndTime();
    void tellsReportsFromOtherAnswers_data();
    void tellsReportsFromOtherAnswers();
    void survivesMutatedReports();
};

void MetarTest::decodesReports_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("wind");
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<QString>("rvr");
    QTest::addColumn<QString>("weather");
    QTest::addColumn<QString>("clouds");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("dewpoint");
    QTest::addColumn<QString>("qnh");
    QTest::addColumn<QString>("category");

    // The row name is both the QTest row tag and the key looked up in the fixture file, so each
    // name here must have a matching fixture line.
    auto row = [](const char* name, const char* station, const char* time, const char* wind,
                  const char* visibility, const char* rvr, const char* weather, const char* clouds,
                  const char* temperature, const char* dewpoint, const char* qnh, const char* category) {
        QTest::newRow(name) << QString(name) << QString(station) << QString(time) << QString(wind)
                            << QString(visibility) << QString(rvr) << QString(weather) << QString(clouds)
                            << QString(temperature) << QString(dewpoint) << QString(qnh) << QString(category);
    };
    // Europe and the forms every report has always been read by.
    row("frankfurt_rain", "EDDF", "141150Z", "240 15G25 KT 200V280", "9999", "", "-RA", "BKN012 OVC030", "15",
        "10", "QNH 1013 hPa", "MVFR");
    // `CAVOK` with no cloud groups gives VFR, with empty weather and cloud columns.
    row("heathrow_cavok", "EGLL", "141150Z", "VRB 03 KT", "CAVOK", "", "", "", "12", "08", "QNH 1020 hPa",
        "VFR");
    row("gaulle_fog", "LFPG", "141200Z", "050 05 KT", "0300", "R27L/0550N", "FG", "VV001", "08", "08",
        "QNH 1021 hPa", "LIFR");
    // 4000 m is below 5000 m, so the category is IFR; the 700 ft broken ceiling leads to the same
    // result.
    row("directional_minimum", "LIRF", "161250Z", "210 12 KT", "4000", "R16L/P2000", "BR", "BKN007", "11",
        "10", "QNH 1008 hPa", "IFR");
    row("recent_rain", "EDDS", "161220Z", "240 08 KT", "9999", "", "RERA", "SCT025", "09", "06",
        "QNH 1011 hPa", "VFR");
    // An unobserved wind keeps its slashes as the direction but shows `"--"` for the speed.
    row("slash_wind", "EDDL", "161220Z", "/// -- KT", "9999", "", "", "FEW030", "08", "02", "QNH 1015 hPa",
        "VFR");
    // US reports in statute miles go on past the visibility.
    row("kennedy_miles", "KJFK", "141151Z", "310 08 KT", "10SM", "", "", "FEW250", "-02", "-09",
        "QNH 30.12 inHg", "VFR");
    // A quarter mile is about 402 m, below the 1600 m bound, so the category is LIFR.
    row("sanfrancisco_fog", "KSFO", "160856Z", "000 00 KT", "1/4SM", "", "FG", "VV002", "11", "11",
        "QNH 30.02 inHg", "LIFR");
    // `"1 1/2SM"` spans two blank-separated groups that are kept as one visibility. That is about
    // 2414 m, which gives IFR, as does the 800 ft overcast.
    row("ohare_snow", "KORD", "161751Z", "270 12G20 KT", "1 1/2SM", "", "-SN BR", "OVC008", "-04", "-06",
        "QNH 29.94 inHg", "IFR");
    row("denver_more_than", "KDEN", "161853Z", "160 09 KT", "P6SM", "", "", "SCT080 BKN200", "05", "-11",
        "QNH 30.21 inHg", "VFR");
    row("logan_less_than", "KBOS", "160554Z", "040 11 KT", "M1/4SM", "", "FZFG", "VV001", "-01", "-02",
        "QNH 29.87 inHg", "LIFR");
    // Speeds and gusts of three figures are read whole.
    row("storm_wind", "PAKN", "161153Z", "090 105G140 KT", "1/2SM", "", "+SN BLSN", "VV005", "-08", "-10",
        "QNH 29.01 inHg", "LIFR");
    row("navy_station", "KN03", "161855Z", "200 05 KT", "7SM", "", "", "BKN030 OVC050", "21", "17",
        "QNH 30.01 inHg", "VFR");
    // A station code that contains a digit is still taken as the station.
    row("digit_station", "K9L2", "161856Z", "250 06 KT", "10SM", "", "", "CLR", "13", "-04", "QNH 30.04 inHg",
        "VFR");
    // Words around the report.
    row("speci_corrected", "KLAX", "161820Z", "250 10 KT", "3SM", "", "HZ", "BKN015", "18", "12",
        "QNH 29.90 inHg", "IFR");
    // A leading report-type word is skipped, and the station after it is read.
    row("metar_word", "EDDM", "161220Z", "260 08 KT", "9999", "", "", "FEW035", "06", "01", "QNH 1018 hPa",
        "VFR");
    // The pressure keeps its leading zero as written, `0998`. The broken layer at 900 ft gives
    // IFR.
    row("line_break", "EGKK", "161220Z", "230 15 KT", "9999", "", "-RA", "BKN009 OVC015", "10", "09",
        "QNH 0998 hPa", "IFR");
    // Automatic stations with groups they could not observe.
    row("auto_not_observed", "EKCH", "161220Z", "240 12 KT", "9999NDV", "", "//", "//////TCU", "06", "04",
        "QNH 1009 hPa", "VFR");
    // With neither a visibility distance nor a cloud height readable, the category is `"--"`
    // rather than VFR.
    row("auto_blind", "LFRB", "161230Z", "220 14 KT", "////", "", "//", "//////", "09", "07", "QNH 1012 hPa",
        "--");
    // A dewpoint that is absent from the temperature group is shown as `"--"` while the
    // temperature is kept.
    row("no_dewpoint", "EDDH", "161220Z", "270 10 KT", "9999", "", "", "SCT030", "12", "--", "QNH 1009 hPa",
        "VFR");
    row("dewpoint_unobserved", "LPPT", "161200Z", "350 08 KT", "9999", "", "", "NCD", "17", "--",
        "QNH 1020 hPa", "VFR");
    // Asia, Africa, the Americas: phenomena beyond the common fifteen, kilometres.
    row("kilometres", "MMMX", "161240Z", "360 06 KT", "5KM", "", "HZ", "SCT030", "19", "04", "QNH 30.23 inHg",
        "MVFR");
    row("tokyo", "RJTT", "161200Z", "340 12 KT", "9999", "", "", "FEW030", "08", "-03", "QNH 1021 hPa",
        "VFR");
    // 800 m is below 1600 m, so the category is LIFR even without any cloud.
    row("delhi_smoke", "VIDP", "160330Z", "000 00 KT", "0800", "", "FU", "NSC", "11", "09", "QNH 1019 hPa",
        "LIFR");
    row("hongkong_haze", "VHHH", "161230Z", "070 10 KT", "3500", "", "HZ", "NSC", "22", "16", "QNH 1019 hPa",
        "IFR");
    row("dakar_dust", "GOOY", "161200Z", "040 12 KT", "2000", "", "DU", "NSC", "28", "07", "QNH 1012 hPa",
        "IFR");
    // 5000 m is not below the IFR bound, so the category is MVFR.
    row("cairo_sand", "HECA", "161200Z", "360 18 KT", "5000", "", "SA", "NSC", "24", "08", "QNH 1016 hPa",
        "MVFR");
    // Reports that cannot be read past a point never claim VFR.
    row("nil_report", "EDDF", "161220Z", "-- --", "(none)", "", "", "", "--", "--", "QNH --", "--");
    // Decoding stops early here, as in the nil row. Station and time are kept, and every later
    // field is empty or `"--"`.
    row("double_space", "EDDF", "141150Z", "-- --", "(none)", "", "", "", "--", "--", "QNH --", "--");
    // Not-observed groups where the visibility, the weather or the clouds
    // stand are no temperature; "/////" where the temperature stands is one.
    row("visibility_not_observed", "ESSB", "161220Z", "240 12 KT", "////NDV", "", "//", "//////", "06", "04",
        "QNH 1009 hPa", "--");
    row("five_slashes", "LKPR", "161230Z", "250 08 KT", "9999", "", "", "/////", "05", "02", "QNH 1012 hPa",
        "VFR");
    // A three-slash group in the weather position is kept as weather.
    row("three_slashes", "EFHK", "161220Z", "190 06 KT", "9999", "", "///", "FEW020", "-03", "-05",
        "QNH 1001 hPa", "VFR");
    // The four slashes after a visibility are taken as a cloud group, not as a second visibility.
    // Both 6000 m and the 1200 ft ceiling give MVFR.
    row("four_slashes_after_visibility", "ENGM", "161220Z", "020 05 KT", "6000", "", "", "//// BKN012", "-01",
        "-02", "QNH 0995 hPa", "MVFR");
    row("temperature_not_observed", "EDDV", "161220Z", "260 10 KT", "9999", "", "", "FEW030", "--", "--",
        "QNH 1014 hPa", "VFR");
    // Pressure: tenths, figures split by a blank, QFE, inches with their point.
    row("decimal_qnh", "VTBS", "161230Z", "060 08 KT", "9999", "", "", "FEW020", "31", "24", "QNH 1010.3 hPa",
        "VFR");
    // The pressure figures split by a blank are joined into `1007`.
    row("qnh_split", "HKJK", "161200Z", "090 12 KT", "9999", "", "", "SCT025", "24", "12", "QNH 1007 hPa",
        "VFR");
    // A QFE group keeps its own label, and a wind given in metres per second keeps `MPS` as its
    // unit.
    row("qfe", "UAAA", "161230Z", "320 04 MPS", "9999", "", "", "BKN040", "08", "-02", "QFE 907.1 hPa",
        "VFR");
    // Visibility: less than, metres with their unit, a direction, CAVOK after 9999.
    row("less_than_metres", "EBBR", "161220Z", "220 05 KT", "M0400", "", "FG", "VV001", "03", "03",
        "QNH 1025 hPa", "LIFR");
    // A trailing `M` unit is accepted. 4000 m gives IFR.
    row("metres_with_unit", "ZSPD", "161230Z", "030 04 MPS", "4000M", "", "BR", "NSC", "09", "07",
        "QNH 1024 hPa", "IFR");
    row("directional_visibility", "LGAV", "161220Z", "360 15 KT", "9000N", "", "", "FEW030", "14", "05",
        "QNH 1019 hPa", "VFR");
    // Both groups are kept as one visibility, joined by a blank.
    row("cavok_after_9999", "OMDB", "161200Z", "320 10 KT", "9999 CAVOK", "", "", "", "26", "14",
        "QNH 1015 hPa", "VFR");
    // Wind: knots when no unit is written.
    row("wind_without_unit", "SBGR", "161200Z", "090 04 KT", "9999", "", "", "SCT030", "24", "17",
        "QNH 1017 hPa", "VFR");
    // A gust written without a unit is shown in knots.
    row("gust_without_unit", "SCEL", "161200Z", "260 26G40 KT", "9999", "", "", "FEW040", "22", "05",
        "QNH 1012 hPa", "VFR");
    // The unit `KTS` is shown as `KT`.
    row("knots_with_s", "VOBL", "161200Z", "270 08 KT", "6000", "", "HZ", "SCT020", "27", "16",
        "QNH 1017 hPa", "MVFR");
    // Markers: a delayed or amended report, a correction before the time.
    row("delayed_report", "LIMC", "161220Z", "310 04 KT", "9999", "", "", "FEW040", "08", "02",
        "QNH 1027 hPa", "VFR");
    // The report is still decoded when a marker word comes before its groups.
    row("amended_report", "KSEA", "161253Z", "180 12 KT", "10SM", "", "", "OVC045", "09", "05",
        "QNH 30.01 inHg", "VFR");
    // A correction marker placed before the time does not stop the time being read.
    row("correction_before_time", "EGPH", "161220Z", "250 14 KT", "9999", "", "", "BKN028", "09", "05",
        "QNH 1002 hPa", "MVFR");
    // Temperatures missing: "M" alone and "M/M"; the altimeter after them is read.
    row("temperature_missing", "KBVY", "161253Z", "280 06 KT", "10SM", "", "", "CLR", "--", "--",
        "QNH 30.02 inHg", "VFR");
    // When both temperatures are missing, both show `"--"`, and the altimeter after them is still
    // read.
    row("temperature_dewpoint_missing", "KOWD", "161254Z", "270 10 KT", "10SM", "", "", "OVC050", "--", "--",
        "QNH 29.98 inHg", "VFR");
    // Free text after the temperature and altimeter ends the decoding, keeping
    // what was read; a remark beginning with A is no altimeter.
    row("remarks_without_rmk", "OPKC", "161200Z", "240 08 KT", "5000", "", "HZ", "NSC", "27", "14",
        "QNH 1012 hPa", "MVFR");
    // No pressure is read here, and the category is still VFR, because the category depends only
    // on visibility and clouds.
    row("remarks_after_temperature", "SKBO", "161200Z", "350 06 KT", "9999", "", "", "SCT020", "14", "08",
        "QNH --", "VFR");
}

// The hash is static, so the fixture file is read once for all rows.
void MetarTest::decodesReports() {
    QFETCH(QString, name);
    static const QHash<QString, QString> reports = fixtureReports();
    // A name with no fixture line fails here, naming the row, instead of decoding an empty string.
    QVERIFY2(reports.contains(name), qPrintable(name));
    const MetarData data = decodeMetar(reports.value(name));

    QTEST(shown(data.station), "station");
    QTEST(shown(data.time), "time");
    QTEST(windText(data), "wind");
    QTEST(shown(data.visibility), "visibility");
    // The list fields are joined with blanks. An empty list gives an empty string, which matches
    // an empty column.
    QTEST(data.rvr.join(' '), "rvr");
    QTEST(data.weather.join(' '), "weather");
    QTEST(data.clouds.join(' '), "clouds");
    QTEST(data.temperature(), "temperature");
    QTEST(data.dewpoint(), "dewpoint");
    QTEST(qnhText(data), "qnh");
    QTEST(data.flightCategory(), "category");
}

void MetarTest::convertsVisibilityToMetres_data() {
    QTest::addColumn<QString>("group");
    // The expected `-1` matches `value_or(-1)` below when the decoder gives no distance.
    QTest::addColumn<int>("metres"); // -1: none stated

    // Each statute mile is 1609.344 m, so 10 miles is 16093.44 m, rounded to 16093. Likewise P6SM
    // is 9656.064 m, giving 9656.
    QTest::newRow("ten miles") << "10SM" << 16093;
    QTest::newRow("more than six miles") << "P6SM" << 9656;
    // Half a mile is 804.672 m, and the expected value is 805, so the distance is rounded to the
    // nearest metre, not truncated.
    QTest::newRow("half a mile") << "1/2SM" << 805;
    // 0.75 × 1609.344 = 1207.008, giving 1207.
    QTest::newRow("three quarters") << "3/4SM" << 1207;
    // The `M` prefix is dropped from the number: 0.25 mile is 402.336 m, giving 402.
    QTest::newRow("less than a quarter") << "M1/4SM" << 402;
    // The whole and fractional groups add up: 1.5 × 1609.344 = 2414.016, giving 2414.
    QTest::newRow("mile and a half") << "1 1/2SM" << 2414;
    // 2.25 × 1609.344 = 3621.024, giving 3621.
    QTest::newRow("two and a quarter") << "2 1/4SM" << 3621;
    QTest::newRow("kilometres") << "5KM" << 5000;
    // 9999 counts as 10000 m, which is also the value given for `CAVOK`.
    QTest::newRow("no directional variation") << "9999NDV" << 10000;
    QTest::newRow("metres") << "0800" << 800;
    QTest::newRow("cavok") << "CAVOK" << 10000;
    QTest::newRow("not observed") << "////" << -1;
    QTest::newRow("not observed, no directional variation") << "////NDV" << -1;
    QTest::newRow("less than 400 m") << "M0400" << 400;
    QTest::newRow("metres with their unit") << "4000M" << 4000;
    QTest::newRow("lowest to the north") << "9000N" << 9000;
    QTest::newRow("lowest to the south-west") << "3000SW" << 3000;
    QTest::newRow("cavok after 9999") << "9999 CAVOK" << 10000;
}

void MetarTest::convertsVisibilityToMetres() {
    QFETCH(QString, group);
    QFETCH(int, metres);
    // Every other group is fixed, so only the visibility group varies between rows.
    const MetarData data = decodeMetar("ZZZZ 161200Z 24010KT " + group + " FEW030 10/05 Q1013");
    // The group is stored exactly as written, including an `NDV` or direction suffix and the blank
    // inside `"9999 CAVOK"`.
    QCOMPARE(shown(data.visibility), group);
    QCOMPARE(data.visibilityMetres().value_or(-1), metres);
    // Decoding goes on after the visibility.
    QCOMPARE(data.clouds, QStringList{"FEW030"});
    // A group containing slashes must not be taken as the temperature group, or the 10 would be
    // lost.
    QCOMPARE(data.temperature(), QStringLiteral("10"));
    QCOMPARE(data.qnhValue(), QStringLiteral("1013"));
}

// The rows place values at each side of every bound. LIFR is below 1600 m or 500 ft, IFR below
// 5000 m or 1000 ft, and MVFR below 8000 m or 3000 ft. The worse of the visibility category and
// the ceiling category applies.
void MetarTest::classifiesAtTheBounds_data() {
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<QString>("clouds");
    QTest::addColumn<QString>("category");

    // Exactly 1600 m is not below the LIFR bound.
    QTest::newRow("1600 m is not LIFR") << "1600"
                                        << "FEW030"
                                        << "IFR";
    QTest::newRow("1599 m") << "1599"
                            << "FEW030"
                            << "LIFR";
    // Layer heights are in hundreds of feet, so `BKN005` is 500 ft.
    QTest::newRow("ceiling 500 ft is not LIFR") << "9999"
                                                << "BKN005"
                                                << "IFR";
    QTest::newRow("ceiling 400 ft") << "9999"
                                    << "OVC004"
                                    << "LIFR";
    QTest::newRow("5000 m is not IFR") << "5000"
                                       << "FEW030"
                                       << "MVFR";
    QTest::newRow("4999 m") << "4999"
                            << "FEW030"
                            << "IFR";
    // 1000 ft is MVFR, so the IFR ceiling bound is strictly below 1000 ft.
    QTest::newRow("ceiling 1000 ft") << "9999"
                                     << "OVC010"
                                     << "MVFR";
    QTest::newRow("8000 m") << "8000"
                            << "FEW030"
                            << "VFR";
    QTest::newRow("7999 m") << "7999"
                            << "FEW030"
                            << "MVFR";
    QTest::newRow("ceiling 3000 ft") << "9999"
                                     << "BKN030"
                                     << "VFR";
    QTest::newRow("ceiling 2900 ft") << "9999"
                                     << "BKN029"
                                     << "MVFR";
    // The 800 ft broken layer decides the category even though it is written after a higher layer.
    QTest::newRow("lowest layer counts") << "9999"
                                         << "OVC040 BKN008"
                                         << "IFR";
    // Only broken or overcast layers form a ceiling, even when they are as low as 100 ft.
    QTest::newRow("few and scattered form no ceiling") << "9999"
                                                       << "FEW001 SCT002"
                                                       << "VFR";
    // A broken layer without a readable height does not count as a ceiling, so the category rests
    // on visibility alone.
    QTest::newRow("broken without height is ignored") << "9999"
                                                      << "BKN///"
                                                      << "VFR";
    // With the visibility unknown, a 300 ft ceiling is enough to give LIFR.
    QTest::newRow("ceiling alone when visibility unknown") << "////"
                                                           << "OVC003"
                                                           << "LIFR";
    // With no visibility and no cloud height readable, the category is `"--"`.
    QTest::newRow("nothing readable") << "////"
                                      << "//////CB"
                                      << "--";
}

void MetarTest::classifiesAtTheBounds() {
    QFETCH(QString, visibility);
    QFETCH(QString, clouds);
    // Visibility and clouds are the only parts that vary; the rest is a fixed frame.
    const MetarData data = decodeMetar("ZZZZ 161200Z 24010KT " + visibility + ' ' + clouds + " 10/05 Q1013");
    QTEST(data.flightCategory(), "category");
}

void MetarTest::readsWindGroups_data() {
    QTest::addColumn<QString>("group");
    // The expected value is the text that `windText` builds, with the unit shown even when the
    // group has none.
    QTest::addColumn<QString>("wind"); // direction, speed, unit

    QTest::newRow("knots") << "24015G25KT"
                           << "240 15G25 KT";
    QTest::newRow("metres per second") << "18008MPS"
                                       << "180 08 MPS";
    QTest::newRow("knots written KTS") << "24010KTS"
                                       << "240 10 KT";
    QTest::newRow("no unit") << "09004"
                             << "090 04 KT";
    QTest::newRow("no unit, gust") << "26026G40"
                                   << "260 26G40 KT";
    QTest::newRow("no unit, variable") << "VRB02"
                                       << "VRB 02 KT";
    // A speed of three figures is read even without a unit after it.
    QTest::newRow("no unit, 100 knots or more") << "090105G140"
                                                << "090 105G140 KT";
    QTest::newRow("gust beyond 100 knots") << "27065G105KT"
                                           << "270 65G105 KT";
    // A group of slashes is still taken as the wind group, and its speed is shown as `"--"`.
    QTest::newRow("not observed") << "/////KT"
                                  << "/// -- KT";
}

// Every wind form is taken as the wind, and the visibility after it is read.
void MetarTest::readsWindGroups() {
    QFETCH(QString, group);
    // The visibility after the wind is checked so that a misread wind group that swallows the next
    // group would fail the test.
    const MetarData data = decodeMetar("ZZZZ 161200Z " + group + " 9999 FEW030 10/05 Q1013");
    // The group is stored as written; any normalisation appears only in the display helpers.
    QCOMPARE(shown(data.wind), group);
    QTEST(windText(data), "wind");
    QCOMPARE(shown(data.visibility), QStringLiteral("9999"));
    QCOMPARE(data.qnhValue(), QStringLiteral("1013"));
}

// Everything before the pressure is fixed, so only the trailing groups vary.
void MetarTest::readsPressureGroups_data() {
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("altimeter"); // as written, or (none)
    QTest::addColumn<QString>("pressure");  // label, value, unit

    QTest::newRow("hectopascals") << "Q1013"
                                  << "Q1013"
                                  << "QNH 1013 hPa";
    QTest::newRow("below 1000") << "Q0987"
                                << "Q0987"
                                << "QNH 0987 hPa";
    // Tenths are kept with their decimal point.
    QTest::newRow("tenths") << "Q1010.3"
                            << "Q1010.3"
                            << "QNH 1010.3 hPa";
    // The stored group keeps its blank, while the value joins the figures into 1007.
    QTest::newRow("split by a blank") << "Q1 007"
                                      << "Q1 007"
                                      << "QNH 1007 hPa";
    QTest::newRow("split after two figures") << "Q10 07"
                                             << "Q10 07"
                                             << "QNH 1007 hPa";
    // Inches get a point after two figures: `2981` becomes 29.81.
    QTest::newRow("inches") << "A2981"
                            << "A2981"
                            << "QNH 29.81 inHg";
    QTest::newRow("at the aerodrome") << "QFE907.1"
                                      << "QFE907.1"
                                      << "QFE 907.1 hPa";
    QTest::newRow("at the aerodrome, whole") << "QFE0921"
                                             << "QFE0921"
                                             << "QFE 0921 hPa";
    // An unmeasured value shows `"--"` but keeps the unit implied by the `Q`.
    QTest::newRow("not measured") << "Q////"
                                  << "Q////"
                                  << "QNH -- hPa";
    QTest::newRow("inches not measured") << "A////"
                                         << "A////"
                                         << "QNH -- inHg";
    // A trend word after the pressure is not joined onto its figures.
    QTest::newRow("a trend is no rest of the figure") << "Q1013 NOSIG"
                                                      << "Q1013"
                                                      << "QNH 1013 hPa";
    // Joining `107` would give more figures than a pressure has, so only `Q10` is kept and the
    // value is 10.
    QTest::newRow("too many figures to join") << "Q10 107"
                                              << "Q10"
                                              << "QNH 10 hPa";
    // A word starting with A that does not continue as an altimeter is not read as one, so no unit
    // appears either.
    QTest::newRow("a remark beginning with A") << "AC"
                                               << "(none)"
                                               << "QNH --";
    // A QFE label without a figure is not taken as a pressure group.
    QTest::newRow("QFE without a figure") << "QFE"
                                          << "(none)"
                                          << "QNH --";
}

void MetarTest::readsPressureGroups() {
    QFETCH(QString, groups);
    const MetarData data = decodeMetar("ZZZZ 161200Z 24010KT 9999 FEW030 10/05 " + groups);
    QTEST(shown(data.altimeter), "altimeter");
    QTEST(qnhText(data), "pressure");
}

// A station without a report sends its station and time and NIL: those are
// kept, and there is neither weather nor a category.
void MetarTest::nilReportKeepsStationAndTime() {
    // The trailing `=` ends the report and must not stop the NIL word from being recognised.
    const MetarData data = decodeMetar(QStringLiteral("METAR EDDF 161220Z NIL="));
    QVERIFY(data.nil);
    QCOMPARE(shown(data.station), QStringLiteral("EDDF"));
    QCOMPARE(shown(data.time), QStringLiteral("161220Z"));
    QVERIFY(!data.wind && !data.visibility && !data.tempDew && !data.altimeter);
    QVERIFY(data.rvr.isEmpty() && data.weather.isEmpty() && data.clouds.isEmpty());
    QCOMPARE(data.flightCategory(), QStringLiteral("--"));
    // NIL is recognised even when no time precedes it.
    QVERIFY(decodeMetar(QStringLiteral("EDDF NIL")).nil);
    // A full report is not marked nil.
    QVERIFY(!decodeMetar(QStringLiteral("EDDF 161220Z 24010KT 9999 FEW030 10/05 Q1013")).nil);
}

void MetarTest::tellsReportsFromOtherAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("isMetar");

    QTest::newRow("report") << "EDDF 161220Z 24010KT 9999 FEW030 10/05 Q1013" << true;
    QTest::newRow("after the report type and a correction") << "METAR COR EDDF 161220Z 24010KT CAVOK" << true;
    QTest::newRow("special report") << "SPECI KLAX 161820Z 25010KT 3SM HZ BKN015" << true;
    QTest::newRow("automatic, before the station") << "AUTO EKCH 161220Z 24012KT" << true;
    QTest::newRow("nil report") << "EDDF 161220Z NIL=" << true;
    QTest::newRow("station with a digit") << "K9L2 161856Z AUTO 25006KT 10SM CLR" << true;
    // An HTML error page must be rejected before any of its words are decoded as groups.
    QTest::newRow("proxy error page") << "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                                         "<body><h1>Bad Gateway</h1></body></html>"
                                      << false;
    QTest::newRow("error page as text") << "502 Bad Gateway" << false;
    QTest::newRow("sign-in page") << "<html>\n<body>Please sign in to use the network</body></html>" << false;
    // Text that starts with markup is refused even when a valid report is inside it.
    QTest::newRow("report inside a page")
        << "<pre>EDDF 161220Z 24010KT 9999 FEW030 10/05 Q1013</pre>" << false;
    QTest::newRow("JSON") << R"({"error": "no data"})" << false;
    // Station codes must be upper case, and the station must come before the time.
    QTest::newRow("lower-case station") << "eddf 161220Z 24010KT" << false;
    QTest::newRow("time first") << "161220Z EDDF 24010KT" << false;
    // A report-type word with nothing after it is not a report.
    QTest::newRow("report type alone") << "METAR" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank lines") << "  \n\n " << false;
}

// What is not a METAR is not decoded either: no group of an error page
// becomes a field, so nothing on it can be shown as weather.
void MetarTest::tellsReportsFromOtherAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, isMetar);
    // The check and the decoder must agree: a station is set exactly when the text is judged a
    // report.
    QCOMPARE(isMetarReport(answer), isMetar);
    const MetarData data = decodeMetar(answer);
    QCOMPARE(data.station.has_value(), isMetar);
    if (!isMetar) {
        QVERIFY(!data.time && !data.wind && !data.visibility && !data.tempDew && !data.altimeter &&
                !data.nil);
        QVERIFY(data.rvr.isEmpty() && data.weather.isEmpty() && data.clouds.isEmpty());
        QCOMPARE(data.flightCategory(), QStringLiteral("--"));
    }
}

// Whatever text arrives, the decoder ends, keeps only groups that are in the
// text and gives one of the known categories.
void MetarTest::survivesMutatedReports() {
    // The fixture reports are the starting texts; each round mutates a copy of one of them.
    const QList<QString> reports = fixtureReports().values();
    // Besides report characters, the alphabet includes tab, newline, accented letters and a
    // character outside Latin-1, so mutations can produce text that is not plain ASCII.
    const QString alphabet = QStringLiteral("ABCDEFGKLMNOPQRSTVZ0123456789/ +-=\n\tüé€");
    const QStringList categories = {"VFR", "MVFR", "IFR", "LIFR", "--"};
    // The fixed seed gives the same sequence of mutations on every run, so a failure can be
    // reproduced.
    QRandomGenerator random(1903);
    for (int round = 0; round < 20000; ++round) {
        QString text = reports[random.bounded(int(reports.size()))];
        const int edits = 1 + random.bounded(6);
        for (int edit = 0; edit < edits; ++edit) {
            // `bounded(0)` is avoided by using position 0 once the text is empty.
            const int at = text.isEmpty() ? 0 : random.bounded(int(text.size()));
            // The four kinds of edit are: delete one to three characters, insert one alphabet
            // character, cut the text at a position, or insert a copy of up to eight characters
            // taken from elsewhere in the text.
            switch (random.bounded(4)) {
            case 0:
                text.remove(at, 1 + random.bounded(3));
                break;
            case 1:
                text.insert(at, alphabet[random.bounded(int(alphabet.size()))]);
                break;
            case 2:
                text.truncate(at);
                break;
            default:
                // The source position may equal the text length, in which case `mid` copies
                // nothing.
                text.insert(at, text.mid(random.bounded(int(text.size()) + 1), 8));
                break;
            }
        }
        const MetarData data = decodeMetar(text);
        // Every list field and every optional field that was set is collected, so each can be
        // checked against the mutated text.
        QStringList kept = data.rvr + data.weather + data.clouds;
        for (const std::optional<QString>& field : {data.station, data.time, data.wind, data.windVariation,
                                                    data.visibility, data.tempDew, data.altimeter})
            if (field)
                kept.append(*field);
        for (const QString& group : kept)
            for (const QString& part : group.split(' ')) // "1 1/2SM" was two groups
                QVERIFY2(!part.isEmpty() && text.contains(part), qPrintable(text));
        QVERIFY2(categories.contains(data.flightCategory()), qPrintable(text));
        // The display helpers must give a placeholder such as `"--"`, never an empty string,
        // however little was read.
        QVERIFY(!data.windSpeed().isEmpty() && !data.windDirection().isEmpty());
        QVERIFY(!data.temperature().isEmpty() && !data.dewpoint().isEmpty() && !data.qnhValue().isEmpty());
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this `.cpp` file.
QTEST_GUILESS_MAIN(MetarTest)
#include "tst_metar.moc"
