#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace avilune::fuzzing {

// One reader of outside or stored data, fed raw bytes the way the program hands it a
// download or a file. Never throws: it gives back what went wrong when the reader broke
// a promise of its header (it threw something other than its own refusal, or what it
// read does not survive writing and reading again); a crash, a leak or undefined
// behaviour the sanitizers report on their own.
struct ReaderEntry {
    std::string_view name;
    std::optional<std::string> (*read)(std::string_view bytes);
};

// Every reader with a fuzz target, by the target's name.
std::span<const ReaderEntry> readerEntries();
const ReaderEntry* readerEntry(std::string_view name);

} // namespace avilune::fuzzing
