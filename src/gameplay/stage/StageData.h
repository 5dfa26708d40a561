#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Stage {

class RoomController;

// Room templates as content lists them: each one is checked when it is read, so that a broken
// room is an error naming its file and field before the stage is ever played.
struct RoomTemplateList : std::vector<const RoomController*> {};

// One stage: its room templates in play order.
class StageData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<StageData>& f);

    const std::vector<const RoomController*>& Rooms() const { return rooms; }

private:
    RoomTemplateList rooms;
};

}  // namespace Rollshot::Stage

template <>
struct Engine::FieldCodec<Rollshot::Stage::RoomTemplateList> {
    static void Read(const Json& v, Rollshot::Stage::RoomTemplateList& out, ReadContext& ctx);
    static void Copy(const Rollshot::Stage::RoomTemplateList& from,
                     Rollshot::Stage::RoomTemplateList& to, const CloneMap&) {
        to = from;
    }
};
