/*
 * Looks up airports, their runways and their frequencies in a read-only SQLite file that is opened
 * on the first query, under m_mutex. open() checks the file only once. It compares the file's size
 * with the size its header declares, checks user_version against formatVersion, and runs one probe
 * query through each table and index. It then prepares the seven statements kept in Connection.
 * Each lookup takes the mutex, runs one of those statements and builds airports with airportRow,
 * and complete() adds runways and frequencies to single airports. Any SQLite error goes through
 * fail(), which logs once and drops the connection; because m_tried stays set, every later call
 * then answers nothing.
 */
#include "data/airports/airport_database.h"

#include "core/debug_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// The column order is fixed: airportRow reads these columns by index, 0 to 8. The trailing space
// lets a WHERE clause be appended directly.
const char* const airportColumns =
    "SELECT id, ident, iata, local_code, name, type, latitude, longitude, elevation_ft FROM airports ";

// A prepared statement, reset before each use and finalised with the connection.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    // PERSISTENT tells SQLite that the statement will be reused many times, for the life of the
    // connection.
    bool prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) == SQLITE_OK;
    }
    // Resetting ends any earlier, unfinished read of the statement. Clearing the bindings stops
    // one query's parameters from carrying over into the next.
    sqlite3_stmt* start() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return m_statement;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// A NULL column gives a null QString. The byte count is taken after sqlite3_column_text, so it is
// the length of the UTF-8 text just read.
QString textColumn(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(row, column)) : QString();
}

// Keeps an absent value apart from 0, for example an unknown elevation.
std::optional<int> intColumn(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int(row, column);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this function
// returns.
void bindText(sqlite3_stmt* statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Stored numbers from 0 up to closed's value are cast directly; anything outside that range, such
// as -1, reads as small.
AirportType typeOf(int stored) {
    return stored >= 0 && stored <= int(AirportType::closed) ? AirportType(stored) : AirportType::small;
}

// One row of airportColumns, its id first.
std::pair<qint64, Airport> airportRow(sqlite3_stmt* row) {
    Airport airport;
    airport.ident = textColumn(row, 1);
    airport.iataCode = textColumn(row, 2);
    airport.localCode = textColumn(row, 3);
    airport.name = textColumn(row, 4);
    airport.type = typeOf(sqlite3_column_int(row, 5));
    // Column 6 is the latitude and column 7 the longitude.
    airport.position = {sqlite3_column_double(row, 6), sqlite3_column_double(row, 7)};
    airport.elevationFeet = intColumn(row, 8);
    // The row id is returned beside the airport so that complete() can fetch the runways and
    // frequencies that belong to it.
    return {sqlite3_column_int64(row, 0), std::move(airport)};
}

// " kjfk " becomes "KJFK"; text made only of spaces becomes empty, which every lookup treats as no
// query.
QString normalised(const QString& code) {
    return code.trimmed().toUpper();
}

// The size a SQLite file's header declares: page size times page count. A
// truncated or padded file does not match it. None when the header is no
// SQLite header.
std::optional<qint64> declaredSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A SQLite header is the first 100 bytes, so a shorter file cannot be a SQLite file.
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return std::nullopt;
    const auto byte = [&](int at) { return quint32(quint8(header[at])); };
    // The page size is stored big-endian in bytes 16 and 17.
    quint32 pageSize = byte(16) << 8 | byte(17);
    // Two bytes cannot hold 65536, so the header stores 1 for that size.
    if (pageSize == 1)
        pageSize = 65536;
    // The page count is stored big-endian in bytes 28 to 31.
    const quint32 pages = byte(28) << 24 | byte(29) << 16 | byte(30) << 8 | byte(31);
    // Worked in 64 bits because 65536-byte pages times a large count overflow 32 bits; for
    // example, 4096 × 250 pages = 1,024,000 bytes expected.
    return qint64(pageSize) * qint64(pages);
}

} // namespace

// Owns the open handle and its prepared statements; a Connection destroyed part-way through open()
// still closes whatever it holds.
struct AirportDatabase::Connection {
    ~Connection() {
        // Statements first: a connection with live statements does not close.
        byIdent.reset();
        byIata.reset();
        byLocal.reset();
        inBox.reset();
        byPrefix.reset();
        runways.reset();
        frequencies.reset();
        sqlite3_close(db);
    }

    // Stays null when sqlite3_open_v2 could not allocate a handle.
    sqlite3* db = nullptr;
    std::unique_ptr<Statement> byIdent = std::make_unique<Statement>();
    std::unique_ptr<Statement> byIata = std::make_unique<Statement>();
    std::unique_ptr<Statement> byLocal = std::make_unique<Statement>();
    std::unique_ptr<Statement> inBox = std::make_unique<Statement>();
    std::unique_ptr<Statement> byPrefix = std::make_unique<Statement>();
    std::unique_ptr<Statement> runways = std::make_unique<Statement>();
    std::unique_ptr<Statement> frequencies = std::make_unique<Statement>();
};

// Only stores the path; nothing is read until the first query or available().
AirportDatabase::AirportDatabase(QString filePath) : m_filePath(std::move(filePath)) {}

AirportDatabase::~AirportDatabase() = default;

// applicationDirPath needs a QCoreApplication, so without one only the build-time path is given.
QString AirportDatabase::defaultFilePath() {
    if (QCoreApplication::instance()) {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        const QString installed =
            QDir::cleanPath(programFolder.filePath(QStringLiteral(AVILUNE_INSTALLED_AIRPORT_FILE)));
        if (QFileInfo::exists(installed))
            return installed;
    }
    return QStringLiteral(AVILUNE_AIRPORT_FILE);
}

// The first call performs every check in open(); later calls return the outcome cached by m_tried
// and m_failed.
bool AirportDatabase::available() const {
    const std::lock_guard lock(m_mutex);
    return open();
}

// Logs only the first failure. Once this returns, m_connection is null, so each caller must return
// without touching it again.
void AirportDatabase::fail(const QString& reason) const {
    if (!m_failed)
        DebugLog::write("Airport data not available: " + reason + " (" + m_filePath + ')');
    m_failed = true;
    m_connection.reset();
}

// Runs at most once per object, whether it succeeds or fails; the caller holds m_mutex.
bool AirportDatabase::open() const {
    if (m_tried)
        return !m_failed;
    m_tried = true;
    // A missing path or a directory fails here.
    if (!QFileInfo(m_filePath).isFile()) {
        fail(QStringLiteral("no file"));
        return false;
    }
    // A cut-off download or a padded file is rejected without reading any of its pages.
    const std::optional<qint64> size = declaredSize(m_filePath);
    if (!size || *size != QFileInfo(m_filePath).size()) {
        fail(QStringLiteral("the file is damaged or no airport file"));
        return false;
    }
    auto connection = std::make_unique<Connection>();
    // Immutable: nothing writes it, so no locks and no journal files beside it.
    const QByteArray uri = QUrl::fromLocalFile(m_filePath).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &connection->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // A null handle here means no handle could be allocated; otherwise the handle carries the
        // error text, and the Connection closes it on return.
        fail(connection->db ? QString::fromUtf8(sqlite3_errmsg(connection->db))
                            : QStringLiteral("out of memory"));
        return false;
    }
    sqlite3_stmt* version = nullptr;
    int found = -1;
    if (sqlite3_prepare_v2(connection->db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        found = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (found != formatVersion) {
        fail(QStringLiteral("the file is damaged or of another layout"));
        return false;
    }
    // One row through each table and index: a file whose pages are damaged
    // fails here rather than in the middle of a pilot's search.
    for (const char* probe :
         {"SELECT ident FROM airports ORDER BY ident LIMIT 1",
          "SELECT iata FROM airports WHERE iata > '' LIMIT 1",
          "SELECT local_code FROM airports WHERE local_code > '' LIMIT 1",
          "SELECT cell FROM airports ORDER BY cell LIMIT 1", "SELECT length_ft FROM runways LIMIT 1",
          "SELECT ident FROM runway_ends LIMIT 1", "SELECT atis FROM frequencies LIMIT 1"}) {
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(connection->db, probe, -1, &statement, nullptr);
        if (result == SQLITE_OK)
            result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        // SQLITE_DONE is accepted, since an empty table is not damage.
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            fail(QString::fromUtf8(sqlite3_errstr(result)));
            return false;
        }
    }
    const QByteArray columns(airportColumns);
    // When several airports share an IATA or local code, ORDER BY type LIMIT 1 returns the one
    // with the lowest stored type.
    const bool prepared =
        connection->byIdent->prepare(connection->db, columns + "WHERE ident = ?1") &&
        connection->byIata->prepare(connection->db, columns + "WHERE iata = ?1 ORDER BY type LIMIT 1") &&
        connection->byLocal->prepare(connection->db,
                                     columns + "WHERE local_code = ?1 ORDER BY type LIMIT 1") &&
        connection->inBox->prepare(connection->db, columns + "WHERE cell BETWEEN ?1 AND ?2") &&
        connection->byPrefix->prepare(connection->db,
                                      columns + "WHERE ident >= ?1 AND ident < ?2 ORDER BY ident LIMIT ?3") &&
        connection->runways->prepare(
            connection->db, "SELECT r.id, r.length_ft, r.surface, e.ident, e.heading_true, e.latitude,"
                            " e.longitude, e.displaced_threshold_ft, e.elevation_ft FROM runways r"
                            " LEFT JOIN runway_ends e ON e.runway_id = r.id"
                            " WHERE r.airport_id = ?1 ORDER BY r.id, e.ident") &&
        connection->frequencies->prepare(connection->db,
                                         "SELECT atis, tower, ground FROM frequencies WHERE airport_id = ?1");
    // The && chain stops at the first statement that fails to prepare, so errmsg describes that
    // statement.
    if (!prepared) {
        fail(QString::fromUtf8(sqlite3_errmsg(connection->db)));
        return false;
    }
    // The connection is kept only after every check has passed; an earlier return destroys the
    // partly built one.
    m_connection = std::move(connection);
    return true;
}

namespace {

// Steps through a query's rows; false at the end, and on an error (then `error` is set).
bool nextRow(sqlite3_stmt* statement, bool& error) {
    // error is overwritten on every call and ends up false at SQLITE_DONE, so callers read it
    // right after the loop or step that set it.
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    error = result != SQLITE_DONE;
    return false;
}

} // namespace

// The runway rows come sorted by runway and then end, from a LEFT JOIN. A new runway is started
// whenever the id changes, and each end row is appended to the last runway. A runway with ends
// "09" and "27" gives two rows and one runway holding two ends. A runway without ends gives one
// row with NULL end columns, so it is added with no ends. Only the first frequencies row is used;
// no row leaves the default. Any error discards the airport that was found.
std::optional<Airport> AirportDatabase::complete(std::optional<Airport> airport, qint64 id) const {
    if (!airport)
        return airport;
    bool error = false;
    sqlite3_stmt* runways = m_connection->runways->start();
    sqlite3_bind_int64(runways, 1, id);
    qint64 runwayId = -1;
    while (nextRow(runways, error)) {
        if (sqlite3_column_int64(runways, 0) != runwayId) {
            runwayId = sqlite3_column_int64(runways, 0);
            airport->runways.append({sqlite3_column_int(runways, 1), textColumn(runways, 2), {}});
        }
        if (sqlite3_column_type(runways, 3) != SQLITE_NULL)
            airport->runways.last().ends.append(
                {textColumn(runways, 3),
                 sqlite3_column_double(runways, 4),
                 {sqlite3_column_double(runways, 5), sqlite3_column_double(runways, 6)},
                 intColumn(runways, 7),
                 intColumn(runways, 8)});
    }
    sqlite3_stmt* frequencies = m_connection->frequencies->start();
    sqlite3_bind_int64(frequencies, 1, id);
    // The frequencies are not queried when reading the runways already failed.
    if (!error && nextRow(frequencies, error))
        airport->frequencies = {textColumn(frequencies, 0), textColumn(frequencies, 1),
                                textColumn(frequencies, 2)};
    if (error) {
        fail(QString::fromUtf8(sqlite3_errmsg(m_connection->db)));
        return std::nullopt;
    }
    return airport;
}

std::optional<Airport> AirportDatabase::airport(const QString& ident) const {
    const std::lock_guard lock(m_mutex);
    const QString code = normalised(ident);
    if (code.isEmpty() || !open())
        return std::nullopt;
    sqlite3_stmt* query = m_connection->byIdent->start();
    bindText(query, 1, code);
    bool error = false;
    if (!nextRow(query, error)) {
        if (error)
            fail(QString::fromUtf8(sqlite3_errmsg(m_connection->db)));
        return std::nullopt;
    }
    // The row is copied out here, so the statement can be reset before complete() runs two more
    // queries.
    auto [id, found] = airportRow(query);
    sqlite3_reset(query);
    return complete(std::move(found), id);
}

std::optional<Airport> AirportDatabase::airportByCode(const QString& code) const {
    // airport() takes the lock itself, so it is called before this function takes it.
    if (std::optional<Airport> byIdent = airport(code))
        return byIdent;
    const std::lock_guard lock(m_mutex);
    const QString wanted = normalised(code);
    if (wanted.isEmpty() || !open())
        return std::nullopt;
    // IATA codes are tried first, then local codes; the first match wins. "JFK" fails as an ident
    // and is then found by IATA code.
    for (Statement* statement : {m_connection->byIata.get(), m_connection->byLocal.get()}) {
        sqlite3_stmt* query = statement->start();
        bindText(query, 1, wanted);
        bool error = false;
        if (nextRow(query, error)) {
            auto [id, found] = airportRow(query);
            sqlite3_reset(query);
            return complete(std::move(found), id);
        }
        if (error) {
            fail(QString::fromUtf8(sqlite3_errmsg(m_connection->db)));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

namespace {

// The one-degree square of a position as the file numbers them (row by row
// from the south pole, column by column from the antimeridian).
int rowOf(double latitude) {
    // 47.3 gives 47 + 90 = 137; the clamp turns 90.0, which would give 180, into row 179.
    return std::clamp(int(std::floor(latitude)) + 90, 0, 179);
}
int columnOf(double longitude) {
    // -122.4 gives -123 + 180 = 57; 180.0 would give 360 and is clamped to 359.
    return std::clamp(int(std::floor(longitude)) + 180, 0, 359);
}

} // namespace

QList<NearbyAirport> AirportDatabase::nearest(const GeoPosition& position, int count,
                                              const AirportFilter& filter) const {
    const std::lock_guard lock(m_mutex);
    // A count of 0 or less, no usable file, or a non-finite or out-of-range position gives an
    // empty list.
    if (count <= 0 || !open() || !std::isfinite(position.latitude) || !std::isfinite(position.longitude) ||
        std::abs(position.latitude) > 90 || std::abs(position.longitude) > 180)
        return {};
    // One degree of latitude is taken as 60 nautical miles.
    constexpr double nmPerDegree = 60.0;
    constexpr double radians = 3.14159265358979323846 / 180.0;
    // The squares of a box around the position, the box widened until it
    // holds enough airports and the farthest of them is nearer than any
    // place outside the box can be.
    for (double halfHeight = 0.5;; halfHeight *= 2) {
        // halfHeight runs 0.5, 1, 2 … 256, so the tenth round scans the whole earth and always
        // returns.
        const bool wholeEarth = halfHeight >= 180;
        const double south = std::max(-90.0, position.latitude - halfHeight);
        const double north = std::min(90.0, position.latitude + halfHeight);
        const double widest = std::max(std::abs(south), std::abs(north));
        // Degrees of longitude shrink toward the poles, so the width is scaled by 1 / cos of the
        // box's most poleward latitude. At halfHeight 1 around latitude 60, north is 61, cos 61° ≈
        // 0.485, and halfWidth ≈ 2.06. The cap at 89.9 avoids dividing by zero.
        const double halfWidth = halfHeight / std::cos(std::min(widest, 89.9) * radians);
        int west = columnOf(position.longitude - halfWidth);
        int east = columnOf(position.longitude + halfWidth);
        // Across the antimeridian or over a pole: whole rows.
        if (position.longitude - halfWidth < -180 || position.longitude + halfWidth >= 180 ||
            widest >= 89.9 || wholeEarth) {
            west = 0;
            east = 359;
        }
        // The nearest so far, nearest first, at most `count`: a record is
        // made only for an airport that enters it.
        QList<NearbyAirport> found;
        bool error = false;
        // Cells are numbered row × 360 + column, so one row's squares from west to east form a
        // single BETWEEN range. For example, row 137 with columns 188 to 190 covers cells 49508 to
        // 49510.
        for (int row = rowOf(south); row <= rowOf(north) && !error; ++row) {
            sqlite3_stmt* query = m_connection->inBox->start();
            sqlite3_bind_int(query, 1, row * 360 + west);
            sqlite3_bind_int(query, 2, row * 360 + east);
            while (nextRow(query, error)) {
                // The type filter comes first, so rejected airports cost no distance computation.
                if (!filter.accepts(typeOf(sqlite3_column_int(query, 5))))
                    continue;
                const double distance =
                    distanceNm(position, {sqlite3_column_double(query, 6), sqlite3_column_double(query, 7)});
                // Once the list is full, an airport no nearer than the last entry is skipped
                // without building its record; on a tie, the airport already listed keeps its
                // place.
                if (found.size() == count && distance >= found.last().distanceNm)
                    continue;
                // upper_bound places a new airport after any entries at the same distance, so
                // among equal distances the earlier rows stay first.
                const auto at = std::upper_bound(
                    found.begin(), found.end(), distance,
                    [](double value, const NearbyAirport& entry) { return value < entry.distanceNm; });
                found.insert(at, {airportRow(query).second, distance});
                if (found.size() > count)
                    found.removeLast();
            }
        }
        if (error) {
            fail(QString::fromUtf8(sqlite3_errmsg(m_connection->db)));
            return {};
        }
        // Airports outside the box are taken to be at least halfHeight degrees away, at 60 nm
        // each; at halfHeight 2 that is 120 nm. The search ends once the list is full and its
        // farthest airport is within that bound. Otherwise the box doubles. A whole-earth scan
        // returns whatever it found, even fewer than count.
        const double certainNm = halfHeight * nmPerDegree;
        if (wholeEarth || (found.size() == count && found.last().distanceNm <= certainNm))
            return found;
    }
}

QList<Airport> AirportDatabase::withPrefix(const QString& prefix, int limit) const {
    const std::lock_guard lock(m_mutex);
    const QString start = normalised(prefix);
    if (start.isEmpty() || limit <= 0 || !open())
        return {};
    sqlite3_stmt* query = m_connection->byPrefix->start();
    bindText(query, 1, start);
    // The range from start up to start followed by U+FFFF covers every ident that begins with
    // start. For "KJ", it runs from "KJ" to "KJ" + U+FFFF, whose UTF-8 bytes sort after any ASCII
    // letter or digit. The results come in ident order, at most limit of them.
    bindText(query, 2, start + QChar(0xFFFF));
    sqlite3_bind_int(query, 3, limit);
    QList<Airport> found;
    bool error = false;
    while (nextRow(query, error))
        found.append(airportRow(query).second);
    if (error) {
        fail(QString::fromUtf8(sqlite3_errmsg(m_connection->db)));
        return {};
    }
    return found;
}
