#pragma once

#include <cstdint>

namespace avilune::server {

// Fixed rules of the account service. The code lifetime is what the app tells the
// user ("Code expires in 15 minutes"), so it is not a setting.
namespace policy {
constexpr std::int64_t codeLifetimeSeconds = 15 * 60;
constexpr std::int64_t maxCodeTries = 5;
// Sign-in attempts per address and window; a successful sign-in clears the count.
constexpr std::int64_t signInAttempts = 5;
constexpr std::int64_t signInWindowSeconds = 15 * 60;
// Code mails (registration, resend, reset) per address and window.
constexpr std::int64_t codeMails = 5;
constexpr std::int64_t codeMailWindowSeconds = 60 * 60;
constexpr std::int64_t recentActivityEntries = 10;
constexpr std::int64_t maxLogPage = 200;
} // namespace policy

} // namespace avilune::server
