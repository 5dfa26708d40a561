/*
 * Keeps string entries in a sorted map that is filled from one JSON file on first use and written
 * back as one object. Reads and edits load the file first if needed and then work on memory alone.
 * Edits that really change something mark the store dirty, and nothing is written until Save,
 * which does no work on a store that is not dirty.
 */
#include "src/data/PreferencesStore.h"

#include <nlohmann/json.hpp>

#include "src/data/PersistentData.h"
#include "src/data/Save.h"
#include "src/data/SaveJson.h"

namespace Rollshot::Data {

PreferencesStore::PreferencesStore(const std::string& path, FileSystem& fileSystem)
    : _file(FileReadWriter::AtPath(path, fileSystem)) {}

PreferencesStore& PreferencesStore::Shared() {
    static std::unique_ptr<PreferencesStore> shared;
    std::string path = PersistentDataPath() + "/" + FileName;
    // A different path destroys the old store, together with its unsaved changes, so call this
    // again instead of holding on to the reference.
    if (!shared || shared->Path() != path) {
        shared = std::make_unique<PreferencesStore>(path);
    }
    return *shared;
}

void PreferencesStore::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    // Set before the load, so the file is read at most once per store, whatever the load yields.
    _loaded = true;
    _file->LoadInto([this](const std::string& text) { _entries = ParseEntries(text); });
}

std::map<std::string, std::string> PreferencesStore::ParseEntries(const std::string& text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw SaveFormatError(std::string("not JSON: ") + e.what());
    }
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : SaveValue::ReadObject(document, "preferences").items()) {
        entries.emplace(key, SaveValue::ReadString(value, SaveValue::Member("preferences", key)));
    }
    return entries;
}

bool PreferencesStore::HasKey(const std::string& key) {
    EnsureLoaded();
    return _entries.contains(key);
}

std::optional<std::string> PreferencesStore::GetString(const std::string& key) {
    EnsureLoaded();
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return std::nullopt;
    }
    return it->second;
}

void PreferencesStore::SetString(const std::string& key, std::string value) {
    EnsureLoaded();
    // Passed as an lvalue, so the value is copied for a new key and still intact for the
    // comparison and the move below.
    auto [it, added] = _entries.try_emplace(key, value);
    if (added || it->second != value) {
        it->second = std::move(value);
        _dirty = true;
    }
}

void PreferencesStore::DeleteKey(const std::string& key) {
    EnsureLoaded();
    if (_entries.erase(key) > 0) {
        _dirty = true;
    }
}

std::vector<std::string> PreferencesStore::Keys() {
    EnsureLoaded();
    std::vector<std::string> keys;
    for (const auto& [key, value] : _entries) {
        keys.push_back(key);
    }
    return keys;
}

void PreferencesStore::DeleteAll() {
    EnsureLoaded();
    if (!_entries.empty()) {
        _entries.clear();
        _dirty = true;
    }
}

void PreferencesStore::Save() {
    EnsureLoaded();
    if (!_dirty) {
        return;
    }
    SaveJson document = SaveJson::object();
    for (const auto& [key, value] : _entries) {
        document[key] = value;
    }
    // Invalid UTF-8 is replaced because dump would otherwise throw, and one bad entry would block
    // writing them all.
    _file->Save(document.dump(-1, ' ', false, SaveJson::error_handler_t::replace));
    // Reached only when the write did not throw; after a failure the store stays dirty.
    _dirty = false;
}

}  // namespace Rollshot::Data
