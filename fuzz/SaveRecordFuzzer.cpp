// Feeds arbitrary bytes to the loaders of stored records: the player and currency files (current
// copy and backup) through the save manager, and the preferences store's file. A load must
// always return, and whatever it accepted must be written back in a form it accepts again.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/data/PreferencesStore.h"
#include "src/data/SaveManager.h"

namespace {

using Rollshot::Data::StoredCopy;

// Two stored copies held in memory.
class MemoryReadWriter final : public Rollshot::Data::ReadWriter {
public:
    MemoryReadWriter(std::optional<std::string> current, std::optional<std::string> backup)
        : _current(std::move(current)), _backup(std::move(backup)) {}

protected:
    void OnSave(const std::string& rawSave) override {
        _backup = _current;
        _current = rawSave;
    }
    bool OnTryLoad(std::string& rawSave) override { return Load(_current, rawSave); }
    bool OnTryLoadBackup(std::string& rawSave) override { return Load(_backup, rawSave); }
    void OnClear() override { _current.reset(), _backup.reset(); }
    std::string OnSetAside(StoredCopy copy) override {
        (copy == StoredCopy::Current ? _current : _backup).reset();
        return "aside";
    }
    std::string OnLocation(StoredCopy copy) override {
        return copy == StoredCopy::Current ? "memory" : "memory backup";
    }

private:
    static bool Load(const std::optional<std::string>& copy, std::string& rawSave) {
        rawSave = copy.value_or("");
        return copy.has_value();
    }

    std::optional<std::string> _current;
    std::optional<std::string> _backup;
};

[[noreturn]] void Fail(const char* what) {
    Engine::Log::Error("fuzz: {}", what);
    std::abort();
}

// Loads through the save manager; what it accepted must survive a write and a second load.
void LoadRecord(Rollshot::Data::ISavable& model, Rollshot::Data::ISavable& again,
                std::optional<std::string> current, std::optional<std::string> backup) {
    Rollshot::Data::SaveManager manager;
    bool found = false;
    try {
        manager.TryLoad(
            model, [&](bool result) { found = result; },
            std::make_unique<MemoryReadWriter>(std::move(current), std::move(backup)));
    } catch (...) {
        Fail("TryLoad threw");
    }
    std::string written = model.Save().ToJson();
    if (found) {
        try {
            again.Save().FillFromJson(written);
        } catch (...) {
            Fail("a loaded record was written in a form that does not load");
        }
        if (again.Save().ToJson() != written) {
            Fail("a loaded record changed on its second load");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

// First byte: which loader, and whether there is a backup. The rest: the stored text, and after
// the first NUL byte (which JSON text never holds) the backup's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    uint8_t mode = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t split = rest.find('\0');
    std::optional<std::string> current(std::string(rest.substr(0, split)));
    std::optional<std::string> backup;
    if (split != std::string_view::npos) {
        backup = std::string(rest.substr(split + 1));
    }
    if (mode & 4) {
        current.reset();  // only the backup is left
    }

    switch (mode % 4) {
        case 0:
        case 1: {
            Rollshot::Data::PlayerModel model, again;
            LoadRecord(model, again, current, backup);
            break;
        }
        case 2: {
            Rollshot::Data::CurrencyModel model, again;
            LoadRecord(model, again, current, backup);
            break;
        }
        case 3:
            try {
                Rollshot::Data::PreferencesStore::ParseEntries(current.value_or(""));
            } catch (const Rollshot::Data::SaveFormatError&) {
            }
            break;
    }
    return 0;
}
