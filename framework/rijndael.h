// Rijndael block cipher with a 256-bit block (Nb = 8 words) and 128-, 192- or 256-bit keys, with CBC
// mode on top. This is the cipher of the profile file. AES is the 128-bit-block member of the same
// family and is not interchangeable with it: for whole blocks both give ciphertexts of the same length,
// but different bytes. No common library offers the 256-bit block, hence this class.
//
// Table-driven: the S-boxes and the four round tables of each direction are computed at compile time
// from the field arithmetic of GF(2^8), so there are no hand-typed constants to get wrong.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace Kestrune {

// Thrown by Rijndael::DecryptCbcPkcs7 when the data is not a positive whole number of blocks or its
// padding is not valid PKCS#7. With data that was written correctly the likely cause is the wrong key.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Rijndael {
public:
    static constexpr std::size_t kBlockBytes = 32;  // Nb = 8 columns of 4 bytes
    static constexpr int kRounds = 14;              // max(Nb, Nk) + 6; Nb = 8 makes it 14 for every key size

    using ConstBlock = std::span<const std::uint8_t, kBlockBytes>;
    using MutableBlock = std::span<std::uint8_t, kBlockBytes>;

    // key: 16, 24 or 32 bytes (Nk = 4, 6 or 8); any other size throws std::invalid_argument.
    explicit Rijndael(std::span<const std::uint8_t> key);

    // One block (ECB). in and out may be the same bytes.
    void EncryptBlock(ConstBlock in, MutableBlock out) const;
    void DecryptBlock(ConstBlock in, MutableBlock out) const;

    // CBC over whole blocks, in place, no padding. data.size() must be a multiple of kBlockBytes
    // (std::invalid_argument otherwise: pad first, or use the PKCS#7 functions below).
    void EncryptCbc(ConstBlock iv, std::span<std::uint8_t> data) const;
    void DecryptCbc(ConstBlock iv, std::span<std::uint8_t> data) const;

    // Size of plainBytes after PKCS#7 padding: the next multiple of kBlockBytes, and a whole block of
    // padding when plainBytes is already a multiple (so the padding can always be told from the text).
    static constexpr std::size_t PaddedSize(std::size_t plainBytes) {
        return (plainBytes / kBlockBytes + 1) * kBlockBytes;
    }

    // Pads plain with PKCS#7 into out and enciphers out in CBC mode. out.size() must be
    // PaddedSize(plain.size()) (std::invalid_argument otherwise); plain may start at out.data().
    void EncryptCbcPkcs7(ConstBlock iv, std::span<const std::uint8_t> plain,
                         std::span<std::uint8_t> out) const;

    // Deciphers data in place in CBC mode and checks its PKCS#7 padding; returns the length of the
    // plain bytes at the front of data. Throws CipherError when data is empty, not a multiple of
    // kBlockBytes, or badly padded (wrong key or damaged data).
    std::size_t DecryptCbcPkcs7(ConstBlock iv, std::span<std::uint8_t> data) const;

private:
    static constexpr std::size_t kScheduleWords = kBlockBytes / 4 * (kRounds + 1);  // 120

    std::array<std::uint32_t, kScheduleWords> encryptKeys_{};  // round 0 first
    std::array<std::uint32_t, kScheduleWords> decryptKeys_{};  // equivalent inverse cipher order
};

}  // namespace Kestrune
