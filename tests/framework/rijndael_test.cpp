// Rijndael-256 against the shared vector file (published known answers, iterated ECB, CBC with and
// without padding, CBC with PKCS#7 computed by independent implementations), and the errors of its
// padded mode. Only known answers tell a 256-bit block from AES's 128-bit block.
#include "framework/rijndael.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Kestrune {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks a Rijndael cipher with 32-byte blocks against vectors from a shared JSON file, then
// checks how it rejects bad input. Hex fields are turned into bytes, VectorsOfKind picks the
// entries for a test, and each vector is enciphered, compared and deciphered again. The block and
// plain CBC calls change the buffer in place, so the way back starts from what the way there
// produced. Bad ciphertext or padding raises CipherError, while wrong sizes from the caller raise
// std::invalid_argument.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    // Takes two digits at a time and drops an odd one at the end: "abc" gives the single byte
    // 0xab. An empty string gives no bytes.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<nlohmann::json> VectorsOfKind(const std::string& kind) {
    // The macro has to expand to a string literal, which the compiler joins with the file name
    // that follows.
    std::ifstream file(KESTRUNE_SHARED_VECTORS "/rijndael256_pbkdf2.json");
    std::vector<nlohmann::json> found;
    // Parsing throws when the file cannot be opened, because the stream is then empty, so a
    // missing file fails the tests instead of leaving them without vectors.
    for (const auto& entry : nlohmann::json::parse(file)) {
        if (entry.at("kind") == kind) found.push_back(entry);
    }
    return found;
}

// The bytes must hold at least one full block, because the length passed on is fixed and not taken
// from the vector.
Rijndael::ConstBlock FirstBlock(const Bytes& bytes) {
    return Rijndael::ConstBlock(bytes.data(), Rijndael::kBlockBytes);
}

TEST(RijndaelTest, PublishedKnownAnswers) {
    const auto vectors = VectorsOfKind("public-kat");
    // With no entries the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.at("name").get<std::string>());
        const Rijndael cipher(FromHex(v.at("key_hex")));
        const Bytes expected = FromHex(v.at("ciphertext_hex"));
        // CBC vectors that were padded by their authors (zero padding) carry the padded input.
        const Bytes plain =
            FromHex(v.value("padded_plaintext_hex", v.at("plaintext_hex").get<std::string>()));
        const int iterations = v.value("iterations", 1);
        Bytes data = plain;
        // An empty IV marks a vector for the bare block cipher, which must be exactly one block
        // long; the others go through CBC.
        if (v.at("iv_hex").get<std::string>().empty()) {
            ASSERT_EQ(data.size(), Rijndael::kBlockBytes);
            const Rijndael::MutableBlock block(data.data(), Rijndael::kBlockBytes);
            // Input and output are the same block, so each round enciphers the result of the one
            // before.
            for (int i = 0; i < iterations; ++i)
                cipher.EncryptBlock(block, block);
            EXPECT_EQ(data, expected);
            // As many decryptions as encryptions were made must lead back to the plain bytes
            // compared at the end.
            for (int i = 0; i < iterations; ++i)
                cipher.DecryptBlock(block, block);
        } else {
            ASSERT_EQ(iterations, 1) << "iterated CBC vectors are not supported by this test";
            const Bytes iv = FromHex(v.at("iv_hex"));
            cipher.EncryptCbc(FirstBlock(iv), data);
            EXPECT_EQ(data, expected);
            cipher.DecryptCbc(FirstBlock(iv), data);
        }
        EXPECT_EQ(data, plain);
    }
}

TEST(RijndaelTest, CbcWithPkcs7Padding) {
    const auto vectors = VectorsOfKind("generated");
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.at("name").get<std::string>());
        const Rijndael cipher(FromHex(v.at("key_hex")));
        const Bytes iv = FromHex(v.at("iv_hex"));
        const Bytes plain = FromHex(v.at("plaintext_hex"));
        const Bytes expected = FromHex(v.at("ciphertext_hex"));

        // The output needs its full padded size beforehand. Padding is added even to whole blocks,
        // so 32 plain bytes take 64.
        Bytes enciphered(Rijndael::PaddedSize(plain.size()));
        cipher.EncryptCbcPkcs7(FirstBlock(iv), plain, enciphered);
        EXPECT_EQ(enciphered, expected);

        Bytes padded = expected;  // the padding bytes themselves, seen through the unpadded mode
        cipher.DecryptCbc(FirstBlock(iv), padded);
        EXPECT_EQ(padded, FromHex(v.at("padded_plaintext_hex")));

        Bytes deciphered = expected;
        // Deciphers in place and returns the length without padding, to which the buffer is then
        // cut; 64 bytes that hold 32 plain ones shrink to 32.
        deciphered.resize(cipher.DecryptCbcPkcs7(FirstBlock(iv), deciphered));
        EXPECT_EQ(deciphered, plain);
    }
}

TEST(RijndaelTest, PaddedDecryptRejectsBadLengthAndPadding) {
    const Bytes key(32, 0x5a);
    const Bytes iv(32, 0xa5);
    const Rijndael cipher(key);

    // None of these is a positive multiple of 32. Zero is refused too, since even an empty message
    // has one block of padding.
    for (const std::size_t size : {0, 1, 31, 33, 63}) {
        SCOPED_TRACE("ciphertext of " + std::to_string(size) + " bytes");
        Bytes data(size, 0x11);
        EXPECT_THROW(cipher.DecryptCbcPkcs7(FirstBlock(iv), data), CipherError);
    }

    // Plain blocks whose tail is not PKCS#7 padding, enciphered without padding.
    struct Case {
        const char* name;
        Bytes tail;
    };
    // The last byte, 0x20, announces 32 bytes of padding, but the first of them is 0x1f. Only a
    // check of the whole pad, not just its end, notices this.
    Bytes almostFullPad(32, 0x20);
    almostFullPad[0] = 0x1f;
    // The last byte gives the pad length, from 1 to 32. Here 0x00 is too small, 0x21 means 33, and
    // the tail 0x01 0x02 announces two bytes of value 2 while the first is 1.
    const Case cases[] = {
        {"pad byte 0", {0x00}},
        {"pad byte above the block size", {0x21}},
        {"pad bytes disagree", {0x01, 0x02}},
        {"full pad block with one wrong byte", almostFullPad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data(64, 0x41);
        std::copy(c.tail.begin(), c.tail.end(), data.end() - static_cast<std::ptrdiff_t>(c.tail.size()));
        // The unpadded mode enciphers the tail as it stands, so the padded decryption gets back
        // exactly these bytes and has to reject them.
        cipher.EncryptCbc(FirstBlock(iv), data);
        EXPECT_THROW(cipher.DecryptCbcPkcs7(FirstBlock(iv), data), CipherError);
    }
}

TEST(RijndaelTest, RejectsMisuse) {
    // The list has the sizes just beside 16 and 32, along with others shorter, between and longer.
    for (const std::size_t size : {0, 8, 15, 20, 31, 33, 64}) {
        SCOPED_TRACE("key of " + std::to_string(size) + " bytes");
        EXPECT_THROW(Rijndael{Bytes(size)}, std::invalid_argument);
    }
    const Rijndael cipher(Bytes(16));
    const Bytes iv(32);
    // 40 bytes are one block and a quarter, and CBC without padding takes whole blocks only.
    Bytes partial(40);
    EXPECT_THROW(cipher.EncryptCbc(FirstBlock(iv), partial), std::invalid_argument);
    EXPECT_THROW(cipher.DecryptCbc(FirstBlock(iv), partial), std::invalid_argument);
    Bytes wrongOut(32);  // 32 plain bytes need 64 bytes once padded
    EXPECT_THROW(cipher.EncryptCbcPkcs7(FirstBlock(iv), Bytes(32), wrongOut), std::invalid_argument);
}

}  // namespace
}  // namespace Kestrune
