#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs the game's executable, as a user would, and captures what it prints. The including test
// target defines ROLLSHOT_EXE (the executable) and ROLLSHOT_EMULATOR (empty, or the emulator a
// cross build's binaries run under).
namespace Testing {

struct RunResult {
    int exitCode;
    std::string output;  // stderr and stdout together
};

// `env`: settings for the child's environment, as "NAME=value ...". The child never sees the
// caller's ROLLSHOT_DATA_DIR.
inline RunResult RunRollshot(const std::string& args, const std::string& env = "") {
    std::string emulator = ROLLSHOT_EMULATOR;
    std::string command = "env -u ROLLSHOT_DATA_DIR " + env + " " +
                          (emulator.empty() ? "" : emulator + " ") + ROLLSHOT_EXE + " " + args +
                          " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace Testing
