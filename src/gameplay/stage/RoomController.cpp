/*
 * Checks room templates and gathers the spawn points that a wave or a whole room uses.
 * ValidateTemplate looks at the hero's spawn point, then the wave entries, then every spawn point
 * in the object tree; the first fault throws, so one call reports one problem. CollectSpawnPoints
 * walks a tree too, but it skips inactive parts, while validation covers them as well.
 */
#include "src/gameplay/stage/RoomController.h"

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemySpawnPoint.h"
#include "src/gameplay/stage/WaveController.h"

namespace Rollshot::Stage {

namespace {

[[noreturn]] void Fail(std::string_view file, const std::string& path, std::string_view what) {
    throw Engine::AssetError(std::string(file) + ": " + path + ": " + std::string(what));
}

// An empty path stands for the root and adds no leading dot: "" and "children[2]" give
// "children[2]", and joining "components[0]" to that gives "children[2].components[0]".
std::string Join(const std::string& path, const std::string& member) {
    return path.empty() ? member : path + "." + member;
}

// Finds the component by address, since an object may hold several of one type; if it isn't among
// them, the object's own path is returned.
template <typename T>
std::string ComponentPath(const Engine::SceneObject& object, const T& component,
                          const std::string& objectPath) {
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &component) {
            return Join(objectPath, "components[" + std::to_string(i) + "]");
        }
    }
    return objectPath;
}

std::string AssetFile(const Engine::DataAsset& asset) {
    if (asset.AssetPath().empty()) {
        return "(asset made in code)";
    }
    // Only the last part of the asset root is kept, so messages show a path from that folder and
    // not the full path on disk.
    std::filesystem::path root = Engine::AssetDatabase::Instance().Root().filename();
    return (root / (asset.AssetPath() + ".json")).generic_string();
}

void ValidateSpawnPoints(const Engine::SceneObject& object, const std::string& path,
                         std::string_view file) {
    for (const auto& component : object.Components()) {
        auto* point = dynamic_cast<const EnemySpawnPoint*>(component.get());
        if (!point) {
            continue;
        }
        std::string field = Join(ComponentPath(object, *point, path), "EnemyData");
        if (!point->EnemyData()) {
            Fail(file, field, "a spawn point needs the EnemyData it creates");
        }
        // A missing prefab is a fault of the enemy asset, not of the room, so this error names
        // that asset's file.
        if (!point->EnemyData()->Prefab()) {
            Fail(AssetFile(*point->EnemyData()), "Prefab",
                 "an enemy needs a template with an EnemyController");
        }
    }
    const auto& children = object.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        ValidateSpawnPoints(*children[i], Join(path, "children[" + std::to_string(i) + "]"), file);
    }
}

}  // namespace

void RoomController::DeclareFields(Engine::FieldTable<RoomController>& f) {
    f.Field("HeroSpawnPoint", &RoomController::_heroSpawnPoint);
    f.Field("waves", &RoomController::waves);
}

void RoomController::CollectSpawnPoints(const Engine::SceneObject& object,
                                        std::vector<EnemySpawnPoint*>& out) {
    // An object that counts as a template passes even when it isn't active in the hierarchy, so
    // points can be collected from it too.
    if (!object.ActiveInHierarchy() && !object.IsTemplate()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (auto* point = dynamic_cast<EnemySpawnPoint*>(component.get());
            point && point->Enabled() && !point->IsDestroyed()) {
            out.push_back(point);
        }
    }
    for (const auto& child : object.Children()) {
        // Drops a switched-off child with its whole subtree, which the check at the top wouldn't
        // do for an object that counts as a template.
        if (child->ActiveSelf()) {
            CollectSpawnPoints(*child, out);
        }
    }
}

void RoomController::ValidateTemplate(const RoomController& room, std::string_view file) {
    const Engine::SceneObject& root = room.GetSceneObject();
    std::string own = ComponentPath(root, room, "");
    if (!room.HeroSpawnPoint()) {
        Fail(file, Join(own, "HeroSpawnPoint"), "a room needs the point where the hero starts");
    }
    for (size_t i = 0; i < room.waves.size(); ++i) {
        if (!room.waves[i]) {
            Fail(file, Join(own, "waves[" + std::to_string(i) + "]"),
                 "expected a WaveController of the room");
        }
    }
    ValidateSpawnPoints(root, "", file);
}

}  // namespace Rollshot::Stage
