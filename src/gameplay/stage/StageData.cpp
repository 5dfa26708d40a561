/*
 * Loads a stage's list of room templates and checks each room while it is being read.
 * DeclareFields binds the "rooms" key, and the list has its own type so that the codec's Read
 * handles it instead of a plain vector reader. Read resolves every entry to a room, works out that
 * room's file name and hands both to ValidateTemplate before the room joins the list.
 */
#include "src/gameplay/stage/StageData.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "src/gameplay/stage/RoomController.h"

namespace Rollshot::Stage {

void StageData::DeclareFields(Engine::FieldTable<StageData>& f) {
    f.Field("rooms", &StageData::rooms);
}

}  // namespace Rollshot::Stage

void Engine::FieldCodec<Rollshot::Stage::RoomTemplateList>::Read(
    const Json& v, Rollshot::Stage::RoomTemplateList& out, ReadContext& ctx) {
    using Rollshot::Stage::RoomController;
    size_t n = ctx.ArraySize(v);
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Puts the index on the context's path for this pass, so that a failure inside names the
        // entry it happened in.
        ReadContext::PathScope scope(ctx, i);
        const Json& entry = ctx.ArrayAt(v, i);
        const RoomController* room = nullptr;
        FieldCodec<const RoomController*>::Read(entry, room, ctx);
        // The room is dereferenced below, so this code relies on Fail not returning.
        if (!room) {
            ctx.Fail("expected a room template \"@path\"");
        }
        // The room's own file, named the way the asset database names files in its errors.
        std::string reference = ctx.ReadReference(entry);
        // Drops the reference's leading "@" and adds the extension: with a root folder called
        // "content", "@rooms/a" becomes "content/rooms/a.json". generic_string keeps forward
        // slashes on every platform.
        std::string file =
            (AssetDatabase::Instance().Root().filename() / (reference.substr(1) + ".json"))
                .generic_string();
        RoomController::ValidateTemplate(*room, file);
        out.push_back(room);
    }
}
