/*
 * Builds a large, deterministic JSON data feed for tests, with general, pilots, controllers and
 * atis sections. Every random value comes from one generator seeded in feed and drawn in a fixed
 * order, so the same arguments and seed give the same document. Adding, removing or reordering a
 * draw changes everything generated after it. Pilot routes of 380 fixes make up most of the size.
 */
#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <string>

// A network data feed as large as a busy evening sends (about 6 MB): pilots
// with long filed routes between a few dozen airports, controllers at those
// airports and in the surrounding regions, and ATIS stations. The same seed
// gives the same document.
namespace generatedfeed {

// Forty airport codes, drawn uniformly for flight plans and airport controllers and taken in turn
// for ATIS callsigns.
inline const QStringList airports = {"EDDF", "EDDM", "EDDH", "EDDB", "EGLL", "EGKK", "EGCC", "LFPG",
                                     "LFPO", "EHAM", "EBBR", "LSZH", "LOWW", "LEMD", "LEBL", "LIRF",
                                     "EKCH", "ESSA", "ENGM", "EIDW", "KJFK", "KBOS", "KORD", "KLAX",
                                     "KSFO", "KATL", "CYYZ", "RJTT", "VHHH", "WSSS", "OMDB", "YSSY",
                                     "FAOR", "SBGR", "LTFM", "LPPT", "EPWA", "LKPR", "LHBP", "UUEE"};
// Twenty region codes, used only for the two position kinds drawn from index 4 upward.
inline const QStringList regions = {"EDGG", "EDMM", "EDWW", "EGTT", "EGPX", "LFFF", "LFMM",
                                    "EHAA", "EBBU", "LSAS", "LOVV", "LECM", "LIRR", "EKDK",
                                    "ESOS", "ENOR", "EISN", "KZNY", "KZBW", "KZAU"};

// Each fix is five random capitals and a space, and every fix whose index leaves 1 when divided by
// 3 is followed by an airway "UL" plus 0 to 998: three fixes give "ABCDE FGHIJ UL123 KLMNO ", with
// a trailing space.
inline std::string randomRoute(QRandomGenerator& random, int fixes) {
    std::string route;
    for (int i = 0; i < fixes; ++i) {
        for (int c = 0; c < 5; ++c)
            route += char('A' + random.bounded(26));
        route += ' ';
        if (i % 3 == 1)
            route += "UL" + std::to_string(random.bounded(999)) + ' ';
    }
    return route;
}

inline Json feed(int pilots = 1500, int controllers = 300, int atisStations = 100, quint32 seed = 2026) {
    QRandomGenerator random(seed);
    // Captures the generator by reference, so each call advances the shared sequence.
    auto airport = [&random] { return json::toStd(airports[random.bounded(int(airports.size()))]); };
    Json document = Json::object();
    document["general"] = {{"version", 3}, {"update_timestamp", "2026-12-16T15:00:00.0000000Z"}};

    Json pilotList = Json::array();
    for (int i = 0; i < pilots; ++i) {
        Json plan = nullptr;
        // About one pilot in twenty gets a null flight plan and skips the draws the plan would
        // make.
        if (random.bounded(20) != 0)
            plan = {{"flight_rules", "I"},
                    {"aircraft", "A20N/M-SDE2E3FGHIJ1RWXY/LB1"},
                    {"aircraft_short", random.bounded(2) ? "A20N" : "B738"},
                    {"departure", airport()},
                    {"arrival", airport()},
                    {"alternate", airport()},
                    {"cruise_tas", "450"},
                    {"altitude", "36000"},
                    {"remarks", "PBN/A1B1C1D1O1S2 DOF/261216 REG/DAVLN OPR/AVL PER/C RMK/TCAS SIMBRIEF /V/"},
                    {"route", randomRoute(random, 380)},
                    {"revision_id", 2},
                    {"assigned_transponder", "2201"}};
        // Numbers, names and callsigns come from the index, so each is unique; positions fall
        // between 40 and 50 latitude and -3 and 9 longitude.
        pilotList.push_back({{"cid", 1000000 + i},
                             {"name", "Pilot " + std::to_string(i)},
                             {"callsign", "AVL" + std::to_string(1000 + i)},
                             {"server", "GERMANY"},
                             {"pilot_rating", 1},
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
    document["pilots"] = pilotList;

    static const char* positions[] = {"DEL", "GND", "TWR", "APP", "CTR", "FSS"};
    // Parallel to positions: the kind index picks both the callsign suffix and the facility, so
    // TWR goes with 4 and FSS with 1.
    static const int facilities[] = {2, 3, 4, 5, 6, 1};
    Json controllerList = Json::array();
    for (int i = 0; i < controllers; ++i) {
        const int kind = random.bounded(6);
        const std::string station =
            kind >= 4 ? json::toStd(regions[random.bounded(int(regions.size()))]) : airport();
        // One controller in three gets a sector letter from N to Q, as in EDGG_P_CTR.
        const std::string sector =
            random.bounded(3) == 0 ? "_" + std::string(1, char('N' + random.bounded(4))) : "";
        // Frequencies run from 118.805 to 135.805 in whole megahertz steps.
        controllerList.push_back({{"cid", 2000000 + i},
                                  {"name", "Controller " + std::to_string(i)},
                                  {"callsign", station + sector + "_" + positions[kind]},
                                  {"frequency", "1" + std::to_string(18 + random.bounded(18)) + ".805"},
                                  {"facility", facilities[kind]},
                                  {"rating", 5},
                                  {"server", "GERMANY"},
                                  {"visual_range", 150},
                                  {"text_atis", Json::array({"CONTROLLER " + std::to_string(i)})},
                                  {"last_updated", "2026-12-16T15:00:01.0000000Z"},
                                  {"logon_time", "2026-12-16T12:00:00.0000000Z"}});
    }
    document["controllers"] = controllerList;

    Json atisList = Json::array();
    for (int i = 0; i < atisStations; ++i) {
        Json lines = Json::array();
        for (int line = 0; line < 4; ++line)
            lines.push_back("INFORMATION KILO TIME 1450 EXPECT ILS APPROACH RUNWAY 25C LINE " +
                            std::to_string(line));
        // ATIS stations cycle through the airports; beyond the first forty the index goes into the
        // callsign, as in EDDF_40_ATIS, so callsigns stay unique.
        const std::string code = json::toStd(airports[i % int(airports.size())]);
        // About one station in ten has a null text_atis.
        atisList.push_back(
            {{"cid", 3000000 + i},
             {"name", "Controller " + std::to_string(i)},
             {"callsign", code + (i < int(airports.size()) ? "_ATIS" : "_" + std::to_string(i) + "_ATIS")},
             {"frequency", "118.025"},
             {"facility", 4},
             {"text_atis", random.bounded(10) == 0 ? Json(nullptr) : lines},
             {"logon_time", "2026-12-16T12:00:00.0000000Z"}});
    }
    document["atis"] = atisList;
    return document;
}

} // namespace generatedfeed
