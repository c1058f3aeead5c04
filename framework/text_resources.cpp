// Reading shipped text resources from the content folder.
#include "framework/text_resources.h"

#include <fstream>
#include <sstream>

namespace Kestrune {

namespace {

// Reads a named text by trying three extensions in the current folder and taking the first file
// that opens. The folder is one function-local static, set up on first use, so SetFolder changes
// where every later Load and ExpectedPath looks.
std::string& Folder() {
    static std::string folder = KESTRUNE_CONTENT_DIR;
    return folder;
}

}  // namespace

const std::string& TextResources::folder() {
    return Folder();
}

void TextResources::SetFolder(std::string folder) {
    Folder() = folder.empty() ? KESTRUNE_CONTENT_DIR : std::move(folder);
}

std::string TextResources::ExpectedPath(std::string_view name) {
    return Folder() + "/" + std::string(name) + ".csv";
}

std::optional<TextResources::Text> TextResources::Load(std::string_view name) {
    for (const char* extension : {".csv", ".txt", ".json"}) {
        const std::string path = Folder() + "/" + std::string(name) + extension;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        // Inserting an empty file's buffer sets failbit on `text` only, so an empty file loads as
        // an empty text.
        text << in.rdbuf();
        if (in.bad()) return std::nullopt;
        return Text{path, text.str()};
    }
    return std::nullopt;
}

}  // namespace Kestrune
