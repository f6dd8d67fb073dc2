// Decoding a large network document: a generated feed of 1,500 pilots and 300
// controllers (about 6 MB) is parsed into a record once on the user-interface
// thread and once on a worker thread. For each it prints the parse time and
// the longest stretch the user-interface thread was busy, measured by a timer
// that ticks every millisecond on that thread. Prints figures; asserts nothing.

#include "core/json_worker.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Feed size: each pilot carries a flight plan with a 380-fix route and each controller six ATIS
// lines; rounds sets how many samples each median is taken from.
constexpr int pilots = 1500;
constexpr int controllers = 300;
constexpr int rounds = 5;

// Builds a route of `fixes` five-letter random fixes, with an airway token "UL<0..998>" after each
// fix whose index leaves remainder 1 when divided by 3. For 4 fixes that gives fix, fix, airway,
// fix, fix; for 380 fixes it gives 127 airways and 507 tokens.
QString waypointRoute(QRandomGenerator& random, int fixes) {
    QStringList route;
    for (int i = 0; i < fixes; ++i) {
        QString fix;
        for (int c = 0; c < 5; ++c)
            fix.append(QChar('A' + int(random.bounded(26))));
        route.append(fix);
        if (i % 3 == 1)
            route.append(QStringLiteral("UL%1").arg(random.bounded(999)));
    }
    return route.join(' ');
}

QByteArray generatedFeed() {
    // A fixed seed makes every run generate the same document, so timings compare across runs.
    QRandomGenerator random(2026);
    Json feed = Json::object();
    feed["general"] = {{"version", 3}, {"update_timestamp", "2026-12-16T15:00:00Z"}};
    Json pilotList = Json::array();
    for (int i = 0; i < pilots; ++i) {
        const std::string callsign = "AVL" + std::to_string(1000 + i);
        Json plan = {{"flight_rules", "I"},
                     {"aircraft", "A20N/M-SDE2E3FGHIJ1RWXY/LB1"},
                     {"aircraft_short", "A20N"},
                     {"departure", "EDDF"},
                     {"arrival", "LEMD"},
                     {"alternate", "LEZG"},
                     {"cruise_tas", "450"},
                     {"altitude", "36000"},
                     {"deptime", "1500"},
                     {"enroute_time", "0215"},
                     {"fuel_time", "0345"},
                     {"remarks", "PBN/A1B1C1D1O1S2 DOF/261216 REG/DAVLN EET/LFFF0045 LECM0140 OPR/AVL PER/C "
                                 "RMK/TCAS SIMBRIEF /V/"},
                     {"route", json::toStd(waypointRoute(random, 380))},
                     {"revision_id", 2},
                     {"assigned_transponder", "2201"}};
        // Each pilot draws its position, altitude, speed and heading from the same generator after
        // its route, so the order of these calls shapes the document.
        pilotList.push_back({{"cid", 1000000 + i},
                             {"name", "Pilot " + std::to_string(i)},
                             {"callsign", callsign},
                             {"server", "GERMANY"},
                             {"pilot_rating", 1},
                             {"military_rating", 0},
                             {"latitude", 40.0 + random.generateDouble() * 10},
                             {"longitude", -3.0 + random.generateDouble() * 12},
                             {"altitude", random.bounded(40000)},
                             {"groundspeed", random.bounded(520)},
                             {"transponder", "2201"},
                             {"heading", random.bounded(360)},
                             {"qnh_i_hg", 29.92},
                             {"qnh_mb", 1013},
                             {"flight_plan", plan},
                             {"logon_time", "2026-12-16T13:02:11.0000000Z"},
                             {"last_updated", "2026-12-16T15:00:01.0000000Z"}});
    }
    feed["pilots"] = pilotList;
    Json controllerList = Json::array();
    for (int i = 0; i < controllers; ++i) {
        Json atis = Json::array();
        for (int line = 0; line < 6; ++line)
            atis.push_back("INFORMATION KILO TIME 1450 EXPECT ILS APPROACH RUNWAY 25C TRANSITION LEVEL 70 "
                           "LINE " +
                           std::to_string(line));
        controllerList.push_back({{"cid", 2000000 + i},
                                  {"name", "Controller " + std::to_string(i)},
                                  {"callsign", "EDDF_" + std::to_string(i) + "_APP"},
                                  {"frequency", "120.800"},
                                  {"facility", 5},
                                  {"rating", 5},
                                  {"server", "GERMANY"},
                                  {"visual_range", 150},
                                  {"text_atis", atis},
                                  {"last_updated", "2026-12-16T15:00:01.0000000Z"},
                                  {"logon_time", "2026-12-16T12:00:00.0000000Z"}});
    }
    feed["controllers"] = controllerList;
    // Serialised once up front; both decode paths then parse the same bytes.
    return QByteArray::fromStdString(feed.dump());
}

// Small result of a decode, so the two paths can be checked against each other.
struct FeedSummary {
    int pilots = 0;
    int controllers = 0;
    int filedRoutes = 0;
};

// Walks every pilot and counts those whose plan has a non-empty route; the controllers are counted
// by the array's size rather than walked.
FeedSummary summarise(const Json& feed) {
    FeedSummary summary;
    for (const Json& pilot : feed.at("pilots")) {
        ++summary.pilots;
        if (pilot.contains("flight_plan") && !pilot.at("flight_plan").at("route").get<std::string>().empty())
            ++summary.filedRoutes;
    }
    summary.controllers = int(feed.at("controllers").size());
    return summary;
}

// Sorts its own copy and takes the element at size/2, the true middle for the odd count of five
// rounds.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QCoro::Task<> run(QCoreApplication& app) {
    const QByteArray feed = generatedFeed();
    std::printf("document: %.1f MB, %d pilots, %d controllers\n", feed.size() / 1e6, pilots, controllers);
    StallMeter meter;
    std::vector<double> onThreadMs, onThreadStall, workerMs, workerStall;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer elapsed;
        // The meter starts before a 5 ms sleep and stops after another, so it holds ticks on both
        // sides of the parse and a parse that blocks the thread shows up as one long gap.
        meter.start();
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        elapsed.start();
        // Parsing here blocks the event loop, so the stall for this half is roughly the parse time
        // itself.
        const FeedSummary direct = summarise(json::parseBytes(feed));
        onThreadMs.push_back(elapsed.nsecsElapsed() / 1e6);
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        onThreadStall.push_back(meter.stop());

        meter.start();
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // This time covers the whole await, including the hop to the worker and back to this
        // thread.
        elapsed.restart();
        // The builder is passed as a std::function and runs on the worker with the parsed
        // document.
        std::function<FeedSummary(const Json&)> build = summarise;
        // While this await is pending the event loop keeps running, so the meter's ticks continue
        // and only work done back on this thread can add to the stall.
        const std::shared_ptr<const FeedSummary> decoded = co_await json::decodeOffThread(feed, build);
        workerMs.push_back(elapsed.nsecsElapsed() / 1e6);
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        workerStall.push_back(meter.stop());
        // Only the pilot and controller counts are compared; a mismatch prints a warning but the
        // figures still print.
        if (decoded->pilots != direct.pilots || decoded->controllers != direct.controllers)
            std::printf("warning: the two decodes disagree\n");
    }
    std::printf("on the UI thread:   parse %.1f ms (median of %d), longest UI stall %.1f ms\n",
                median(onThreadMs), rounds, median(onThreadStall));
    std::printf("on a worker thread: parse %.1f ms (median of %d), longest UI stall %.1f ms\n",
                median(workerMs), rounds, median(workerStall));
    // Ends app.exec() in main once both result lines are printed.
    app.quit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Starting run from a zero-delay timer defers it until exec() is running, which the
    // coroutine's sleeps, awaits and the meter's timer all depend on.
    QTimer::singleShot(0, &app, [&app] { run(app); });
    return app.exec();
}
