// A game that does nothing but change its progress and save it, every frame, until it is killed.
// Usage: save_crash_child DATA_DIR
// Prints "loaded N" once its records are loaded, then "saved N" after each save pass that wrote
// stage N, coin balance N and ranger level N.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/data/CurrencyModel.h"
#include "src/data/FileReadWriter.h"
#include "src/data/PlayerModel.h"
#include "src/data/SaveManager.h"

namespace {

void Report(const std::string& line) {
    std::string text = line + "\n";
    // Unbuffered: every line written before the kill reaches the parent.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        std::_Exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_crash_child DATA_DIR\n");
        return 2;
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    Engine::Runtime runtime;
    runtime.SetPersistentDataPath(argv[1]);
    auto& manager = runtime.CreateObject("SaveManager").AddComponent<Rollshot::Data::SaveManager>();
    manager.autoSave = true;
    manager.autoSaveTime = 0;  // a save pass every frame

    Rollshot::Data::PlayerModel player;
    manager.TryLoad(player, nullptr, std::make_unique<Rollshot::Data::FileReadWriter>("player"));
    Rollshot::Data::CurrencyModel wallet;
    manager.TryLoad(wallet, nullptr,
                    std::make_unique<Rollshot::Data::FileReadWriter>("currencies"));
    int stage = player.PlayerSave().TopStageIndex();
    Report("loaded " + std::to_string(stage));

    for (;;) {
        ++stage;
        player.IncrementTopStage();
        player.SetHeroLevel("ranger", stage);
        wallet.ChangeCurrency("coin", static_cast<float>(stage) - wallet.GetValue("coin"));
        runtime.Frame();
        if (Engine::Log::ExceptionCount() > 0) {
            return 1;
        }
        Report("saved " + std::to_string(stage));
    }
}
