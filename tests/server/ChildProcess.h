#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ServerTesting {

struct ChildOptions {
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> environment;  // added to this process's
    std::optional<std::filesystem::path> workingDirectory;
    // Run as this user and group (needs root); the child dies with the test either way.
    std::optional<std::pair<uid_t, gid_t>> user;
    bool pipeOutput = false;                       // standard output readable through ReadLine
    std::optional<std::filesystem::path> logFile;  // standard error (and output unless piped)
};

// A program run by a test, killed and reaped when the test lets go of it.
class ChildProcess {
public:
    explicit ChildProcess(const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return _pid; }
    // One line of standard output, or none once the time is up or the output has closed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    void Signal(int signal) const;
    // The exit status (as waitpid reports it), or none while still running after the timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    pid_t _pid = -1;
    int _output = -1;
    std::string _buffered;
    std::optional<int> _status;
};

// Runs a program to its end (bounded), returning its waitpid status.
int RunToEnd(const ChildOptions& options, std::chrono::milliseconds timeout);

}  // namespace ServerTesting
