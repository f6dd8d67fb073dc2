#pragma once

#include "db/connection.h"

namespace avilune::server {

// Rolls back unless commit() was reached, so an exception leaves nothing half-written.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& connection) : connection_(connection) { connection_.beginWrite(); }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    ~WriteTransaction() {
        if (!finished_) {
            try {
                connection_.rollback();
            } catch (...) {
                // The connection is already broken; the pool discards it.
            }
        }
    }

    void commit() {
        connection_.commit();
        finished_ = true;
    }

private:
    Connection& connection_;
    bool finished_ = false;
};

} // namespace avilune::server
