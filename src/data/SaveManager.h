#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/data/FileReadWriter.h"
#include "src/data/ISavable.h"
#include "src/data/ReadWriter.h"

namespace Rollshot::Data {

// Keeps the registered models' records on the device: fills each record from its storage once at
// registration, then writes the records that changed every `autoSaveTime` seconds, and at once
// when the application is paused, sent to the background or closed.
class SaveManager : public Engine::Component {
public:
    class SaveInfo {
    public:
        SaveInfo(ISavable& savable, ::Rollshot::Data::ReadWriter& readWriter,
                 std::unique_ptr<::Rollshot::Data::ReadWriter> owned);

        ISavable& Savable() const { return _savable; }
        ::Rollshot::Data::ReadWriter& ReadWriter() const { return _readWriter; }
        bool IsDirty = false;

    private:
        friend class SaveManager;
        ISavable& _savable;
        ::Rollshot::Data::ReadWriter& _readWriter;
        std::unique_ptr<::Rollshot::Data::ReadWriter> _owned;
        Engine::Subscription _onChanged;
        bool _writeFailing = false;
    };

    // Enables saving; without it nothing is ever written.
    bool autoSave = false;
    // Seconds between save passes (real time).
    int autoSaveTime = 5;

    static void DeclareFields(Engine::FieldTable<SaveManager>& f);

    SaveManager();

    // Registers `newSavable` for the life of this manager and fills its record from storage (the
    // file "default" without a read-writer). `onComplete` learns whether stored data was found.
    // A stored record that cannot be used never stops the load: it is set aside and the backup
    // or nothing is loaded. The savable must outlive this manager.
    void TryLoad(ISavable& newSavable, std::function<void(bool)> onComplete = nullptr,
                 std::unique_ptr<::Rollshot::Data::ReadWriter> readWriter = nullptr);
    // Clears the storage of every registered record; the models and their dirty flags stay.
    void ClearAll();

    const std::vector<std::unique_ptr<SaveInfo>>& Saves() const { return _saves; }

    // Set at start-up when the data directory cannot be written and the player has been told:
    // the game plays on and writes nothing, rather than failing at every pass.
    static void SetWritingDisabled(bool disabled);
    static bool WritingDisabled();

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // The save pass: restarts the period and writes every dirty record.
    void Save();
    void WriteDirty();

    std::vector<std::unique_ptr<SaveInfo>> _saves;
    float _nextSaveTime = 0;
    FileReadWriter _defaultWriter{"default"};
    Engine::Subscription _onPause;
    Engine::Subscription _onFocus;
    Engine::Subscription _onQuit;
};

}  // namespace Rollshot::Data
