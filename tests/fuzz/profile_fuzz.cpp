// Fuzz target: the profile file, layer by layer. The first byte picks the layer the rest is
// fed to: the whole file (Base64, cipher, JSON), Base64 alone, or the JSON record alone. A
// record that parses must repair to one that serialises, parses back equal and needs no repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/security.h"
#include "framework/user_data.h"

namespace {

void CheckRecord(std::string_view json) {
    using namespace Kestrune;
    UserData record;
    try {
        record = ParseUserData(json);
    } catch (const UserDataError&) {
        return;  // refused with a message: fine
    }
    RepairUserData(record);
    const UserData again = ParseUserData(SerializeUserData(record));
    UserData repairedAgain = again;
    if (!(again == record) || !RepairUserData(repairedAgain).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            // The whole file as the game reads it; with the build's pass phrase only a real
            // profile deciphers, so this mostly exercises Base64, lengths and padding.
            DecryptResult plain = Security::Decrypt(rest);
            if (plain) CheckRecord(plain.Text());
            break;
        }
        case 1: {
            if (auto bytes = Security::FromBase64(rest)) {
                if (Security::FromBase64(Security::ToBase64(*bytes)) != bytes) std::abort();
            }
            break;
        }
        default:
            CheckRecord(rest);
            break;
    }
    return 0;
}
