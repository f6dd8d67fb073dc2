/*
 * Builds the text of an outgoing mail. formatMail writes From, To, Subject, Date, a Message-ID and
 * MIME headers for 8-bit UTF-8 plain text, then a blank line and the body with CRLF line ends. The
 * Message-ID takes its domain from the sender through bareAddress and domainOf, and its local part
 * from the first 32 characters of a fresh session token.
 */
#include "mail/mail_format.h"

#include "security/secrets.h"

#include <array>
#include <ctime>

namespace avilune::server {

namespace {

// Formats the time in UTC with English day and month names, as a mail Date header needs. at()
// throws rather than reading outside the name tables.
std::string rfc5322Date(std::int64_t epochSeconds) {
    const auto seconds = static_cast<std::time_t>(epochSeconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<char, 64> text{};
    const auto length = std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d +0000",
                                      days.at(static_cast<std::size_t>(parts.tm_wday)), parts.tm_mday,
                                      months.at(static_cast<std::size_t>(parts.tm_mon)), parts.tm_year + 1900,
                                      parts.tm_hour, parts.tm_min, parts.tm_sec);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

// Drops every '\r' and turns each '\n' into "\r\n", so "a\r\nb" and "a\nb" both give "a\r\nb".
std::string withCrlf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\r\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Takes the text after the last '@'; a sender with no '@' gives "localhost".
std::string domainOf(const std::string& address) {
    const auto at = address.rfind('@');
    return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

} // namespace

std::string bareAddress(const std::string& sender) {
    const auto open = sender.rfind('<');
    const auto close = sender.rfind('>');
    // "Ann <a@b>" gives "a@b". Text with no '>' after its last '<' is returned whole.
    if (open != std::string::npos && close != std::string::npos && close > open) {
        return sender.substr(open + 1, close - open - 1);
    }
    return sender;
}

std::string formatMail(const MailMessage& message, const std::string& from, std::int64_t sentAt) {
    std::string text;
    text += "From: " + from + "\r\n";
    text += "To: " + message.to + "\r\n";
    text += "Subject: " + message.subject + "\r\n";
    text += "Date: " + rfc5322Date(sentAt) + "\r\n";
    text += "Message-ID: <" + newSessionToken().substr(0, 32) + "@" + domainOf(bareAddress(from)) + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=utf-8\r\n";
    text += "Content-Transfer-Encoding: 8bit\r\n";
    text += "\r\n";
    text += withCrlf(message.body);
    return text;
}

} // namespace avilune::server
