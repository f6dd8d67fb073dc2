/*
 * Feeds raw bytes to the JSON request reader and to the settings file reader, and reports the
 * first way a refusal breaks its rule. JSON reads go through refusedWithBadRequest, which accepts
 * either success or a 400 ApiError with a message. The settings reader accepts either success or a
 * std::runtime_error with a message.
 */
#include "server_reader_entries.h"

#include "accounts/input_rules.h"
#include "config/settings_loader.h"
#include "config/settings_source.h"
#include "core/api_error.h"
#include "http/json_request.h"

#include <exception>
#include <functional>
#include <sstream>

namespace avilune::server::fuzzing {

namespace {

// ApiError is caught before std::exception, so its status and message are judged. Any other
// standard exception counts as a problem in itself.
std::optional<std::string> refusedWithBadRequest(const std::function<void()>& read) {
    try {
        read();
    } catch (const ApiError& error) {
        if (error.status() != 400)
            return "refused with " + std::to_string(error.status()) + " rather than 400: " + error.what();
        if (std::string_view(error.what()).empty())
            return "refused without a message";
    } catch (const std::exception& error) {
        return std::string("threw something other than ApiError: ") + error.what();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> readJsonRequest(std::string_view bytes) {
    const std::string body(bytes);
    std::optional<std::string> problem;
    // Each route reads its own fields, so each read is refused or not on its own.
    auto eachRead = [&](const std::function<void(const JsonRequest&)>& read) {
        if (!problem)
            problem = refusedWithBadRequest([&] { read(JsonRequest::parse(body)); });
    };
    eachRead([](const JsonRequest& request) { checkedEmail(request.text("email")); });
    eachRead([](const JsonRequest& request) { checkedUsername(request.text("username")); });
    eachRead([](const JsonRequest& request) { checkNewPassword(request.text("password")); });
    eachRead([](const JsonRequest& request) { checkNewPassword(request.text("new_password")); });
    eachRead([](const JsonRequest& request) { checkedCode(request.text("code")); });
    eachRead([](const JsonRequest& request) { request.integer("user_id"); });
    return problem;
}

std::optional<std::string> readSettingsFileText(std::string_view bytes) {
    try {
        std::istringstream in{std::string(bytes)};
        const Settings settings = settingsFromValues(readSettingsText(in, "fuzz.conf"));
        (void)settings;
    } catch (const std::runtime_error& error) {
        if (std::string_view(error.what()).empty())
            return "refused without a message";
    } catch (const std::exception& error) {
        return std::string("threw something other than std::runtime_error: ") + error.what();
    }
    return std::nullopt;
}

} // namespace avilune::server::fuzzing
