/*
 * Delivers one message per send call to an SMTP relay through libcurl. Each call builds its own
 * easy handle and formats the whole mail into an Upload that libcurl pulls through readUpload. The
 * deleters release the handle and the recipient list on every path, including the MailError thrown
 * when the transfer fails.
 */
#include "mail/smtp_mailer.h"

#include "core/log.h"
#include "mail/mail_format.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace avilune::server {

namespace {

// The formatted mail and how many of its bytes libcurl has taken so far; sent never exceeds
// text.size().
struct Upload {
    std::string text;
    std::size_t sent = 0;
};

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* userData) {
    auto* upload = static_cast<Upload*>(userData);
    // Copies no more than libcurl's buffer holds and what remains. A chunk of 0 ends the upload: a
    // 5000-byte mail with a 4096-byte buffer returns 4096, then 904, then 0.
    const auto chunk = std::min(size * count, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, chunk);
    upload->sent += chunk;
    return chunk;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

SmtpMailer::SmtpMailer(SmtpSettings settings, std::string from, std::shared_ptr<const Clock> clock)
    : settings_(std::move(settings)), from_(std::move(from)), clock_(std::move(clock)) {
    // curl_global_init is not thread-safe, so it runs once per process however many mailers are
    // built.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void SmtpMailer::send(const MailMessage& message) {
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        throw MailError("libcurl could not start a transfer");
    }
    // Implicit TLS uses smtps; STARTTLS and plain both start as smtp and differ only by
    // CURLOPT_USE_SSL below.
    const auto scheme = settings_.security == SmtpSecurity::tls ? "smtps://" : "smtp://";
    const auto url = scheme + settings_.host + ":" + std::to_string(settings_.port);
    const auto sender = "<" + bareAddress(from_) + ">";
    std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + message.to + ">").c_str()));
    Upload upload{formatMail(message, from_, clock_->now())};

    auto* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (settings_.security == SmtpSecurity::starttls) {
        // CURLUSESSL_ALL fails the transfer rather than going on unencrypted when the relay offers
        // no STARTTLS.
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    if (!settings_.username.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, settings_.username.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    // A relay that accepts and then says nothing fails the attempt once the time is up.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, settings_.timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, settings_.timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which matters when several threads send
    // at once.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);

    const auto result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        throw MailError("SMTP delivery to " + message.to + " failed: " + curl_easy_strerror(result));
    }
    logLine("Mail to " + message.to + " (\"" + message.subject + "\") handed to " + settings_.host);
}

} // namespace avilune::server
