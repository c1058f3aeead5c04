// Security: the profile file's cipher, on top of our Rijndael-256 and OpenSSL's PBKDF2, random
// generator and Base64 block coder. Each call costs two allocations (the byte buffer and the result
// text); PBKDF2's 1000 HMAC-SHA1 rounds dominate the time.
#include "framework/security.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <exception>
#include <stdexcept>

#include "framework/build_settings.h"
#include "framework/rijndael.h"

namespace Kestrune {
namespace {

static_assert(Security::kIvBytes == Rijndael::kBlockBytes, "the IV is one cipher block");

// Stored layout: salt, IV, then the ciphertext (at least one block, since padding is never empty).
constexpr std::size_t kHeaderBytes = Security::kSaltBytes + Security::kIvBytes;
constexpr std::size_t kMinStoredBytes = kHeaderBytes + Rijndael::kBlockBytes;

// EVP_EncodeBlock takes and returns int: keep its output (4 chars per 3 bytes) within INT_MAX.
constexpr std::size_t kMaxBase64Input = std::size_t{INT_MAX} / 4 * 3;

constexpr bool IsBase64Symbol(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

const std::string& DecryptResult::Text() const {
    if (!ok_)
        throw std::logic_error("DecryptResult::Text() called on a failed result (check Ok() first): " +
                               error_);
    return text_;
}

std::string Security::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    if (!IsValidUtf8(plainText)) {
        throw std::invalid_argument("Security::Encrypt: the text is not well-formed UTF-8");
    }
    std::vector<std::uint8_t> stored(kHeaderBytes + Rijndael::PaddedSize(plainText.size()));
    const std::span<std::uint8_t> salt(stored.data(), kSaltBytes);
    const Rijndael::ConstBlock iv(stored.data() + kSaltBytes, kIvBytes);
    FillRandom(std::span(stored.data(), kHeaderBytes));  // salt and IV in one draw

    std::array<std::uint8_t, kKeyBytes> key;
    DeriveKey(passPhrase, salt, kKeyIterations, key);
    const Rijndael cipher(key);
    cipher.EncryptCbcPkcs7(iv, AsBytes(plainText), std::span(stored).subspan(kHeaderBytes));
    return ToBase64(stored);
}

std::string Security::Encrypt(std::string_view plainText) {
    return Encrypt(plainText, BuildSettings::ProfilePassPhrase());
}

DecryptResult Security::Decrypt(std::string_view text, std::string_view passPhrase) {
    try {
        std::optional<std::vector<std::uint8_t>> stored = FromBase64(text);
        if (!stored) return DecryptResult::Failure("not Base64 text");
        if (stored->size() < kMinStoredBytes) {
            return DecryptResult::Failure("too short: " + std::to_string(stored->size()) +
                                          " bytes, expected at least " + std::to_string(kMinStoredBytes) +
                                          " (salt, IV and one block)");
        }
        const std::span<const std::uint8_t> salt(stored->data(), kSaltBytes);
        const Rijndael::ConstBlock iv(stored->data() + kSaltBytes, kIvBytes);

        std::array<std::uint8_t, kKeyBytes> key;
        DeriveKey(passPhrase, salt, kKeyIterations, key);
        const Rijndael cipher(key);
        const std::span<std::uint8_t> body = std::span(*stored).subspan(kHeaderBytes);
        const std::size_t plainBytes = cipher.DecryptCbcPkcs7(iv, body);

        std::string plain(reinterpret_cast<const char*>(body.data()), plainBytes);
        if (!IsValidUtf8(plain))
            return DecryptResult::Failure("deciphered bytes are not UTF-8 (wrong pass phrase?)");
        return DecryptResult::Success(std::move(plain));
    } catch (const std::exception& e) {
        // CipherError (length, padding), or a failure of OpenSSL or of memory: all mean "unreadable".
        return DecryptResult::Failure(e.what());
    }
}

DecryptResult Security::Decrypt(std::string_view text) {
    return Decrypt(text, BuildSettings::ProfilePassPhrase());
}

void Security::DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                         std::span<std::uint8_t> key) {
    if (iterations < 1) throw std::invalid_argument("Security::DeriveKey: iterations must be at least 1");
    if (passPhrase.size() > INT_MAX || salt.size() > INT_MAX || key.size() > INT_MAX) {
        throw std::invalid_argument("Security::DeriveKey: pass phrase, salt or key longer than 2 GiB");
    }
    const int ok = PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                                          static_cast<int>(salt.size()), iterations,
                                          static_cast<int>(key.size()), key.data());
    if (ok != 1) throw std::runtime_error("Security::DeriveKey: PKCS5_PBKDF2_HMAC_SHA1 failed");
}

void Security::FillRandom(std::span<std::uint8_t> bytes) {
    if (bytes.size() > INT_MAX)
        throw std::invalid_argument("Security::FillRandom: more than 2 GiB requested");
    if (bytes.empty()) return;
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("Security::FillRandom: the strong random generator failed (RAND_bytes)");
    }
}

std::string Security::ToBase64(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBase64Input) throw std::length_error("Security::ToBase64: input too large");
    // EVP_EncodeBlock writes a terminating NUL after the text: std::string keeps room for it.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    if (bytes.empty()) return text;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    if (written < 0 || static_cast<std::size_t>(written) != text.size()) {
        throw std::runtime_error("Security::ToBase64: EVP_EncodeBlock failed");
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Security::FromBase64(std::string_view text) {
    // EVP_DecodeBlock alone would accept surrounding whitespace and '=' inside the text, and counts the
    // padding as decoded zero bytes: check the shape here and drop the padding bytes ourselves.
    if (text.size() % 4 != 0 || text.size() > INT_MAX) return std::nullopt;
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 2) return std::nullopt;
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Symbol(text[i])) return std::nullopt;
    }

    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    if (bytes.empty()) return bytes;
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size()) return std::nullopt;
    bytes.resize(bytes.size() - padding);
    return bytes;
}

bool Security::IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Sequence length, payload bits of the lead byte, and the smallest code point of that length
        // (anything below it is an overlong form).
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        } else {
            return false;  // a continuation byte without a lead, or 0xF8..0xFF
        }
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace Kestrune
