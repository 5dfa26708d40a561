#pragma once

#include <functional>
#include <string>

#include "src/data/SafeFile.h"

namespace Rollshot::Data {

// Which stored copy a load used.
enum class LoadOutcome { Nothing, Current, Backup };

// The storage back-end of one save record.
class ReadWriter {
public:
    // Fills a record from stored text; throws when the text does not fit, leaving the record
    // as it was.
    using Fill = std::function<void(const std::string& rawSave)>;

    virtual ~ReadWriter() = default;

    void Save(const std::string& rawSave) { OnSave(rawSave); }
    // False, with `rawSave` empty, when nothing is stored.
    bool TryLoad(std::string& rawSave) { return OnTryLoad(rawSave); }
    void Clear() { OnClear(); }

    // The copy kept from before the last write; false when there is none.
    bool TryLoadBackup(std::string& rawSave) { return OnTryLoadBackup(rawSave); }
    // Moves a copy that cannot be used out of the way of later writes; returns where it went.
    std::string SetAside(StoredCopy copy) { return OnSetAside(copy); }
    // Where a copy lives, for messages. Never throws.
    std::string Location(StoredCopy copy);

    // Loads the stored record through `fill`. A copy that cannot be read or does not fit is set
    // aside, logged once with its location, and the backup is tried instead. Returns the copy
    // that was filled in; never throws.
    LoadOutcome LoadInto(const Fill& fill);

protected:
    virtual void OnSave(const std::string& rawSave) = 0;
    virtual bool OnTryLoad(std::string& rawSave) = 0;
    virtual void OnClear() = 0;
    virtual bool OnTryLoadBackup(std::string& rawSave);
    virtual std::string OnSetAside(StoredCopy copy) = 0;
    virtual std::string OnLocation(StoredCopy copy) = 0;
};

}  // namespace Rollshot::Data
