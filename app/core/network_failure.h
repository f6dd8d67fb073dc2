#pragma once

#include "core/app_error.h"

#include <QString>
#include <exception>

// Why a request brought no usable answer.
enum class NetworkFailure {
    noConnection,     // no connection, or it broke off
    timeOut,          // no complete answer within the time limit
    serverError,      // an answer, but not the document (a status other than 200)
    unreadableAnswer, // a document that could not be read
};

// The reason in a pilot's words, in capitals: "NO CONNECTION", "TIME-OUT",
// "SERVER ERROR", "UNREADABLE ANSWER".
QString pilotWordsOf(NetworkFailure failure);

// A request that brought no usable answer, and why. It is an AppError like
// every other failure: its message is what the log and a message bar show.
class NetworkError : public AppError {
public:
    NetworkError(NetworkFailure failure, const QString& message) : AppError(message), m_failure(failure) {}
    NetworkFailure failure() const { return m_failure; }

private:
    NetworkFailure m_failure;
};

// The failure an exception of a fetch stands for: a NetworkError's own, any
// other (a document that does not parse, a field of the wrong type) an
// unreadable answer.
NetworkFailure networkFailureOf(const std::exception& error);
