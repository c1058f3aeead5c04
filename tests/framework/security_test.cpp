// Security: PBKDF2-HMAC-SHA1 against RFC 6070, Base64 against RFC 4648 and malformed text, the stored
// layout of an enciphered text, and the failures Decrypt must report instead of crashing.
#include "framework/security.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/build_settings.h"
#include "framework/rijndael.h"

namespace Kestrune {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kPassPhrase = "Kp7sQ2xZ";

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes AsBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The RFC 6070 vectors of the shared file, the slow ones (millions of iterations) or the others.
void CheckPbkdf2Vectors(bool slow) {
    std::ifstream file(KESTRUNE_SHARED_VECTORS "/rijndael256_pbkdf2.json");
    int checked = 0;
    for (const auto& v : nlohmann::json::parse(file)) {
        if (v.at("kind") != "pbkdf2-hmac-sha1") continue;
        const int iterations = v.at("iterations");
        if ((iterations > 100000) != slow) continue;
        SCOPED_TRACE(v.at("name").get<std::string>());
        const Bytes password = FromHex(v.at("password_hex"));
        Bytes key(v.at("dklen").get<std::size_t>());
        Security::DeriveKey(std::string(password.begin(), password.end()), FromHex(v.at("salt_hex")),
                            iterations, key);
        EXPECT_EQ(key, FromHex(v.at("dk_hex")));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(SecurityTest, Pbkdf2HmacSha1KnownAnswers) {
    CheckPbkdf2Vectors(false);
}

// 16,777,216 iterations: several seconds. Run with --gtest_also_run_disabled_tests.
TEST(SecurityTest, DISABLED_Pbkdf2HmacSha1SlowKnownAnswers) {
    CheckPbkdf2Vectors(true);
}

TEST(SecurityTest, Base64KnownAnswers) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Security::ToBase64(AsBytes(c.bytes)), c.text);
        EXPECT_EQ(Security::FromBase64(c.text), AsBytes(c.bytes));
    }
}

TEST(SecurityTest, Base64RejectsMalformedText) {
    const char* const cases[] = {
        "Zg=",       // length not a multiple of 4
        "Zg",        // padding missing
        "Z===",      // three padding characters
        "====",      // padding only
        "Zg==Zm9v",  // padding inside the text
        "Zm=v",      // padding before a symbol
        "Zm9v\n",    // line break
        " Zm9v",     // leading space
        "Zm9-",      // URL-safe alphabet
        "Zm9_",
        "Zm9\xc3",  // not ASCII
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Security::FromBase64(text).has_value());
    }
}

TEST(SecurityTest, EncryptDecryptRoundTrip) {
    std::string record = "{\"level\":12,\"coins\":4500,\"skins\":[\"Boy\"";
    while (record.size() < 2000)
        record += ",\"Skin" + std::to_string(record.size()) + "\"";
    record += "]}";
    const std::string cases[] = {
        "",
        "a",
        std::string(31, 'x'),
        std::string(32, 'x'),
        std::string(33, 'x'),
        "K\xc3\xb6nigin \xe2\x80\x94 \xf0\x9f\x8f\xb0",  // two-, three- and four-byte UTF-8
        record,
    };
    for (const std::string& plain : cases) {
        SCOPED_TRACE(plain.substr(0, 40));
        const DecryptResult result = Security::Decrypt(Security::Encrypt(plain, kPassPhrase), kPassPhrase);
        ASSERT_TRUE(result.Ok()) << result.Error();
        EXPECT_EQ(result.Text(), plain);
    }
}

TEST(SecurityTest, OverloadsWithoutPassPhraseUseTheBuildSetting) {
    const std::string stored = Security::Encrypt("{\"level\":3}");
    EXPECT_EQ(Security::Decrypt(stored, BuildSettings::ProfilePassPhrase()).Text(), "{\"level\":3}");
    EXPECT_EQ(Security::Decrypt(Security::Encrypt("{}", BuildSettings::ProfilePassPhrase())).Text(), "{}");
}

// The file format other tools read: salt, then IV, then the PKCS#7 ciphertext under the PBKDF2 key.
TEST(SecurityTest, StoredTextIsSaltIvAndCiphertext) {
    const std::string plain = "{\"coins\":250,\"skins\":[\"Boy\"]}";  // 29 bytes: one block once padded
    const std::optional<Bytes> stored = Security::FromBase64(Security::Encrypt(plain, kPassPhrase));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 32u + 32u + 32u);

    Bytes key(32);
    Security::DeriveKey(kPassPhrase, Bytes(stored->begin(), stored->begin() + 32), 1000, key);
    Bytes body(stored->begin() + 64, stored->end());
    body.resize(Rijndael(key).DecryptCbcPkcs7(Rijndael::ConstBlock(stored->data() + 32, 32), body));
    EXPECT_EQ(body, AsBytes(plain));
}

TEST(SecurityTest, EachEncryptDrawsFreshSaltAndIv) {
    const std::string plain = "{\"level\":7}";
    const std::string first = Security::Encrypt(plain, kPassPhrase);
    const std::string second = Security::Encrypt(plain, kPassPhrase);
    const Bytes a = *Security::FromBase64(first);
    const Bytes b = *Security::FromBase64(second);
    EXPECT_NE(Bytes(a.begin(), a.begin() + 32), Bytes(b.begin(), b.begin() + 32));            // salt
    EXPECT_NE(Bytes(a.begin() + 32, a.begin() + 64), Bytes(b.begin() + 32, b.begin() + 64));  // IV
    EXPECT_EQ(Security::Decrypt(first, kPassPhrase).Text(), plain);
    EXPECT_EQ(Security::Decrypt(second, kPassPhrase).Text(), plain);
}

TEST(SecurityTest, DecryptReportsFailures) {
    const std::string plain = "{\"level\":5,\"coins\":100,\"skins\":[\"Boy\",\"Ninja\"],\"currentSkin\":1}";
    const Bytes good = *Security::FromBase64(Security::Encrypt(plain, kPassPhrase));
    auto edited = [&good](auto&& edit) {
        Bytes bytes = good;
        edit(bytes);
        return Security::ToBase64(bytes);
    };
    // Well-formed cipher output (zero salt and IV) whose plain bytes are not UTF-8.
    Bytes notUtf8(96, 0);
    Bytes key(32);
    Security::DeriveKey(kPassPhrase, Bytes(32, 0), 1000, key);
    Rijndael(key).EncryptCbcPkcs7(Rijndael::ConstBlock(notUtf8.data() + 32, 32), AsBytes("\xff\xfe"),
                                  std::span(notUtf8).subspan(64));

    struct Case {
        const char* name;
        std::string text;
        std::string passPhrase;
    };
    const Case cases[] = {
        {"empty text", "", kPassPhrase},
        {"not Base64", "this is not a profile!", kPassPhrase},
        {"Base64 of salt and IV only", edited([](Bytes& b) { b.resize(64); }), kPassPhrase},
        {"cut inside a block", edited([](Bytes& b) { b.resize(b.size() - 16); }), kPassPhrase},
        // Flipping a bit of the last block's chaining value flips the same bit of the pad byte.
        {"damaged padding", edited([](Bytes& b) { b[b.size() - 33] ^= 0x01; }), kPassPhrase},
        {"not UTF-8", Security::ToBase64(notUtf8), kPassPhrase},
        // Passes only if random bytes happened to end in valid padding and be UTF-8: far below 1e-12.
        {"wrong pass phrase", Security::ToBase64(good), "Kp7sQ2xz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptResult result = Security::Decrypt(c.text, c.passPhrase);
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.Error().empty());
        EXPECT_THROW(result.Text(), std::logic_error);
    }
}

TEST(SecurityTest, EncryptRejectsMalformedUtf8) {
    const char* const cases[] = {
        "\xff",              // never valid
        "abc\x80",           // continuation byte without a lead
        "\xc0\xaf",          // overlong '/'
        "\xe2\x82",          // cut short
        "\xed\xa0\x80",      // UTF-16 surrogate
        "\xf4\x90\x80\x80",  // above U+10FFFF
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Security::Encrypt(text, kPassPhrase), std::invalid_argument);
    }
}

}  // namespace
}  // namespace Kestrune
