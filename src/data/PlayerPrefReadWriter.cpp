/*
 * Keeps a record as two entries of a preferences store: the current text and the one it replaced.
 * Each operation edits the entries in the store's memory and ends with a single store Save, so
 * both entries reach the file in the same write.
 */
#include "src/data/PlayerPrefReadWriter.h"

#include <fmt/format.h>

namespace Rollshot::Data {

PlayerPrefReadWriter::PlayerPrefReadWriter(std::string saveKey, PreferencesStore* store)
    : _saveKey(std::move(saveKey)), _store(store) {}

PreferencesStore& PlayerPrefReadWriter::Store() {
    // Looked up on each call, because the shared store is replaced when the persistent data
    // directory changes.
    return _store ? *_store : PreferencesStore::Shared();
}

std::string PlayerPrefReadWriter::KeyOf(StoredCopy copy) const {
    return copy == StoredCopy::Current ? _saveKey : _saveKey + ".bak";
}

void PlayerPrefReadWriter::OnSave(const std::string& rawSave) {
    PreferencesStore& store = Store();
    if (auto previous = store.GetString(_saveKey)) {
        store.SetString(KeyOf(StoredCopy::Backup), std::move(*previous));
    }
    store.SetString(_saveKey, rawSave);
    store.Save();
}

bool PlayerPrefReadWriter::Load(StoredCopy copy, std::string& rawSave) {
    std::optional<std::string> text = Store().GetString(KeyOf(copy));
    rawSave = text ? std::move(*text) : std::string();
    return text.has_value();
}

bool PlayerPrefReadWriter::OnTryLoad(std::string& rawSave) {
    return Load(StoredCopy::Current, rawSave);
}

bool PlayerPrefReadWriter::OnTryLoadBackup(std::string& rawSave) {
    return Load(StoredCopy::Backup, rawSave);
}

void PlayerPrefReadWriter::OnClear() {
    PreferencesStore& store = Store();
    store.DeleteKey(KeyOf(StoredCopy::Backup));
    store.DeleteKey(_saveKey);
    store.Save();
}

std::string PlayerPrefReadWriter::OnSetAside(StoredCopy copy) {
    PreferencesStore& store = Store();
    std::string key = KeyOf(copy);
    std::string aside = key + SafeFile::DamagedSuffix();
    // Copies set aside within the same second would get the same name, so the second one ends in
    // "-2", the third in "-3".
    for (int n = 2; store.HasKey(aside); ++n) {
        aside = fmt::format("{}{}-{}", key, SafeFile::DamagedSuffix(), n);
    }
    if (auto text = store.GetString(key)) {
        store.SetString(aside, std::move(*text));
    }
    // Once the text is kept under the new name, the old key goes, so the next load does not find
    // the unusable text again.
    store.DeleteKey(key);
    store.Save();
    return fmt::format("entry \"{}\" of {}", aside, store.Path());
}

std::string PlayerPrefReadWriter::OnLocation(StoredCopy copy) {
    return fmt::format("entry \"{}\" of {}", KeyOf(copy), Store().Path());
}

}  // namespace Rollshot::Data
