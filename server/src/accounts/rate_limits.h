#pragma once

#include "db/connection.h"

#include <string>

namespace avilune::server {

// Counts one attempt in the bucket and throws ApiError 429 with the message once the
// window holds more than limit attempts.
void countAttempt(Connection& connection, const std::string& bucket, std::int64_t limit,
                  std::int64_t windowSeconds, std::int64_t now, const std::string& message);
// Throws ApiError 429 with the message when the window already holds limit attempts;
// counts nothing.
void requireBelow(Connection& connection, const std::string& bucket, std::int64_t limit,
                  std::int64_t windowSeconds, std::int64_t now, const std::string& message);

// Sign-in attempts at one account from one client.
std::string signInBucket(const std::string& email, const std::string& client);
// Failed sign-ins at one account from every client.
std::string signInFailuresBucket(const std::string& email);
// Wrong passwords and code tries from one client at any account.
std::string guessBucket(const std::string& client);
// Code mails to one address, in total and as asked by one client.
std::string codeMailBucket(const std::string& email);
std::string codeMailBucket(const std::string& email, const std::string& client);
// Code mails one client asked for, to any address.
std::string codeRequestBucket(const std::string& client);
// Accounts one client created.
std::string accountsBucket(const std::string& client);
// New accounts from all clients together.
std::string allAccountsBucket();

extern const std::string tooManyGuessesMessage;

} // namespace avilune::server
