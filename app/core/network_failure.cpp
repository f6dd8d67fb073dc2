/*
 * Names a NetworkFailure in a pilot's words and tells which failure a fetch's exception stands
 * for.
 */
#include "core/network_failure.h"

QString pilotWordsOf(NetworkFailure failure) {
    switch (failure) {
    case NetworkFailure::noConnection:
        return QStringLiteral("NO CONNECTION");
    case NetworkFailure::timeOut:
        return QStringLiteral("TIME-OUT");
    case NetworkFailure::serverError:
        return QStringLiteral("SERVER ERROR");
    case NetworkFailure::unreadableAnswer:
        // Breaks to the final return, which also covers out-of-range values.
        break;
    }
    return QStringLiteral("UNREADABLE ANSWER");
}

NetworkFailure networkFailureOf(const std::exception& error) {
    // Only a NetworkError carries its own failure.
    if (const auto* network = dynamic_cast<const NetworkError*>(&error))
        return network->failure();
    return NetworkFailure::unreadableAnswer;
}
