// Runs a shell command for an end-to-end test: its exit code (-1 when it did not exit normally)
// and everything it wrote to stdout and stderr.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace Kestrune::Testing {

struct CommandRun {
    int code = -1;
    std::string output;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        r.output += buffer;
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace Kestrune::Testing
