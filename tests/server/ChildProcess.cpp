/*
 * Forks and execs a program for a test, with its output going to a pipe or a log file, and
 * controls it until it has been reaped. The constructor leaves behind a process id and, when
 * asked, the pipe's read end, on which ReadLine, Signal and Wait then work. _status ties them
 * together: once Wait has reaped the child it holds the result, and Signal and the destructor
 * leave the id alone from then on. RunToEnd wraps one child's whole life in a single call.
 */
#include "tests/server/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace ServerTesting {

ChildProcess::ChildProcess(const ChildOptions& options) {
    if (options.argv.empty()) {
        throw std::invalid_argument("no program to run");
    }
    int pipeFds[2] = {-1, -1};
    if (options.pipeOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Everything the child needs is prepared before fork, so it only calls async-safe functions.
    std::vector<char*> argv;
    for (const std::string& argument : options.argv) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environmentText;
    for (char** entry = environ; *entry; ++entry) {
        environmentText.emplace_back(*entry);
    }
    for (const auto& [name, value] : options.environment) {
        environmentText.push_back(name + "=" + value);
    }
    // Pointers are taken only once environmentText is complete: growing that vector moves its
    // strings, which would leave earlier pointers dangling.
    std::vector<char*> environmentPointers;
    for (std::string& entry : environmentText) {
        environmentPointers.push_back(entry.data());
    }
    environmentPointers.push_back(nullptr);
    std::string workingDirectory =
        options.workingDirectory ? options.workingDirectory->string() : std::string();
    std::string logFile = options.logFile ? options.logFile->string() : std::string();
    pid_t parent = getpid();

    _pid = fork();
    if (_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (_pid == 0) {
        // The signal is armed only from here on. If the parent died between fork and this call
        // none would come, so the parent id saved before the fork is compared as well.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        if (!logFile.empty()) {
            int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) {
                dup2(log, STDERR_FILENO);
                dup2(log, STDOUT_FILENO);
            }
        }
        // Comes after the log so that the pipe wins standard output while standard error stays in
        // the log. dup2 copies lack the close-on-exec flag, so they survive execve.
        if (pipeFds[1] >= 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
        }
        // Setup failures surface only as exit codes in Wait's raw status: 126 here arrives as 126
        // * 256 = 32256.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        if (options.user) {
            // Groups go first, because after setuid the process no longer has the right to change
            // them.
            if (setgroups(0, nullptr) != 0 || setgid(options.user->second) != 0 ||
                setuid(options.user->first) != 0) {
                _exit(125);
            }
            // Changing user clears the death signal; set it again.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        }
        // No PATH search happens, and a relative argv[0] is resolved from the new working
        // directory.
        execve(argv[0], argv.data(), environmentPointers.data());
        _exit(127);
    }
    // The parent must drop its write end, or ReadLine would not see end of file when the child
    // exits.
    if (pipeFds[1] >= 0) {
        close(pipeFds[1]);
        _output = pipeFds[0];
    }
}

ChildProcess::~ChildProcess() {
    if (_pid > 0 && !_status) {
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    if (_output >= 0) {
        close(_output);
    }
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The buffer is searched before the clock is checked, so a line already read is returned
        // even with a zero timeout. With "ab\ncd" buffered, "ab" is returned and "cd" waits for
        // the next call.
        if (auto newline = _buffered.find('\n'); newline != std::string::npos) {
            std::string line = _buffered.substr(0, newline);
            _buffered.erase(0, newline + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (_output < 0 || left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{_output, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char chunk[512];
        ssize_t got = read(_output, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        _buffered.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::Signal(int signal) const {
    if (_pid > 0 && !_status) {
        kill(_pid, signal);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (_status) {
        return _status;
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Checks at least once, even with a zero timeout. The status is stored because a reaped child
    // cannot be waited for again.
    do {
        int status = 0;
        pid_t done = waitpid(_pid, &status, WNOHANG);
        if (done == _pid) {
            _status = status;
            return _status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

int RunToEnd(const ChildOptions& options, std::chrono::milliseconds timeout) {
    ChildProcess child(options);
    if (auto status = child.Wait(timeout)) {
        return *status;
    }
    // Leaving by this exception destroys child, which kills and reaps the program.
    throw std::runtime_error(options.argv.front() + " did not finish in time");
}

}  // namespace ServerTesting
