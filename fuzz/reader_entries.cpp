/*
 * Maps each reader's name to its entry function. readerEntries hands out the whole table, and
 * readerEntry finds one entry by its exact name. When no name matches it gives null, which the
 * libFuzzer entry turns into an abort.
 */
#include "reader_entries.h"

#include "entries/checklist_entries.h"
#include "entries/network_entries.h"
#include "entries/record_entries.h"
#include "entries/weather_entries.h"

#include <algorithm>
#include <array>

namespace avilune::fuzzing {

namespace {

// Names must be distinct, because a lookup stops at the first match and a later duplicate could
// never be reached.
constexpr std::array entries{
    ReaderEntry{"checklist_index", &readChecklistIndex},
    ReaderEntry{"checklist_data", &readChecklistData},
    ReaderEntry{"metar", &readMetar},
    ReaderEntry{"taf", &readTaf},
    ReaderEntry{"sigmet_airmet", &readSigmetAirmet},
    ReaderEntry{"vatsim_feed", &readVatsimFeed},
    ReaderEntry{"vatsim_events", &readVatsimEvents},
    ReaderEntry{"simbrief_ofp", &readSimbriefOfp},
    ReaderEntry{"pilot_note", &readPilotNote},
    ReaderEntry{"user", &readUser},
    ReaderEntry{"update_check", &readUpdateCheck},
};

} // namespace

std::span<const ReaderEntry> readerEntries() {
    return entries;
}

const ReaderEntry* readerEntry(std::string_view name) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [name](const ReaderEntry& entry) { return entry.name == name; });
    // The pointer refers to the static table, so it stays valid for the whole run.
    return found == entries.end() ? nullptr : &*found;
}

} // namespace avilune::fuzzing
