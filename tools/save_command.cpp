// kestrune-tool save: look into and write enciphered profile files with the build's pass phrase.
//
//   save show FILE    prints the file's record as indented JSON (fields in stored order)
//   save write FILE   reads a record as JSON on standard input and writes FILE enciphered; missing
//                     fields take the values of a new record, so a short JSON edits what it names;
//                     a value the game would replace on load (RepairUserData) is refused, named
//
// Every failure (no file, not a profile, bad JSON, unwritable place) is one line on standard error
// and exit code 1; wrong usage is exit code 2.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "framework/security.h"
#include "framework/user_data.h"

namespace Kestrune::Tools {

namespace {

constexpr const char* kUsage =
    "usage: kestrune-tool save show FILE | kestrune-tool save write FILE < record.json";

int Fail(const std::string& message) {
    std::fprintf(stderr, "kestrune-tool save: %s\n", message.c_str());
    return 1;
}

int Show(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Fail(file + ": no such file");
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(file + ": not a file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return Fail(file + ": cannot be read");
    DecryptResult plain = Security::Decrypt(text.str());
    if (!plain) return Fail(file + ": not a profile of this build (" + plain.Error() + ")");
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(plain.Text(), nullptr, false);
    if (json.is_discarded()) return Fail(file + ": deciphered, but the record inside is not JSON");
    std::printf("%s\n", json.dump(2).c_str());
    return 0;
}

int Write(const std::string& file) {
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    UserData record;
    try {
        record = ParseUserData(input);
    } catch (const UserDataError& e) {
        return Fail(std::string("standard input: ") + e.what());
    }
    UserData repaired = record;
    if (const std::vector<std::string> bad = RepairUserData(repaired); !bad.empty()) {
        std::string fields;
        for (const std::string& field : bad)
            fields += (fields.empty() ? "" : ", ") + field;
        return Fail("standard input: profile record " + fields +
                    ": a value the game cannot use (a card or mission kind outside its list, a slot "
                    "outside 0..2, a level below 1 or a negative balance or count)");
    }
    const std::string cipherText = Security::Encrypt(SerializeUserData(record));

    // Written beside the target and renamed over it, so a failure never leaves half a file.
    const std::filesystem::path target(file);
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << cipherText;
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Fail(file + ": cannot be written (is the folder there and writable?)");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Fail(file + ": cannot be replaced (" + ec.message() + ")");
    }
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[0] != "show" && args[0] != "write")) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    return args[0] == "show" ? Show(args[1]) : Write(args[1]);
}

}  // namespace Kestrune::Tools
