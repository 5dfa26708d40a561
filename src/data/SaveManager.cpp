#include "src/data/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Rollshot::Data {

SaveManager::SaveInfo::SaveInfo(ISavable& savable, ::Rollshot::Data::ReadWriter& readWriter,
                                std::unique_ptr<::Rollshot::Data::ReadWriter> owned)
    : _savable(savable), _readWriter(readWriter), _owned(std::move(owned)) {}

void SaveManager::DeclareFields(Engine::FieldTable<SaveManager>& f) {
    f.Field("autoSave", &SaveManager::autoSave);
    f.Field("autoSaveTime", &SaveManager::autoSaveTime);
}

SaveManager::SaveManager() = default;

void SaveManager::TryLoad(ISavable& newSavable, std::function<void(bool)> onComplete,
                          std::unique_ptr<::Rollshot::Data::ReadWriter> readWriter) {
    ::Rollshot::Data::ReadWriter& writer = readWriter ? *readWriter : _defaultWriter;
    auto owned = std::make_unique<SaveInfo>(newSavable, writer, std::move(readWriter));
    SaveInfo& info = *owned;
    _saves.push_back(std::move(owned));
    // Subscribed before the load: changes made by onComplete are saved.
    info._onChanged = newSavable.OnChanged().Subscribe([&info] { info.IsDirty = true; });

    LoadOutcome outcome = writer.LoadInto(
        [&newSavable](const std::string& raw) { newSavable.Save().FillFromJson(raw); });
    bool found = outcome != LoadOutcome::Nothing;
    if (outcome == LoadOutcome::Backup) {
        // The current copy is gone; write a good one again at the next pass.
        info.IsDirty = true;
    }
    if (found) {
        newSavable.OnLoaded();
    }
    if (onComplete) {
        onComplete(found);
    }
}

void SaveManager::ClearAll() {
    for (const auto& info : _saves) {
        info->ReadWriter().Clear();
    }
}

void SaveManager::OnEnable() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    if (!runtime) {
        return;
    }
    // A phone may kill a paused app without notice: whatever changed is written before that.
    _onPause = runtime->ApplicationPause.Subscribe([this](bool paused) {
        if (paused) {
            WriteDirty();
        }
    });
    _onFocus = runtime->ApplicationFocus.Subscribe([this](bool focused) {
        if (!focused) {
            WriteDirty();
        }
    });
    _onQuit = runtime->ApplicationQuit.Subscribe([this] { WriteDirty(); });
}

void SaveManager::OnDisable() {
    _onPause.Reset();
    _onFocus.Reset();
    _onQuit.Reset();
}

void SaveManager::LateUpdate() {
    if (!autoSave) {
        return;
    }
    if (_nextSaveTime > 0) {
        _nextSaveTime -= Engine::Time::UnscaledDeltaTime();
        return;
    }
    Save();
}

void SaveManager::Save() {
    _nextSaveTime = static_cast<float>(autoSaveTime);
    WriteDirty();
}

namespace {
bool s_writingDisabled = false;
}  // namespace

void SaveManager::SetWritingDisabled(bool disabled) {
    s_writingDisabled = disabled;
}

bool SaveManager::WritingDisabled() {
    return s_writingDisabled;
}

void SaveManager::WriteDirty() {
    if (!autoSave || s_writingDisabled) {
        return;
    }
    for (const auto& info : _saves) {
        if (!info->IsDirty) {
            continue;
        }
        try {
            info->ReadWriter().Save(info->Savable().Save().ToJson());
            info->IsDirty = false;
            info->_writeFailing = false;
        } catch (const std::exception& e) {
            // Stays dirty and is tried again at the next pass; logged once per failing spell.
            if (!info->_writeFailing) {
                info->_writeFailing = true;
                Engine::Log::Error("Could not write save {}: {}",
                                   info->ReadWriter().Location(StoredCopy::Current), e.what());
            }
        }
    }
}

}  // namespace Rollshot::Data
