/*
 * Gives tests an AuthService wired to a local test server through a recording HTTP client, with
 * in-memory credential and preference stores that tests can inspect.
 */
#pragma once

#include "core/credential_store.h"
#include "core/preferences_store.h"
#include "data/services/auth_service.h"
#include "fakes.h"
#include "recording_http_client.h"
#include "test_http_server.h"
#include "wait_for.h"

// An account service against the local test server, with stores of its own.
struct AuthFixture {
    TestHttpServer server;
    RecordingHttpClient http;
    SwitchableCredentialStore credentials;
    MemoryPreferencesStore preferences;
    // Declared last because its initializer uses every member above it, and C++ constructs members
    // in declaration order.
    AuthService service{http, credentials, preferences, server.baseUrl().toString()};

    // A stored session, loaded as a start-up would.
    void restoreSession(const QString& token = QStringLiteral("tok-1")) {
        runTask(credentials.write(AuthService::tokenKey, token));
        runTask(service.init());
    }

    std::optional<QString> storedToken() { return runTask(credentials.read(AuthService::tokenKey)); }
    std::optional<QString> cachedUserText() const { return preferences.getString(AuthService::userDataKey); }

    static QByteArray userJson(const QByteArray& fields = {}) {
        // The object is left open, so extra fields must start with a comma, as in ,"x":1; empty
        // fields give the complete user.
        QByteArray user = R"({"id":7,"username":"Maverick","email":"pilot@example.com","is_admin":false,)"
                          R"("email_verified":true,"created_at":"2026-01-02 10:11:12","last_login":null)";
        return user + fields + "}";
    }
    static QByteArray successWithUser(const QByteArray& userFields = {}) {
        return R"({"success":true,"user":)" + userJson(userFields) + "}";
    }
};
