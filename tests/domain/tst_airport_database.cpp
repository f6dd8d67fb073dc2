/*
 * Tests the airport database against a small fixture file and against the shipped data file. It
 * covers lookups by ident and by IATA or local code, the nearest-airport search, prefix search,
 * and how a missing or damaged file is handled. Each test builds its own AirportDatabase on a
 * path. The nearest search is checked against a brute-force distance scan done here with raw
 * SQLite, and the asynchronous AirportLookup is driven through runTask. Failure handling is
 * checked through LogCapture, which collects the log lines written while it lives.
 */
#include "data/airports/airport_database.h"
#include "data/airports/airport_lookup.h"
#include "log_capture.h"
#include "wait_for.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Path of the small database, set at build time. The tests below rely on it holding exactly four
// airports, EGLL, EDDF, KORD and BGGH: nearest with a count of 10 returns four.
const QString fixture = QStringLiteral(AVILUNE_AIRPORT_FIXTURE);

// Searches every runway of the airport for an end with this ident and returns a pointer into the
// airport's own lists, or nullptr when none matches. The pointer is valid only while that Airport
// object lives.
const RunwayEnd* endOf(const Airport& airport, const QString& ident) {
    for (const Runway& runway : airport.runways)
        for (const RunwayEnd& end : runway.ends)
            if (end.ident == ident)
                return &end;
    return nullptr;
}

// Every query of an unavailable database answers nothing.
void checkAnswersNothing(const AirportDatabase& database) {
    QVERIFY(!database.available());
    QVERIFY(!database.airport("EGLL"));
    QVERIFY(!database.airportByCode("ORD"));
    // nearest asks for three airports and withPrefix for ten, so an empty answer here comes from
    // the database being unavailable, not from a zero limit.
    QVERIFY(database.nearest({51.47, -0.46}, 3).isEmpty());
    QVERIFY(database.withPrefix("E", 10).isEmpty());
}

// The distances of the `count` nearest airports of the whole file, by a scan of
// every row, for the filter's types.
std::vector<double> scannedNearest(const QString& path, const GeoPosition& position, int count,
                                   const AirportFilter& filter) {
    // Reads the file directly rather than through AirportDatabase, so the expected answer shares
    // only distanceNm and AirportFilter::accepts with the code under test. If the open fails, the
    // list stays empty and the comparison in the test fails.
    sqlite3* db = nullptr;
    std::vector<double> distances;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT latitude, longitude, type FROM airports", -1, &rows, nullptr);
        // Column 2 holds the type as an integer and is cast straight to AirportType, so the filter
        // judges the same values the database code reads.
        while (sqlite3_step(rows) == SQLITE_ROW)
            if (filter.accepts(AirportType(sqlite3_column_int(rows, 2))))
                distances.push_back(
                    distanceNm(position, {sqlite3_column_double(rows, 0), sqlite3_column_double(rows, 1)}));
        sqlite3_finalize(rows);
    }
    // The close sits outside the if because SQLite can return a handle even when the open fails,
    // and closing a null handle does nothing.
    sqlite3_close(db);
    std::sort(distances.begin(), distances.end());
    // Keeps the first count distances, or all of them when fewer rows pass the filter; for
    // example, four accepted rows with count 10 leave four.
    distances.resize(std::min(distances.size(), size_t(count)));
    return distances;
}

} // namespace

class AirportDatabaseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks one airport in full: header fields, both runways, the per-end data of 09L, and
    // frequencies. A missing tower frequency comes back as an empty string, and the missing
    // displaced threshold of 27R is an empty optional rather than zero.
    void readsAnAirportWithRunwaysEndsAndFrequencies() {
        AirportDatabase database(fixture);
        const std::optional<Airport> egll = database.airport("EGLL");
        QVERIFY(egll);
        QCOMPARE(egll->ident, QString("EGLL"));
        QCOMPARE(egll->iataCode, QString("LHR"));
        QCOMPARE(egll->name, QString("London Heathrow Airport"));
        QCOMPARE(egll->type, AirportType::large);
        QCOMPARE(egll->elevationFeet, std::optional<int>(83));
        QVERIFY(qAbs(egll->position.latitude - 51.470748) < 1e-6);
        QCOMPARE(egll->runways.size(), 2);
        const RunwayEnd* end = endOf(*egll, "09L");
        QVERIFY(end);
        QCOMPARE(end->headingTrue, 89.6);
        QCOMPARE(end->displacedThresholdFeet, std::optional<int>(1007));
        QCOMPARE(end->elevationFeet, std::optional<int>(79));
        QCOMPARE(egll->runwayOf("09L")->lengthFeet, 12799);
        QCOMPARE(endOf(*egll, "27R")->displacedThresholdFeet, std::optional<int>());
        QCOMPARE(egll->frequencies.atis, QString("113.75"));
        QVERIFY(egll->frequencies.tower.isEmpty());
    }

    // Each row pairs the code typed with the ident expected; an empty ident means no airport is
    // found. Codes are trimmed and case-folded, so " eddf " finds EDDF.
    void codesAreFoundByIdentIataAndLocalCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ident");
        QTest::newRow("ICAO") << "KORD"
                              << "KORD";
        QTest::newRow("lower case, blanks") << " eddf "
                                            << "EDDF";
        QTest::newRow("IATA") << "LHR"
                              << "EGLL";
        QTest::newRow("IATA and local") << "ORD"
                                        << "KORD";
        QTest::newRow("not in the file") << "ZZZZ"
                                         << "";
        QTest::newRow("empty") << "  "
                               << "";
    }
    void codesAreFoundByIdentIataAndLocalCode() {
        QFETCH(QString, code);
        QFETCH(QString, ident);
        AirportDatabase database(fixture);
        const std::optional<Airport> found = database.airportByCode(code);
        // For the ident-only check below, " eddf " trims to four letters and is found by airport()
        // as well, while "LHR" and "ORD" have three letters and find nothing. "ZZZZ" has four
        // letters but is not in the file.
        QCOMPARE(found ? found->ident : QString(), ident);
        // Each airport found by code comes with its runways, unlike the results of nearest.
        if (found)
            QVERIFY(!found->runways.isEmpty());
        // By ident alone, IATA and local codes find nothing.
        QCOMPARE(database.airport(code).has_value(), !ident.isEmpty() && code.trimmed().size() == 4);
    }

    // otherCodes gives the codes beside the ident. For KORD, ORD is both its IATA and its local
    // code, yet it appears once.
    void otherCodesAreThoseBesideTheIdent() {
        AirportDatabase database(fixture);
        QCOMPARE(database.airport("KORD")->otherCodes(), QStringList{"ORD"});
        QCOMPARE(database.airport("EDDF")->otherCodes(), QStringList{"FRA"});
    }

    // An airport whose runways have no end rows keeps those runways, each with an empty list of
    // ends, rather than losing them.
    void airportWithoutRunwayEndsKeepsItsRunways() {
        AirportDatabase database(fixture);
        const std::optional<Airport> nuuk = database.airport("BGGH");
        QVERIFY(nuuk);
        QVERIFY(!nuuk->runways.isEmpty());
        for (const Runway& runway : nuuk->runways)
            QVERIFY(runway.ends.isEmpty());
    }

    void nearestAirportsComeNearestFirst() {
        AirportDatabase database(fixture);
        // Reading, west of Heathrow.
        const QList<NearbyAirport> near = database.nearest({51.45, -0.97}, 2);
        // Reading lies about 0.51° of longitude west of Heathrow at latitude 51.5°. That is 0.51 ×
        // 60 × cos 51.5° ≈ 19 nm, inside the 15–25 window.
        QCOMPARE(near.size(), 2);
        QCOMPARE(near[0].airport.ident, QString("EGLL"));
        QCOMPARE(near[1].airport.ident, QString("EDDF"));
        QVERIFY(near[0].distanceNm > 15 && near[0].distanceNm < 25);
        // nearest returns airports without their runways loaded.
        QVERIFY(near[0].airport.runways.isEmpty());
        // Far from all four: the box grows until it holds them.
        const QList<NearbyAirport> all = database.nearest({-33.9, 151.2}, 10);
        // A count of 10 asks for more airports than the file holds, so all four come back, ordered
        // by distance.
        QCOMPARE(all.size(), 4);
        for (qsizetype i = 1; i < all.size(); ++i)
            QVERIFY(all[i - 1].distanceNm <= all[i].distanceNm);
        // A count of zero gives an empty list.
        QVERIFY(database.nearest({51.45, -0.97}, 0).isEmpty());
    }

    // Across the antimeridian and at a pole, the nearest is still found.
    void nearestAtTheEdgesOfTheMap() {
        // At 179.9°E the nearest airport may lie on the other side of 180°. At the North Pole
        // every airport's distance depends only on its latitude, so the northernmost of the four
        // must win.
        AirportDatabase database(fixture);
        QCOMPARE(database.nearest({64.2, 179.9}, 1).value(0).airport.ident, QString("BGGH"));
        QCOMPARE(database.nearest({90, 0}, 1).value(0).airport.ident, QString("BGGH"));
    }

    // On the shipped file, the squares searched around a position never miss
    // a nearer airport: over dense and empty places, across the antimeridian,
    // at the poles, with and without the filter.
    void nearestAgreesWithAScanOfTheShippedFile_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("everyKind");
        QTest::newRow("Chicago") << 41.9 << -87.9 << false;
        QTest::newRow("Chicago, every kind") << 41.9 << -87.9 << true;
        QTest::newRow("North Sea") << 56.0 << 3.0 << false;
        QTest::newRow("mid-Pacific") << 0.0 << -150.0 << false;
        QTest::newRow("Fiji, by the antimeridian") << -17.0 << 179.95 << false;
        QTest::newRow("across it, west") << 65.0 << -179.99 << false;
        QTest::newRow("square edge") << 51.0 << 0.0 << false;
        QTest::newRow("North Pole") << 90.0 << 0.0 << false;
        QTest::newRow("South Pole") << -90.0 << 45.0 << true;
    }
    // The search must return exactly the ten distances the full scan finds, compared with ==. This
    // works only because both sides compute with the same distanceNm. Each result must also pass
    // the filter.
    void nearestAgreesWithAScanOfTheShippedFile() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, everyKind);
        const QString shipped = QStringLiteral(AVILUNE_AIRPORT_FILE);
        AirportFilter filter;
        // Four true flags accept every type. The other rows use the default filter on both sides.
        if (everyKind)
            filter = {true, true, true, true};
        AirportDatabase database(shipped);
        const QList<NearbyAirport> found = database.nearest({latitude, longitude}, 10, filter);
        std::vector<double> distances;
        for (const NearbyAirport& nearby : found) {
            QVERIFY(filter.accepts(nearby.airport.type));
            distances.push_back(nearby.distanceNm);
        }
        const std::vector<double> scanned = scannedNearest(shipped, {latitude, longitude}, 10, filter);
        // Requiring ten results means the shipped file must hold at least ten accepted airports
        // for every position in the table.
        QCOMPARE(distances.size(), size_t(10));
        QCOMPARE(distances, scanned);
    }

    // Prefix search folds case, so "e" matches the E idents. Results come in ident order and are
    // capped at the limit, and an empty prefix gives nothing rather than every airport.
    void prefixSearchInIdentOrder() {
        AirportDatabase database(fixture);
        QStringList idents;
        for (const Airport& airport : database.withPrefix("e", 10))
            idents.append(airport.ident);
        QCOMPARE(idents, (QStringList{"EDDF", "EGLL"}));
        QCOMPARE(database.withPrefix("EG", 10).size(), 1);
        QCOMPARE(database.withPrefix("E", 1).size(), 1);
        QVERIFY(database.withPrefix("", 10).isEmpty());
    }

    // The constructor only records the path, so nothing is logged until the first query opens the
    // file. The failure is then logged once, although checkAnswersNothing makes five queries, and
    // the line names the cause.
    void nothingIsOpenedBeforeTheFirstQuery() {
        LogCapture log;
        AirportDatabase database(QStringLiteral("/nonexistent/airports.sqlite"));
        QVERIFY(log.lines().isEmpty());
        checkAnswersNothing(database);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Airport data not available: no file"));
    }

    // Builds damaged copies from the fixture's bytes. A missing fixture stops the whole run with
    // qFatal, since no row could be built.
    void damagedFilesLeaveItUnavailableWithOneLogLine_data() {
        QTest::addColumn<QByteArray>("content");
        QFile file(fixture);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no airport fixture");
        const QByteArray whole = file.readAll();
        QTest::newRow("garbage") << QByteArray(4096, 'x');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << whole.left(whole.size() / 2);
        // Drops the final 4096 bytes of the file.
        QTest::newRow("last page missing") << whole.left(whole.size() - 4096);
        QByteArray otherLayout = whole;
        // Byte 63 is the last byte of the big-endian four-byte user_version field at offset 60 of
        // the SQLite header. The file stays a readable SQLite database that carries a different
        // stored version.
        otherLayout[63] = char(7); // user_version
        QTest::newRow("another layout") << otherLayout;
        QByteArray pagesZeroed = whole;
        // Zeroing from byte 4096 onward keeps the first 4096 bytes, which hold the file header,
        // and blanks everything after them.
        for (qsizetype i = 4096; i < pagesZeroed.size(); ++i)
            pagesZeroed[i] = 0;
        QTest::newRow("pages zeroed") << pagesZeroed;
    }
    // Each damaged file is written into a fresh temporary directory that is removed when dir goes
    // out of scope. Whatever the damage, every query answers nothing, and exactly one line with
    // the shared prefix is logged.
    void damagedFilesLeaveItUnavailableWithOneLogLine() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("airports.sqlite");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        LogCapture log;
        AirportDatabase database(path);
        checkAnswersNothing(database);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Airport data not available: "));
    }

    // AirportLookup wraps the database and returns tasks, which runTask drives to their results.
    // The answers match those of the direct calls in the tests above.
    void lookupRunsOnAWorker() {
        AirportDatabase database(fixture);
        AirportLookup lookup(database);
        QVERIFY(runTask(lookup.available()));
        QCOMPARE(runTask(lookup.airportByCode("ORD"))->ident, QString("KORD"));
        QCOMPARE(runTask(lookup.airport("EDDF"))->runways.size(), 4);
        QCOMPARE(runTask(lookup.nearest({50.0, 8.5}, 1)).value(0).airport.ident, QString("EDDF"));
        QCOMPARE(runTask(lookup.withPrefix("K", 5)).size(), 1);

        AirportDatabase missing(QStringLiteral("/nonexistent/airports.sqlite"));
        AirportLookup nowhere(missing);
        // Capture starts only after both objects exist, yet it still sees one line for two
        // queries. So the open and its failure happen at query time, and only once.
        LogCapture log;
        QVERIFY(!runTask(nowhere.available()));
        QVERIFY(!runTask(nowhere.airport("EDDF")));
        QCOMPARE(log.lines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(AirportDatabaseTest)
#include "tst_airport_database.moc"
