// Text resources shipped with the game, loaded by name ("Levels" is content/Levels.csv). The folder
// is the build's content folder unless a tool or test points elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kestrune {

class TextResources {
public:
    struct Text {
        std::string path;  // where it was read, for messages
        std::string text;
    };

    // The first of <folder>/<name>.csv, .txt, .json that exists; nullopt when none can be read.
    static std::optional<Text> Load(std::string_view name);
    // Where Load would look first, for "not found" messages.
    static std::string ExpectedPath(std::string_view name);

    static const std::string& folder();
    static void SetFolder(std::string folder);  // empty: the build's content folder
};

}  // namespace Kestrune
