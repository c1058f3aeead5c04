// Security: the cipher of the profile file. A text is stored as the standard Base64 (with padding) of
//
//     salt (32 random bytes) ‖ IV (32 random bytes) ‖ Rijndael-256-CBC-PKCS#7(UTF-8 bytes of the text)
//
// with a 32-byte key derived from the pass phrase and the salt by PBKDF2-HMAC-SHA1, 1000 iterations.
// Salt and IV are fresh for every call, so two saves of the same record never give the same file.
// Deciphering reports every failure (not Base64, too short, bad padding, wrong pass phrase, not UTF-8)
// as a value, so the profile can start fresh instead of crashing.
//
// The pass phrase is the build setting KESTRUNE_PROFILE_PASSPHRASE unless one is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrune {

// Outcome of Security::Decrypt: the plain text, or a one-line reason why it could not be recovered.
class DecryptResult {
public:
    static DecryptResult Success(std::string text) { return DecryptResult(true, std::move(text), {}); }
    static DecryptResult Failure(std::string reason) { return DecryptResult(false, {}, std::move(reason)); }

    bool Ok() const noexcept { return ok_; }
    explicit operator bool() const noexcept { return ok_; }

    // The deciphered text. Asking a failed result for it throws std::logic_error carrying the reason:
    // check Ok() first.
    const std::string& Text() const;

    // Why deciphering failed; empty on success.
    const std::string& Error() const noexcept { return error_; }

private:
    DecryptResult(bool ok, std::string text, std::string error)
        : ok_(ok), text_(std::move(text)), error_(std::move(error)) {}

    bool ok_;
    std::string text_;
    std::string error_;
};

class Security {
public:
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kIvBytes = 32;   // one Rijndael-256 block
    static constexpr std::size_t kKeyBytes = 32;  // 256-bit key
    static constexpr int kKeyIterations = 1000;   // PBKDF2 rounds of the profile file

    // Enciphers plainText, which must be well-formed UTF-8 (std::invalid_argument otherwise, so that
    // whatever Encrypt accepts, Decrypt gives back). Throws std::runtime_error only if the system's
    // strong random generator fails.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    static std::string Encrypt(std::string_view plainText);  // pass phrase: the build setting

    // Reverses Encrypt. Never throws for bad input; the result says why it failed.
    static DecryptResult Decrypt(std::string_view text, std::string_view passPhrase);
    static DecryptResult Decrypt(std::string_view text);  // pass phrase: the build setting

    // Building blocks, public for tools (the save inspector) and tests.

    // PBKDF2-HMAC-SHA1 (RFC 2898) of the pass phrase's bytes; fills all of key. Throws
    // std::invalid_argument for iterations < 1 or sizes beyond what OpenSSL takes (2 GiB).
    static void DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                          std::span<std::uint8_t> key);

    // Fills bytes from OpenSSL's cryptographically strong generator; throws std::runtime_error if it fails.
    static void FillRandom(std::span<std::uint8_t> bytes);

    // Standard Base64 alphabet (A-Z a-z 0-9 + /) with '=' padding, no line breaks.
    static std::string ToBase64(std::span<const std::uint8_t> bytes);

    // Strict inverse of ToBase64: no whitespace, length a multiple of 4, at most two '=' and only at the
    // end. Returns nothing for any other text.
    static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);

    // True when bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
    static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace Kestrune
