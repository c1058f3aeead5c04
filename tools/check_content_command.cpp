// kestrune-tool check-content: validates a content folder (default: the build's content folder)
// and prints every error as one line: file, place, what was expected.
//
//   check-content [DIR]
//
// Exit code 0 when the content is sound, 1 when it has errors, 2 for wrong usage.
#include <cstdio>
#include <string>
#include <vector>

#include "battle/content_check.h"
#include "framework/text_resources.h"

namespace Kestrune::Tools {

int RunCheckContentCommand(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: kestrune-tool check-content [DIR]\n");
        return 2;
    }
    const std::string dir = args.empty() ? TextResources::folder() : args[0];
    const std::vector<std::string> errors = CheckContent(dir);
    for (const std::string& e : errors)
        std::printf("%s\n", e.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "check-content: %zu error(s) in %s\n", errors.size(), dir.c_str());
        return 1;
    }
    std::printf("check-content: %s is sound\n", dir.c_str());
    return 0;
}

}  // namespace Kestrune::Tools
