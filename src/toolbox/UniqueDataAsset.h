#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Toolbox {

// A data asset with a stable, authored id ("Uid") that saves refer to. Subclasses add
// f.Base<UniqueDataAsset>() to their field tables.
class UniqueDataAsset : public Engine::DataAsset {
public:
    ~UniqueDataAsset() override = 0;

    const std::string& Uid() const { return _uid; }

    static void DeclareFields(Engine::FieldTable<UniqueDataAsset>& f) {
        f.Field("Uid", &UniqueDataAsset::_uid);
    }

protected:
    // For assets made in code; authored assets get it from their file.
    void SetUid(std::string uid) { _uid = std::move(uid); }

private:
    std::string _uid;
};

inline UniqueDataAsset::~UniqueDataAsset() = default;

}  // namespace Rollshot::Toolbox
