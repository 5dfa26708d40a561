#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/data/FileReadWriter.h"
#include "src/data/PlayerModel.h"
#include "src/data/SaveManager.h"
#include "tests/data/DataDirectory.h"

namespace RollshotTests {

// Stored player texts used across the tests.
inline constexpr const char* kPlayerA =
    R"({"TopStageIndex":3,"Heroes":{"ranger":{"Level":2}},"SelectedHero":"ranger"})";
inline constexpr const char* kPlayerB =
    R"({"TopStageIndex":4,"Heroes":{"knight":{"Level":1},"ranger":{"Level":2}},"SelectedHero":"knight"})";

// A save manager on a scene object, as the project context carries it.
class SaveManagerTest : public DataDirectoryTest {
protected:
    Rollshot::Data::SaveManager& NewSaveManager(bool autoSave = true) {
        auto& manager =
            runtime.CreateObject("SaveManager").AddComponent<Rollshot::Data::SaveManager>();
        manager.autoSave = autoSave;
        return manager;
    }

    std::filesystem::path PlayerFile() const { return SaveDir() / "player.sav"; }

    // Registers `model` with the "player" file and returns what the load reported.
    static bool LoadPlayer(
        Rollshot::Data::SaveManager& manager, Rollshot::Data::PlayerModel& model,
        Rollshot::Data::FileSystem& fileSystem = Rollshot::Data::FileSystem::Native()) {
        std::optional<bool> found;
        manager.TryLoad(
            model, [&](bool result) { found = result; },
            std::make_unique<Rollshot::Data::FileReadWriter>("player", fileSystem));
        EXPECT_TRUE(found.has_value());
        return found.value_or(false);
    }

    // What a fresh start of the game would load from the player file: its text, or nothing.
    std::optional<std::string> LoadedPlayerText() {
        Engine::Runtime fresh;
        fresh.SetPersistentDataPath(DataDir());
        auto& manager =
            fresh.CreateObject("SaveManager").AddComponent<Rollshot::Data::SaveManager>();
        Rollshot::Data::PlayerModel model;
        if (!LoadPlayer(manager, model)) {
            return std::nullopt;
        }
        return model.Save().ToJson();
    }

    // Names in the save folder that start with `prefix` and hold `.damaged-`.
    std::vector<std::string> SetAside(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& name : Listing(SaveDir())) {
            if (name.starts_with(prefix + ".damaged-")) {
                names.push_back(name);
            }
        }
        return names;
    }
};

}  // namespace RollshotTests
