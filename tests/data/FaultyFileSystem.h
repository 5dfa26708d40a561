#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/data/FileSystem.h"

namespace RollshotTests {

// Thrown when the simulated process dies. Not a std::exception, so no error handling in the
// code under test can mistake it for a failure it may recover from.
struct Killed {};

// The device's file system with one planned fault: at the chosen step an operation either fails
// (throws FileError, as a full disk or a broken card would) or the process is killed in the
// middle of it. A write step that fails or is killed writes only the first half of its data.
class FaultyFileSystem final : public Rollshot::Data::FileSystem {
public:
    enum class Fault { Fail, Kill };

    // Steps count from 0 in call order; reading a file is a step, looking at one is not.
    void PlanFault(int step, Fault fault) {
        _faultStep = step;
        _fault = fault;
    }
    void ClearFault() { _faultStep.reset(); }
    int StepCount() const { return _step; }
    // "create Save/player.sav.tmp", "write Save/player.sav.tmp", ... for messages.
    const std::vector<std::string>& Steps() const { return _steps; }
    bool IsKilled() const { return _killed; }

    bool IsFile(const Path& path) override;
    bool IsDirectory(const Path& path) override;
    std::string ReadFile(const Path& path) override;
    std::unique_ptr<Rollshot::Data::WritableFile> OpenForWrite(const Path& path) override;
    void CreateDirectories(const Path& path) override;
    void Rename(const Path& from, const Path& to) override;
    void SyncDirectory(const Path& path) override;
    bool Remove(const Path& path) override;
    std::vector<Entry> List(const Path& path) override;
    void MakeWritable(const Path& path) override;

    // Counts a step; false when the planned fault is due now. Throws Killed once killed.
    bool Step(const std::string& name);
    // The planned fault: throws FileError, or Killed after marking the process dead.
    [[noreturn]] void Hit(const std::string& name);

private:
    Rollshot::Data::FileSystem& _native = Rollshot::Data::FileSystem::Native();
    std::optional<int> _faultStep;
    Fault _fault = Fault::Fail;
    int _step = 0;
    bool _killed = false;
    std::vector<std::string> _steps;
};

}  // namespace RollshotTests
