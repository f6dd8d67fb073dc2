#pragma once

#include "core/clock.h"
#include "db/database.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace avilune::server {

// How long rows that do not expire on their own are kept, in days; 0 keeps them.
struct Retention {
    std::int64_t unverifiedAccountDays = 7;
    std::int64_t activityLogDays = 365;
};

// Deletes expired sessions, codes and rate-limit windows now and then, accounts never
// verified and activity entries past their retention, and the decoy mails. Every row
// carries its own expiry or age and is also checked on use, so running this on
// several instances at once, or not at all for a while, is harmless.
class ExpiredRowsSweeper {
public:
    ExpiredRowsSweeper(Database& database, std::shared_ptr<const Clock> clock, Retention retention = {});
    ~ExpiredRowsSweeper();
    ExpiredRowsSweeper(const ExpiredRowsSweeper&) = delete;
    ExpiredRowsSweeper& operator=(const ExpiredRowsSweeper&) = delete;

    void sweepOnce();

private:
    void loop();

    Database& database_;
    std::shared_ptr<const Clock> clock_;
    Retention retention_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace avilune::server
