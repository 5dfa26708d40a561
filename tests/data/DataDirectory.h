#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace RollshotTests {

// A headless engine whose persistent data directory is a fresh temporary one.
class DataDirectoryTest : public ::testing::Test {
protected:
    // Damaged-file tests log errors on purpose; they assert on them through LogCapture.
    DataDirectoryTest() {
        runtime.SetPersistentDataPath(_dir.Path());
        Engine::Log::SetConsoleEnabled(false);
    }
    ~DataDirectoryTest() override { Engine::Log::SetConsoleEnabled(true); }

    const std::filesystem::path& DataDir() const { return _dir.Path(); }
    std::filesystem::path SaveDir() const { return _dir / "Save"; }

    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, std::string_view text);
    // Names of a directory's entries, sorted; empty when it does not exist.
    static std::vector<std::string> Listing(const std::filesystem::path& dir);

private:
    Testing::TempDir _dir;

protected:
    Engine::Runtime runtime;
};

}  // namespace RollshotTests
