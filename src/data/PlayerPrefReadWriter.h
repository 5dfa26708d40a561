#pragma once

#include <string>

#include "src/data/PreferencesStore.h"
#include "src/data/ReadWriter.h"

namespace Rollshot::Data {

// One entry per record in the preferences store, with the previous text kept under
// "<key>.bak". Every write goes to the store's file at once.
class PlayerPrefReadWriter : public ReadWriter {
public:
    // Without a store, the shared one of the persistent data directory.
    explicit PlayerPrefReadWriter(std::string saveKey, PreferencesStore* store = nullptr);

protected:
    void OnSave(const std::string& rawSave) override;
    bool OnTryLoad(std::string& rawSave) override;
    void OnClear() override;
    bool OnTryLoadBackup(std::string& rawSave) override;
    std::string OnSetAside(StoredCopy copy) override;
    std::string OnLocation(StoredCopy copy) override;

private:
    PreferencesStore& Store();
    std::string KeyOf(StoredCopy copy) const;
    bool Load(StoredCopy copy, std::string& rawSave);

    const std::string _saveKey;
    PreferencesStore* _store;
};

}  // namespace Rollshot::Data
