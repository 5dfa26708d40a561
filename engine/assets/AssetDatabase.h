#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class Runtime;

// Authored content under one folder (assets/), as JSON files:
//   data assets  <path>.json  {"type": "HeroData", "Uid": "ranger", ...}
//   templates    <path>.json  {"name", "active", "layer", "position", "rotation", "scale",
//                              "components": [{"type": "...", fields...}], "children": [...]}
//   scenes       scenes/<Name>.json  {"objects": [object or {"template": "@path", overrides}]}
//   resource templates by name: resources/<Name>.json
// References: "@path" (another asset, without ".json"), "#a/b" (an object of the same template,
// from its root; "#" is the root itself). Everything loaded is cached and owned here.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    // Registers itself as the runtime's scene loader and as its AssetDatabase service.
    static AssetDatabase& Install(Runtime& runtime, std::filesystem::path root);
    // The database installed in the running engine (throws when there is none).
    static AssetDatabase& Instance();

    // Throws AssetError naming the file and field path when the content is broken.
    DataAsset& LoadAsset(std::string_view path);
    template <typename T>
    T& Load(std::string_view path) {
        DataAsset& asset = LoadAsset(path);
        T* typed = dynamic_cast<T*>(&asset);
        if (!typed) {
            throw AssetError(std::string(path) + ": is a " + TypeKey::OfObject(asset).Name() +
                             ", not a " + TypeKey::Of<T>().Name());
        }
        return *typed;
    }
    SceneObject& LoadTemplate(std::string_view path);
    // A resource template by name, or null when there is no such file.
    SceneObject* FindResource(std::string_view name);
    bool HasScene(std::string_view name) const;
    // Builds scenes/<name>.json into the runtime's active scene.
    void BuildScene(const std::string& name, Runtime& runtime);

    // Registers a data asset made in code under a path (tests).
    void AddAsset(std::string path, std::unique_ptr<DataAsset> asset);

private:
    class Reader;
    std::filesystem::path FileOf(std::string_view path) const;

    std::filesystem::path _root;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> _assets;
    std::unordered_map<std::string, std::unique_ptr<SceneObject>> _templates;
    std::vector<std::string> _loading;  // paths being read, to report reference cycles
    // What the load in progress cached, in order (true: a template), so that a failure can take
    // back everything that may refer to what failed.
    std::vector<std::pair<bool, std::string>> _journal;
    void RollBack(size_t mark);
};

}  // namespace Engine
