#pragma once

#include <cstdint>

namespace avilune::server {

// Fixed rules of the account service. The code lifetime is what the app tells the
// user ("Code expires in 15 minutes"), so it is not a setting.
namespace policy {
constexpr std::int64_t codeLifetimeSeconds = 15 * 60;
constexpr std::int64_t maxCodeTries = 5;
// Each client also has codeTriesPerClient tries per address in this window, whatever
// code is live, so asking for new codes does not give a guesser ever more tries.
constexpr std::int64_t codeTriesPerClient = 10;
constexpr std::int64_t codeTriesWindowSeconds = 60 * 60;
// Sign-in attempts per account and client address in a window; a successful sign-in
// from that client clears its count.
constexpr std::int64_t signInAttempts = 5;
constexpr std::int64_t signInWindowSeconds = 15 * 60;
// Once an account has collected this many failed sign-ins (from all clients) in the
// window, every client gets only signInAttemptsUnderAttack attempts at it, so spread
// guessing slows down while the owner, from any client not yet refused, still gets in.
constexpr std::int64_t accountFailuresBeforeSlowdown = 20;
constexpr std::int64_t signInAttemptsUnderAttack = 1;
// Wrong passwords and code tries per client address in the window, whatever the account.
constexpr std::int64_t guessesPerClient = 30;
constexpr std::int64_t guessWindowSeconds = 15 * 60;
// Code mails (registration, resend, reset) per address and window; of these, one client
// may ask for codeMailsPerClient, so a stranger alone cannot use them all up.
constexpr std::int64_t codeMails = 10;
constexpr std::int64_t codeMailsPerClient = 3;
// Beyond codeMails, a client that has not yet asked for the address in the window still
// gets its one mail, up to this many per address: strangers who used up an address's
// mails do not lock its owner out of a reset, while a flood from many networks stays
// bounded.
constexpr std::int64_t codeMailsCeiling = 30;
// Code mail requests per client address and window, whatever the address.
constexpr std::int64_t codeRequestsPerClient = 20;
constexpr std::int64_t codeMailWindowSeconds = 60 * 60;
// Accounts one client address may create per window; each registration also counts as
// a code mail above.
constexpr std::int64_t accountsPerClient = 5;
constexpr std::int64_t accountWindowSeconds = 60 * 60;
constexpr std::int64_t recentActivityEntries = 10;
constexpr std::int64_t maxLogPage = 200;
} // namespace policy

} // namespace avilune::server
