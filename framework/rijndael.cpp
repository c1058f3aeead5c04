// Rijndael with a 256-bit block: compile-time tables, key schedule, block rounds and CBC / PKCS#7.
//
// State layout: column c of the state is bytes 4c .. 4c+3 of the block, held as one big-endian word
// (row 0 in the top byte). With 8 columns the rows shift left by 0, 1, 3 and 4 places (AES, with 4
// columns, uses 0, 1, 2 and 3), which fixes the column indices used in the round loops below.
#include "framework/rijndael.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace Kestrune {
namespace {

constexpr std::size_t kColumns = Rijndael::kBlockBytes / 4;  // Nb = 8

// Left shift of row r, in columns, for Nb = 8.
constexpr std::size_t kShift1 = 1;
constexpr std::size_t kShift2 = 3;
constexpr std::size_t kShift3 = 4;

// Multiplication by x (i.e. 2) in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t TimesX(std::uint8_t b) {
    return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) != 0 ? 0x1b : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) product ^= a;
        a = TimesX(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    // encrypt[k][x]: SubBytes then MixColumns of byte x standing in row k, as a column word.
    std::array<std::array<std::uint32_t, 256>, 4> encrypt{};
    // decrypt[k][x]: InvSubBytes then InvMixColumns of byte x standing in row k.
    std::array<std::array<std::uint32_t, 256>, 4> decrypt{};
};

constexpr Tables MakeTables() {
    Tables t;
    // Powers of the generator 3 give the multiplicative inverse: inv(3^i) = 3^(255-i).
    std::array<std::uint8_t, 256> power{};
    std::array<std::uint8_t, 256> logarithm{};
    std::uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[static_cast<std::size_t>(i)] = x;
        logarithm[x] = static_cast<std::uint8_t>(i);
        x = Multiply(x, 3);
    }
    for (std::size_t v = 0; v < 256; ++v) {
        const std::uint8_t inverse = v == 0 ? 0 : power[(255 - logarithm[v]) % 255];
        // Affine map of the S-box: b ^ rotl(b,1) ^ rotl(b,2) ^ rotl(b,3) ^ rotl(b,4) ^ 0x63.
        const std::uint8_t s =
            static_cast<std::uint8_t>(inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^
                                      std::rotl(inverse, 3) ^ std::rotl(inverse, 4) ^ 0x63);
        t.sbox[v] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(v);
    }
    for (std::size_t v = 0; v < 256; ++v) {
        // MixColumns column (2 1 1 3) and InvMixColumns column (14 9 13 11) for a byte in row 0;
        // a byte in row k gives the same column rotated down by k bytes.
        const std::uint8_t s = t.sbox[v];
        const std::uint32_t e = Word(Multiply(s, 2), s, s, Multiply(s, 3));
        const std::uint8_t i = t.inverseSbox[v];
        const std::uint32_t d = Word(Multiply(i, 14), Multiply(i, 9), Multiply(i, 13), Multiply(i, 11));
        for (int k = 0; k < 4; ++k) {
            t.encrypt[static_cast<std::size_t>(k)][v] = std::rotr(e, 8 * k);
            t.decrypt[static_cast<std::size_t>(k)][v] = std::rotr(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

constexpr std::uint8_t Byte(std::uint32_t w, int index) {  // index 0 = row 0 (top byte)
    return static_cast<std::uint8_t>(w >> (24 - 8 * index));
}

std::uint32_t SubWord(std::uint32_t w) {
    return Word(kTables.sbox[Byte(w, 0)], kTables.sbox[Byte(w, 1)], kTables.sbox[Byte(w, 2)],
                kTables.sbox[Byte(w, 3)]);
}

// InvMixColumns of one word: decrypt[] applies InvSubBytes first, so undo it with the S-box.
std::uint32_t InverseMixColumn(std::uint32_t w) {
    return kTables.decrypt[0][kTables.sbox[Byte(w, 0)]] ^ kTables.decrypt[1][kTables.sbox[Byte(w, 1)]] ^
           kTables.decrypt[2][kTables.sbox[Byte(w, 2)]] ^ kTables.decrypt[3][kTables.sbox[Byte(w, 3)]];
}

std::uint32_t Load(const std::uint8_t* p) {
    return Word(p[0], p[1], p[2], p[3]);
}

void Store(std::uint32_t w, std::uint8_t* p) {
    p[0] = Byte(w, 0);
    p[1] = Byte(w, 1);
    p[2] = Byte(w, 2);
    p[3] = Byte(w, 3);
}

void XorBlock(std::uint8_t* target, const std::uint8_t* other) {
    for (std::size_t i = 0; i < Rijndael::kBlockBytes; ++i)
        target[i] ^= other[i];
}

void RequireWholeBlocks(std::size_t size, const char* function) {
    if (size % Rijndael::kBlockBytes != 0) {
        throw std::invalid_argument(std::string(function) + ": data of " + std::to_string(size) +
                                    " bytes is not a multiple of the 32-byte block; pad it first");
    }
}

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t> key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        throw std::invalid_argument("Rijndael key must be 16, 24 or 32 bytes, got " +
                                    std::to_string(key.size()));
    }
    const std::size_t keyWords = key.size() / 4;  // Nk
    for (std::size_t i = 0; i < keyWords; ++i)
        encryptKeys_[i] = Load(key.data() + 4 * i);
    std::uint8_t roundConstant = 1;
    for (std::size_t i = keyWords; i < kScheduleWords; ++i) {
        std::uint32_t w = encryptKeys_[i - 1];
        if (i % keyWords == 0) {
            w = SubWord(std::rotl(w, 8)) ^ (std::uint32_t{roundConstant} << 24);
            roundConstant = TimesX(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            w = SubWord(w);
        }
        encryptKeys_[i] = encryptKeys_[i - keyWords] ^ w;
    }

    // Equivalent inverse cipher: round keys in reverse order, InvMixColumns applied to the inner ones,
    // so deciphering runs the same table-lookup shape as enciphering.
    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::uint32_t w = encryptKeys_[static_cast<std::size_t>(kRounds - round) * kColumns + c];
            const bool inner = round != 0 && round != kRounds;
            decryptKeys_[static_cast<std::size_t>(round) * kColumns + c] = inner ? InverseMixColumn(w) : w;
        }
    }
}

void Rijndael::EncryptBlock(ConstBlock in, MutableBlock out) const {
    const auto& te = kTables.encrypt;
    std::array<std::uint32_t, kColumns> s;
    std::array<std::uint32_t, kColumns> t;
    for (std::size_t c = 0; c < kColumns; ++c)
        s[c] = Load(in.data() + 4 * c) ^ encryptKeys_[c];
    const std::uint32_t* key = encryptKeys_.data() + kColumns;
    for (int round = 1; round < kRounds; ++round, key += kColumns) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            t[c] = te[0][Byte(s[c], 0)] ^ te[1][Byte(s[(c + kShift1) % kColumns], 1)] ^
                   te[2][Byte(s[(c + kShift2) % kColumns], 2)] ^ te[3][Byte(s[(c + kShift3) % kColumns], 3)] ^
                   key[c];
        }
        s = t;
    }
    // Last round: no MixColumns.
    const auto& sbox = kTables.sbox;
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::uint32_t w =
            Word(sbox[Byte(s[c], 0)], sbox[Byte(s[(c + kShift1) % kColumns], 1)],
                 sbox[Byte(s[(c + kShift2) % kColumns], 2)], sbox[Byte(s[(c + kShift3) % kColumns], 3)]);
        Store(w ^ key[c], out.data() + 4 * c);
    }
}

void Rijndael::DecryptBlock(ConstBlock in, MutableBlock out) const {
    // Inverse shifts move rows right, i.e. read from column c - shift (taken modulo Nb).
    constexpr std::size_t kBack1 = kColumns - kShift1;
    constexpr std::size_t kBack2 = kColumns - kShift2;
    constexpr std::size_t kBack3 = kColumns - kShift3;
    const auto& td = kTables.decrypt;
    std::array<std::uint32_t, kColumns> s;
    std::array<std::uint32_t, kColumns> t;
    for (std::size_t c = 0; c < kColumns; ++c)
        s[c] = Load(in.data() + 4 * c) ^ decryptKeys_[c];
    const std::uint32_t* key = decryptKeys_.data() + kColumns;
    for (int round = 1; round < kRounds; ++round, key += kColumns) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            t[c] = td[0][Byte(s[c], 0)] ^ td[1][Byte(s[(c + kBack1) % kColumns], 1)] ^
                   td[2][Byte(s[(c + kBack2) % kColumns], 2)] ^ td[3][Byte(s[(c + kBack3) % kColumns], 3)] ^
                   key[c];
        }
        s = t;
    }
    const auto& inverse = kTables.inverseSbox;
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::uint32_t w =
            Word(inverse[Byte(s[c], 0)], inverse[Byte(s[(c + kBack1) % kColumns], 1)],
                 inverse[Byte(s[(c + kBack2) % kColumns], 2)], inverse[Byte(s[(c + kBack3) % kColumns], 3)]);
        Store(w ^ key[c], out.data() + 4 * c);
    }
}

void Rijndael::EncryptCbc(ConstBlock iv, std::span<std::uint8_t> data) const {
    RequireWholeBlocks(data.size(), "Rijndael::EncryptCbc");
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < data.size(); at += kBlockBytes) {
        const MutableBlock block(data.data() + at, kBlockBytes);
        XorBlock(block.data(), previous);
        EncryptBlock(block, block);
        previous = block.data();
    }
}

void Rijndael::DecryptCbc(ConstBlock iv, std::span<std::uint8_t> data) const {
    RequireWholeBlocks(data.size(), "Rijndael::DecryptCbc");
    std::array<std::uint8_t, kBlockBytes> previous;
    std::array<std::uint8_t, kBlockBytes> current;
    std::copy(iv.begin(), iv.end(), previous.begin());
    for (std::size_t at = 0; at < data.size(); at += kBlockBytes) {
        const MutableBlock block(data.data() + at, kBlockBytes);
        std::copy(block.begin(), block.end(), current.begin());  // the next block's chaining value
        DecryptBlock(block, block);
        XorBlock(block.data(), previous.data());
        previous = current;
    }
}

void Rijndael::EncryptCbcPkcs7(ConstBlock iv, std::span<const std::uint8_t> plain,
                               std::span<std::uint8_t> out) const {
    if (out.size() != PaddedSize(plain.size())) {
        throw std::invalid_argument(
            "Rijndael::EncryptCbcPkcs7: out must hold PaddedSize(" + std::to_string(plain.size()) +
            ") = " + std::to_string(PaddedSize(plain.size())) + " bytes, got " + std::to_string(out.size()));
    }
    if (!plain.empty() && plain.data() != out.data()) std::memmove(out.data(), plain.data(), plain.size());
    const std::size_t padding = out.size() - plain.size();  // 1 .. 32
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(plain.size()), out.end(),
              static_cast<std::uint8_t>(padding));
    EncryptCbc(iv, out);
}

std::size_t Rijndael::DecryptCbcPkcs7(ConstBlock iv, std::span<std::uint8_t> data) const {
    if (data.empty() || data.size() % kBlockBytes != 0) {
        throw CipherError("enciphered data of " + std::to_string(data.size()) +
                          " bytes is not a positive multiple of the 32-byte block (truncated or damaged)");
    }
    DecryptCbc(iv, data);
    const std::uint8_t padding = data.back();
    bool valid = padding >= 1 && padding <= kBlockBytes;
    if (valid) {
        valid =
            std::all_of(data.end() - padding, data.end(), [padding](std::uint8_t b) { return b == padding; });
    }
    if (!valid) throw CipherError("bad PKCS#7 padding after deciphering (wrong key or damaged data)");
    return data.size() - padding;
}

}  // namespace Kestrune
