// kestrune-tool: the command-line tools of the game, one subcommand each.
//
//   kestrune-tool <command> [arguments...]
//
// Each command lives in tools/<command>_command.cpp as
//   int Run<Name>Command(const std::vector<std::string>& args);   // args after the command name
// returning the process exit code. Adding one is one line in KESTRUNE_TOOL_COMMANDS below.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// name, entry point, one-line summary
#define KESTRUNE_TOOL_COMMANDS(X)                                                                            \
    X("save", RunSaveCommand, "show or write an enciphered profile file (save show FILE | save write FILE)") \
    X("check-content", RunCheckContentCommand,                                                               \
      "validate a content folder, one line per error (check-content [DIR])")

namespace Kestrune::Tools {

#define KESTRUNE_DECLARE_COMMAND(name, entry, summary) int entry(const std::vector<std::string>& args);
KESTRUNE_TOOL_COMMANDS(KESTRUNE_DECLARE_COMMAND)
#undef KESTRUNE_DECLARE_COMMAND

namespace {

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>&);
    std::string_view summary;
};

#define KESTRUNE_LIST_COMMAND(name, entry, summary) Command{name, &entry, summary},
constexpr Command kCommands[] = {KESTRUNE_TOOL_COMMANDS(KESTRUNE_LIST_COMMAND)};
#undef KESTRUNE_LIST_COMMAND

void Usage(std::FILE* out) {
    std::fprintf(out, "usage: kestrune-tool <command> [arguments...]\ncommands:\n");
    for (const Command& c : kCommands) {
        std::fprintf(out, "  %-14.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.summary.size()), c.summary.data());
    }
}

}  // namespace
}  // namespace Kestrune::Tools

int main(int argc, char** argv) {
    using namespace Kestrune::Tools;
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        Usage(stdout);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        try {
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kestrune-tool %s: %s\n", argv[1], e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "kestrune-tool: unknown command '%s' (try: kestrune-tool help)\n", argv[1]);
    return 2;
}
