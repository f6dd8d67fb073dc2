/*
 * Turns raw key/value pairs into a typed Settings: each known key has an applier in one table,
 * which parses and range-checks the value and writes the field. settingsFromValues starts from the
 * defaults, runs the applier of every given key, then checks rules that span fields. loadSettings
 * first merges the configuration file with the environment, and the environment wins per key.
 * Every refusal is a std::runtime_error naming the setting.
 */
#include "config/settings_loader.h"

#include "core/ip_address.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string_view>

#ifndef AVILUNE_SERVER_DEFAULT_CHECKLIST_DIR
// A relative default, so it is resolved against the working directory at run time unless the build
// supplies another.
#define AVILUNE_SERVER_DEFAULT_CHECKLIST_DIR "checklists"
#endif

namespace avilune::server {

namespace {

// Parses the whole text as a base-10 integer and checks it against the range. For example, "12abc"
// stops parsing early, and "+5" and " 5" are not numbers to from_chars, so all three are refused
// rather than cut short.
long long integerValue(const std::string& key, const std::string& text, long long minimum,
                       long long maximum) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [position, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || position != end) {
        throw std::runtime_error("Setting " + key + " must be a whole number, got \"" + text + "\"");
    }
    // Both ends are inclusive: port accepts 0 and 65535.
    if (value < minimum || value > maximum) {
        throw std::runtime_error("Setting " + key + " must be between " + std::to_string(minimum) + " and " +
                                 std::to_string(maximum));
    }
    return value;
}

// Accepts exactly these six spellings, case included; "True" or an empty value is an error.
bool flagValue(const std::string& key, const std::string& text) {
    if (text == "true" || text == "yes" || text == "1") {
        return true;
    }
    if (text == "false" || text == "no" || text == "0") {
        return false;
    }
    throw std::runtime_error("Setting " + key + " must be true or false, got \"" + text + "\"");
}

// Refuses a value with a carriage return or a line feed anywhere in it.
std::string singleLine(const std::string& key, const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) {
        throw std::runtime_error("Setting " + key + " must be a single line");
    }
    return text;
}

// Splits on "|", trims spaces from each piece and drops blank pieces: " Fixed maps | | Added notes
// " gives ["Fixed maps", "Added notes"], and an empty text gives no entries.
std::vector<std::string> changelogEntries(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    // The <= lets an empty text or a trailing bar produce one last, empty piece, which the blank
    // check below then drops.
    while (start <= text.size()) {
        const auto bar = text.find('|', start);
        const auto piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // A piece made only of spaces has no other character and is dropped; tabs are not trimmed
        // here.
        const auto first = piece.find_first_not_of(' ');
        if (first != std::string::npos) {
            entries.push_back(piece.substr(first, piece.find_last_not_of(' ') - first + 1));
        }
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    return entries;
}

std::vector<std::string> proxyAddresses(const std::string& key, const std::string& text) {
    std::vector<std::string> addresses;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(',', start);
        end = end == std::string::npos ? text.size() : end;
        const auto piece = text.substr(start, end - start);
        start = end + 1;
        // A blank piece, as from "a,,b" or a trailing comma, is skipped rather than refused.
        if (piece.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        // canonicalAddress trims spaces and tabs itself; an empty result means the piece is not an
        // IP address.
        const auto address = canonicalAddress(piece);
        if (address.empty()) {
            throw std::runtime_error("Setting " + key +
                                     " must list IP addresses separated by commas, got \"" + piece + "\"");
        }
        addresses.push_back(address);
    }
    return addresses;
}

// Needs a leading slash and no trailing one. "/" alone is allowed and stored as the empty string,
// "/checklists" stays as it is, and "checklists" and "/checklists/" are refused.
std::string basePath(const std::string& key, const std::string& text) {
    if (text.empty() || text.front() != '/' || (text.size() > 1 && text.back() == '/')) {
        throw std::runtime_error("Setting " + key + " must begin with \"/\" and not end with one");
    }
    return text == "/" ? std::string() : text;
}

using Apply = std::function<void(Settings&, const std::string& key, const std::string& value)>;

// Built once on first use and only read after that; its keys are the full list of accepted setting
// names.
const std::map<std::string, Apply>& appliers() {
    static const std::map<std::string, Apply> table = {
        {"listen_address", [](Settings& s, auto&, auto& v) { s.listenAddress = v; }},
        {"port",
         [](Settings& s, auto& k, auto& v) { s.port = static_cast<int>(integerValue(k, v, 0, 65535)); }},
        {"http_threads",
         [](Settings& s, auto& k, auto& v) {
             s.httpThreads = static_cast<std::size_t>(integerValue(k, v, 2, 1024));
         }},
        {"io_threads", [](Settings& s, auto& k,
                          auto& v) { s.ioThreads = static_cast<std::size_t>(integerValue(k, v, 1, 64)); }},
        {"max_header_bytes",
         [](Settings& s, auto& k, auto& v) {
             s.maxHeaderBytes = static_cast<std::size_t>(integerValue(k, v, 1024, 1024 * 1024));
         }},
        {"max_header_count",
         [](Settings& s, auto& k, auto& v) {
             s.maxHeaderCount = static_cast<std::size_t>(integerValue(k, v, 8, 1000));
         }},
        {"request_timeout_seconds",
         [](Settings& s, auto& k, auto& v) {
             s.requestTimeoutSeconds = static_cast<long>(integerValue(k, v, 1, 600));
         }},
        {"write_timeout_seconds",
         [](Settings& s, auto& k, auto& v) {
             s.writeTimeoutSeconds = static_cast<long>(integerValue(k, v, 1, 600));
         }},
        {"keep_alive_timeout_seconds",
         [](Settings& s, auto& k, auto& v) {
             s.keepAliveTimeoutSeconds = static_cast<long>(integerValue(k, v, 1, 3600));
         }},
        {"max_connections",
         [](Settings& s, auto& k, auto& v) {
             s.maxConnections = static_cast<std::size_t>(integerValue(k, v, 1, 1'000'000));
         }},
        {"max_connections_per_client",
         [](Settings& s, auto& k, auto& v) {
             s.maxConnectionsPerClient = static_cast<std::size_t>(integerValue(k, v, 1, 1'000'000));
         }},
        {"trusted_proxies", [](Settings& s, auto& k, auto& v) { s.trustedProxies = proxyAddresses(k, v); }},
        {"max_body_bytes",
         [](Settings& s, auto& k, auto& v) {
             // From 1 KiB up to 16 MiB.
             s.maxBodyBytes = static_cast<std::size_t>(integerValue(k, v, 1024, 16 * 1024 * 1024));
         }},
        {"access_log", [](Settings& s, auto& k, auto& v) { s.accessLog = flagValue(k, v); }},
        {"data_dir", [](Settings& s, auto&, auto& v) { s.dataDir = v; }},
        {"database_url", [](Settings& s, auto&, auto& v) { s.databaseUrl = v; }},
        {"database_pool_size",
         [](Settings& s, auto& k, auto& v) {
             s.databasePoolSize = static_cast<std::size_t>(integerValue(k, v, 1, 256));
         }},
        {"argon2_operations",
         [](Settings& s, auto& k, auto& v) {
             s.argon2.operations = static_cast<unsigned long long>(integerValue(k, v, 1, 64));
         }},
        {"argon2_memory_kib",
         [](Settings& s, auto& k, auto& v) {
             // From 8 KiB up to 4 GiB of Argon2 memory.
             s.argon2.memoryKib = static_cast<std::size_t>(integerValue(k, v, 8, 4 * 1024 * 1024));
         }},
        {"hash_threads",
         [](Settings& s, auto& k, auto& v) {
             s.hashThreads = static_cast<std::size_t>(integerValue(k, v, 0, 256));
         }},
        {"max_waiting_hashes",
         [](Settings& s, auto& k, auto& v) {
             s.maxWaitingHashes = static_cast<std::size_t>(integerValue(k, v, 0, 4096));
         }},
        {"session_ttl_seconds",
         [](Settings& s, auto& k, auto& v) {
             // From one minute up to ten years, in seconds.
             s.sessionTtlSeconds = integerValue(k, v, 60, 10LL * 365 * 24 * 3600);
         }},
        {"mail_transport",
         [](Settings& s, auto& k, auto& v) {
             // Matched exactly, so "SMTP" or "Outbox" is refused.
             if (v == "outbox") {
                 s.mailTransport = MailTransport::outbox;
             } else if (v == "smtp") {
                 s.mailTransport = MailTransport::smtp;
             } else {
                 throw std::runtime_error("Setting " + k + " must be outbox or smtp");
             }
         }},
        {"outbox_dir", [](Settings& s, auto&, auto& v) { s.outboxDir = v; }},
        {"mail_from", [](Settings& s, auto& k, auto& v) { s.mailFrom = singleLine(k, v); }},
        {"smtp_host", [](Settings& s, auto& k, auto& v) { s.smtp.host = singleLine(k, v); }},
        {"smtp_port",
         [](Settings& s, auto& k, auto& v) { s.smtp.port = static_cast<int>(integerValue(k, v, 1, 65535)); }},
        {"smtp_security",
         [](Settings& s, auto& k, auto& v) {
             if (v == "starttls") {
                 s.smtp.security = SmtpSecurity::starttls;
             } else if (v == "tls") {
                 s.smtp.security = SmtpSecurity::tls;
             } else if (v == "none") {
                 s.smtp.security = SmtpSecurity::none;
             } else {
                 throw std::runtime_error("Setting " + k + " must be starttls, tls or none");
             }
         }},
        {"smtp_username", [](Settings& s, auto& k, auto& v) { s.smtp.username = singleLine(k, v); }},
        {"smtp_password", [](Settings& s, auto& k, auto& v) { s.smtp.password = singleLine(k, v); }},
        {"smtp_timeout_seconds",
         [](Settings& s, auto& k, auto& v) {
             s.smtp.timeoutSeconds = static_cast<long>(integerValue(k, v, 1, 300));
         }},
        {"sign_in_delay_step_ms",
         [](Settings& s, auto& k, auto& v) { s.signInDelayStepMs = integerValue(k, v, 0, 10'000); }},
        {"sign_in_delay_max_ms",
         [](Settings& s, auto& k, auto& v) { s.signInDelayMaxMs = integerValue(k, v, 0, 30'000); }},
        {"max_new_accounts_per_hour",
         [](Settings& s, auto& k, auto& v) { s.maxNewAccountsPerHour = integerValue(k, v, 0, 1'000'000); }},
        {"unverified_account_days",
         [](Settings& s, auto& k, auto& v) { s.unverifiedAccountDays = integerValue(k, v, 0, 3650); }},
        {"activity_log_days",
         [](Settings& s, auto& k, auto& v) { s.activityLogDays = integerValue(k, v, 0, 36500); }},
        {"mail_retry_seconds",
         [](Settings& s, auto& k, auto& v) { s.mailRetrySeconds = integerValue(k, v, 1, 600); }},
        {"checklist_dir", [](Settings& s, auto&, auto& v) { s.checklistDir = v; }},
        {"checklist_base_path", [](Settings& s, auto& k, auto& v) { s.checklistBasePath = basePath(k, v); }},
        {"checklist_server_name", [](Settings& s, auto&, auto& v) { s.checklistServerName = v; }},
        {"release_version", [](Settings& s, auto&, auto& v) { s.release.version = v; }},
        {"release_build_number",
         [](Settings& s, auto& k, auto& v) { s.release.buildNumber = integerValue(k, v, 0, 1'000'000'000); }},
        {"release_download_url", [](Settings& s, auto&, auto& v) { s.release.downloadUrl = v; }},
        {"release_changelog", [](Settings& s, auto&, auto& v) { s.release.changelog = changelogEntries(v); }},
        {"release_is_critical",
         [](Settings& s, auto& k, auto& v) { s.release.isCritical = flagValue(k, v); }},
    };
    return table;
}

} // namespace

// Tries XDG_DATA_HOME, then HOME, skipping each one when it is unset or empty; with neither set, a
// folder in the current working directory is used.
std::filesystem::path defaultDataDir() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::filesystem::path(dataHome) / "avilune-server";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/avilune-server";
    }
    return std::filesystem::current_path() / "avilune-server-data";
}

Settings settingsFromValues(const SettingValues& values) {
    Settings settings;
    // These two defaults are set here rather than in the struct; a data_dir or checklist_dir value
    // below replaces them.
    settings.dataDir = defaultDataDir();
    settings.checklistDir = AVILUNE_SERVER_DEFAULT_CHECKLIST_DIR;
    // std::map iterates in sorted key order, so the appliers run alphabetically, and an unknown
    // key stops loading with an error instead of being ignored.
    for (const auto& [key, value] : values) {
        const auto applier = appliers().find(key);
        if (applier == appliers().end()) {
            throw std::runtime_error("Unknown setting " + key);
        }
        applier->second(settings, key, value);
    }
    // mail_transport and smtp_host are separate keys, so the pair is checked only after both have
    // been applied.
    if (settings.mailTransport == MailTransport::smtp && settings.smtp.host.empty()) {
        throw std::runtime_error("Setting smtp_host is required when mail_transport is smtp");
    }
    return settings;
}

// Without a file, only the defaults and the environment count; a named file that cannot be opened
// throws.
Settings loadSettings(const std::optional<std::filesystem::path>& configFile, char** environment) {
    SettingValues values;
    if (configFile) {
        values = readSettingsFile(*configFile);
    }
    // Environment values overwrite file values key by key; a file key with no matching variable
    // keeps its file value.
    for (auto& [key, value] : readSettingsEnvironment(environment)) {
        values[key] = value;
    }
    return settingsFromValues(values);
}

} // namespace avilune::server
