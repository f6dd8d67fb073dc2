#pragma once

#include "db/connection.h"
#include "store/codes_table.h"
#include "store/user_record.h"

#include <string>

namespace avilune::server {

// Creates a fresh code for the account and purpose, replacing any earlier one, and
// returns it for the mail; the database keeps its digest. The new code gets fresh tries.
std::string issueCode(Connection& connection, const std::string& serverKey, const UserRecord& user,
                      CodePurpose purpose, std::int64_t now);
// What a code request does where no code is sent (no account, or a banned one): the
// address's tries start afresh as they would with a new code.
void pretendCode(Connection& connection, CodePurpose purpose, const std::string& email, std::int64_t now);
// The writes of issueCode() where no code is sent: a code digest is made and kept in
// place of the code row (which needs an account), so the answer takes as long as one
// for an account. Returns the code for the decoy mail.
std::string issueDecoyCode(Connection& connection, const std::string& serverKey, CodePurpose purpose,
                           const std::string& email, std::int64_t now);
// Forgets the client's wrong codes for the address once it entered the right one.
void clearClientCodeTries(Connection& connection, CodePurpose purpose, const std::string& email,
                          const std::string& client);

// Counts one code try against the client's guesses, before anything about the address
// is looked at: ApiError 429 once they are used up.
void reserveCodeGuess(Connection& connection, std::int64_t now, const std::string& client);
// Gives the guess back once the right code has done its work.
void giveBackCodeGuess(Connection& connection, const std::string& client);

// Checks an entered code; the client's guess must be reserved already. Besides the
// code's own five tries, each client has ten per address and hour whatever code is
// live, so a guesser gains little by asking for new codes. Returns the
// digest to consume when the code is the account's live one. Every other case — a
// wrong code, a code that was never sent, was used or has expired, an address without
// an account (user null) — throws the same ApiError 400 "Wrong or expired ... code
// (n tries left)", counted against the live code or else against the address, and 429
// "Too many wrong codes" once five tries are used: the answer cannot tell the cases
// apart.
std::string checkCode(Connection& connection, const std::string& serverKey, const UserRecord* user,
                      CodePurpose purpose, const std::string& email, const std::string& code,
                      const std::string& client, std::int64_t now);

// The refusal for a code that stopped being live while it was checked.
[[noreturn]] void refuseWithoutLiveCode(Connection& connection, CodePurpose purpose, const std::string& email,
                                        std::int64_t now);

} // namespace avilune::server
