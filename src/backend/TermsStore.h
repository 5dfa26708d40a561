#pragma once

#include <filesystem>

#include "src/data/SafeFile.h"

namespace Rollshot::Backend {

// The terms of service as this device knows them: whether the player accepted (and which
// version), and whether the backend has heard of it. Kept in "Backend/terms.json", written the
// way saves are. Accepted once stays accepted.
class TermsStore {
public:
    static constexpr const char* FileName = "terms.json";

    struct Record {
        bool accepted = false;
        int version = 1;      // of the acceptance, or the last version the backend named
        bool synced = false;  // the backend knows of the acceptance
    };

    explicit TermsStore(std::filesystem::path file, Rollshot::Data::FileSystem& fileSystem =
                                                        Rollshot::Data::FileSystem::Native());

    const Record& Get() const { return _record; }
    void Accept(int version, bool synced);
    void MarkSynced();
    void SetKnownVersion(int version);

private:
    void Write();

    Rollshot::Data::SafeFile _file;
    Record _record;
};

}  // namespace Rollshot::Backend
