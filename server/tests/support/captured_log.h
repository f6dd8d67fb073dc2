/*
 * Points std::cerr at a string buffer and turns server logging on for as long as a CapturedLog
 * lives. The destructor turns logging off and puts the previous buffer back. linesWith counts the
 * captured lines that contain a given text.
 */
#pragma once

#include "core/log.h"

#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

namespace avilune::server::testing {

// Collects what the server logs while it lives.
class CapturedLog {
public:
    CapturedLog() : previous_(std::cerr.rdbuf(text_.rdbuf())) { setLogEnabled(true); }
    ~CapturedLog() {
        setLogEnabled(false);
        // Restored here because std::cerr would otherwise keep writing into the destroyed text_
        // buffer.
        std::cerr.rdbuf(previous_);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::string text() const { return text_.str(); }
    // How many lines contain the text.
    int linesWith(const std::string& part) const {
        std::istringstream lines(text());
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

} // namespace avilune::server::testing
