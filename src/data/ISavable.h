#pragma once

#include "engine/core/Event.h"
#include "src/data/Save.h"

namespace Rollshot::Data {

// A model that owns one save record and announces every change of it.
class ISavable {
public:
    virtual ~ISavable() = default;

    // Raised after every change of the record.
    virtual Engine::Event<>& OnChanged() = 0;
    // The record to write and to fill.
    virtual ::Rollshot::Data::Save& Save() = 0;
    // Called after the record was filled from storage, before the load is reported; a model can
    // repair a stored state it cannot work with here (raising OnChanged so the repair is written).
    virtual void OnLoaded() {}
};

}  // namespace Rollshot::Data
