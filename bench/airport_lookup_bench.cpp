// The shipped airport file: the first query (which opens the file), look-ups of
// an airport with its runways by ident and by IATA code, the 10 nearest
// airports to positions over busy and empty parts of the world, and a prefix
// search, each repeated; prints the median and worst time of each and the
// file's size on disk. Prints figures; asserts nothing.

#include "data/airports/airport_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 2000;

void measure(const char* what, const std::function<void(int)>& query) {
    std::vector<double> times;
    times.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        query(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %.3f ms, 99th %.3f ms, worst %.3f ms\n", what, times[times.size() / 2],
                times[times.size() * 99 / 100], times.back());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString path = QStringLiteral(AVILUNE_AIRPORT_FILE);
    std::printf("Airport file %s: %.2f MB (%lld bytes)\n", qPrintable(path),
                double(QFileInfo(path).size()) / (1024.0 * 1024.0), QFileInfo(path).size());

    AirportDatabase database(path);
    QElapsedTimer opening;
    opening.start();
    const bool available = database.available();
    std::printf("Opening (first query)                        %.3f ms, %s\n",
                double(opening.nsecsElapsed()) / 1e6, available ? "available" : "NOT AVAILABLE");
    if (!available)
        return 1;

    const QStringList idents{"EGLL", "EDDF", "KORD", "KJFK", "LFPG", "RJTT", "YSSY", "OMDB", "EHAM", "KLAX"};
    const QStringList codes{"LHR", "FRA", "ORD", "JFK", "CDG", "HND", "SYD", "DXB", "AMS", "LAX"};
    int runways = 0;
    measure("Airport with runways by ident",
            [&](int i) { runways += int(database.airport(idents[i % idents.size()])->runways.size()); });
    measure("Airport with runways by IATA code",
            [&](int i) { runways += int(database.airportByCode(codes[i % codes.size()])->runways.size()); });
    // Chicago (dense), the North Sea (sparse), mid-Pacific (nearly empty).
    const GeoPosition dense{41.9, -87.9}, sparse{56.0, 3.0}, empty{0.0, -150.0};
    int found = 0;
    measure("10 nearest airports, Chicago", [&](int) { found += int(database.nearest(dense, 10).size()); });
    measure("10 nearest airports, North Sea",
            [&](int) { found += int(database.nearest(sparse, 10).size()); });
    measure("10 nearest airports, mid-Pacific",
            [&](int) { found += int(database.nearest(empty, 10).size()); });
    measure("Prefix search \"ED\", 20 airports",
            [&](int) { found += int(database.withPrefix("ED", 20).size()); });
    std::printf("(%d runways, %d airports read)\n", runways, found);
    return 0;
}
