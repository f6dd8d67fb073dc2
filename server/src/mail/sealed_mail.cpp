/*
 * Seals queued mails so the outbox table holds them only in encrypted form. sealMail encodes to,
 * subject and body as JSON, encrypts it with a libsodium secretbox under a key derived from the
 * server key, and hex-encodes the nonce, tag and ciphertext. openMail reverses these steps and
 * returns nothing for any text it cannot decode, authenticate or parse.
 */
#include "mail/sealed_mail.h"

#include "security/sodium_init.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace avilune::server {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Throws unless the server key is exactly 32 bytes. It then derives subkey 1 under the eight-byte
// context "mailqueu", so the server key itself is not used as the encryption key.
Key mailKey(const std::string& serverKey) {
    static_assert(crypto_kdf_KEYBYTES == 32);
    if (serverKey.size() != crypto_kdf_KEYBYTES) {
        throw std::invalid_argument("the server key must be 32 bytes");
    }
    Key key{};
    crypto_kdf_derive_from_key(key.data(), key.size(), 1, "mailqueu",
                               reinterpret_cast<const unsigned char*>(serverKey.data()));
    return key;
}

} // namespace

std::string sealMail(const MailMessage& message, const std::string& serverKey) {
    ensureSodium();
    const auto plain =
        nlohmann::json{{"to", message.to}, {"subject", message.subject}, {"body", message.body}}.dump();
    // Layout: the 24-byte nonce first, then the 16-byte MAC and the ciphertext as
    // crypto_secretbox_easy writes them. A 50-byte JSON text thus seals to 90 bytes, or 180 hex
    // digits.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    // Each mail gets a fresh random nonce, so sealing the same message twice gives different
    // texts.
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    const auto key = mailKey(serverKey);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), sealed.data(),
                          key.data());
    // sodium_bin2hex also writes a terminating NUL, which needs the extra byte; pop_back then
    // removes it.
    std::string text(sealed.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), sealed.data(), sealed.size());
    text.pop_back();
    return text;
}

std::optional<MailMessage> openMail(const std::string& sealed, const std::string& serverKey) {
    ensureSodium();
    std::vector<unsigned char> bytes(sealed.size() / 2);
    std::size_t length = 0;
    // Refuses text that fails to decode or that decodes to fewer bytes than a nonce and a MAC
    // need; length holds the number of bytes decoded.
    if (sodium_hex2bin(bytes.data(), bytes.size(), sealed.data(), sealed.size(), nullptr, &length, nullptr) !=
            0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const auto key = mailKey(serverKey);
    // Authentication fails for a wrong key or any altered byte, and the caller then gets no
    // message, just as for a text that is not hex.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   bytes.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, bytes.data(), key.data()) != 0) {
        return std::nullopt;
    }
    // Parses without throwing: invalid JSON gives a discarded value, which the is_object test then
    // rejects.
    const auto fields = nlohmann::json::parse(plain, nullptr, false);
    // value() with a null default makes a missing field fail its is_string test instead of
    // throwing.
    if (!fields.is_object() || !fields.value("to", nlohmann::json()).is_string() ||
        !fields.value("subject", nlohmann::json()).is_string() ||
        !fields.value("body", nlohmann::json()).is_string()) {
        return std::nullopt;
    }
    return MailMessage{fields["to"].get<std::string>(), fields["subject"].get<std::string>(),
                       fields["body"].get<std::string>()};
}

} // namespace avilune::server
