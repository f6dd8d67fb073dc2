#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace avilune::server {

// The checklist data files of one directory. The directory is read on every request,
// so files can be added or replaced while the server runs. A file that the app could
// not read is left out of the index and not served; the log says why. So is anything
// but a regular file whose real path lies inside the directory: a link out of it, a
// FIFO or a device.
class ChecklistLibrary {
public:
    ChecklistLibrary(std::filesystem::path directory, std::string serverName);

    // The index document: "server_name", "version" and one entry per readable file,
    // in file name order, each pointing at the file by a path relative to the base.
    nlohmann::ordered_json index() const;
    // The file's text exactly as stored, when fileName names a listed file.
    std::optional<std::string> fileText(const std::string& fileName) const;

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    std::string serverName_;
};

// Names a data file may have: letters, digits, ".", "_" and "-", ending in ".json".
bool isChecklistFileName(const std::string& name);

} // namespace avilune::server
