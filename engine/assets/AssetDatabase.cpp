#include "engine/assets/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

const std::array<std::string_view, 9> kObjectKeys = {"name",       "active",   "layer",
                                                     "position",   "rotation", "scale",
                                                     "components", "children", "template"};

std::string Join(const std::string& path, const std::string& member) {
    return path.empty() ? member : path + "." + member;
}

}  // namespace

// Reads one file: a data asset, a template or a scene.
class AssetDatabase::Reader final : public ReadContext {
public:
    Reader(AssetDatabase& db, std::string displayName) : _db(db) { file = std::move(displayName); }

    DataAsset* ResolveAsset(std::string_view path, TypeKey /*type*/) override {
        return &_db.LoadAsset(path);  // the field checks the class of what it gets
    }

    SceneObject* ResolveObject(std::string_view reference) override {
        if (reference.starts_with('@')) {
            return &_db.LoadTemplate(reference.substr(1));
        }
        std::string_view path = reference.substr(1);
        if (_templateRoot) {
            return _templateRoot->Find(path);
        }
        // In a scene the first name is a root object made by this scene.
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        for (SceneObject* root : _sceneRoots) {
            if (root->Name() == head) {
                return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
            }
        }
        return nullptr;
    }

    // Makes the object's own state, components and children; fields are read later, once every
    // object of the file exists, so that references can point anywhere in it.
    void Build(const Json& desc, SceneObject& object, const std::string& path) {
        if (!desc.is_object()) {
            Fail("expected an object description");
        }
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
                SetPath(path);
                Fail("unknown member \"" + it.key() + "\" of an object");
            }
        }
        ApplyObjectState(desc, object, path);
        if (auto it = desc.find("components"); it != desc.end()) {
            SetPath(Join(path, "components"));
            size_t n = ArraySize(*it);
            for (size_t i = 0; i < n; ++i) {
                std::string componentPath = Join(path, "components[" + std::to_string(i) + "]");
                SetPath(componentPath);
                const Json& c = (*it)[i];
                if (!c.is_object() || !c.contains("type")) {
                    Fail("expected a component {\"type\": ..., fields}");
                }
                std::string type;
                {
                    PathScope scope(*this, "type");
                    type = ReadString(c["type"]);
                }
                const ClassInfo* info = ClassRegistry::Find(type);
                if (!info || info->kind != ClassKind::Component || !info->create) {
                    PathScope scope(*this, "type");
                    Fail("unknown component type \"" + type + "\"");
                }
                auto made = info->create();
                auto* component = static_cast<Component*>(made.release());
                object.AttachComponent(std::unique_ptr<Component>(component));
                _pending.push_back({component, info, &c, componentPath});
            }
        }
        if (auto it = desc.find("children"); it != desc.end()) {
            SetPath(Join(path, "children"));
            size_t n = ArraySize(*it);
            for (size_t i = 0; i < n; ++i) {
                std::string childPath = Join(path, "children[" + std::to_string(i) + "]");
                const Json& c = (*it)[i];
                SetPath(childPath);
                if (c.is_object() && c.contains("template")) {
                    Fail("templates inside templates are not supported; place them in the scene");
                }
                SceneObject& child = object.CreateChild(NameOf(c, childPath));
                Build(c, child, childPath);
            }
        }
    }

    void ApplyObjectState(const Json& desc, SceneObject& object, const std::string& path) {
        SetPath(path);
        if (auto it = desc.find("active"); it != desc.end()) {
            PathScope scope(*this, "active");
            object.SetActive(ReadBool(*it));
        }
        if (auto it = desc.find("layer"); it != desc.end()) {
            PathScope scope(*this, "layer");
            object.SetLayer(Layers::Register(ReadString(*it)));
        }
        Transform& t = object.GetTransform();
        if (auto it = desc.find("position"); it != desc.end()) {
            PathScope scope(*this, "position");
            t.SetLocalPosition(ReadVec3(*it));
        }
        if (auto it = desc.find("rotation"); it != desc.end()) {
            PathScope scope(*this, "rotation");
            t.SetLocalRotation(ReadQuat(*it));
        }
        if (auto it = desc.find("scale"); it != desc.end()) {
            PathScope scope(*this, "scale");
            t.SetLocalScale(ReadVec3(*it));
        }
    }

    std::string NameOf(const Json& desc, const std::string& path) {
        SetPath(path);
        if (!desc.is_object()) {
            Fail("expected an object description");
        }
        auto it = desc.find("name");
        if (it == desc.end()) {
            return "Object";
        }
        PathScope scope(*this, "name");
        return ReadString(*it);
    }

    void ReadPendingFields() {
        for (const auto& p : _pending) {
            SetPath(p.path);
            ReadFields(p.info->fields, p.component, *p.desc, *this, p.info->name);
        }
        _pending.clear();
    }

    SceneObject* _templateRoot = nullptr;
    std::vector<SceneObject*> _sceneRoots;

private:
    struct Pending {
        Component* component;
        const ClassInfo* info;
        const Json* desc;
        std::string path;
    };
    AssetDatabase& _db;
    std::vector<Pending> _pending;
};

AssetDatabase::AssetDatabase(std::filesystem::path root) : _root(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Install(Runtime& runtime, std::filesystem::path root) {
    auto db = std::make_shared<AssetDatabase>(std::move(root));
    AssetDatabase& ref = *db;
    runtime.SetService(db);
    runtime.SetSceneLoader(
        [&ref](const std::string& name, Runtime& rt) { ref.BuildScene(name, rt); });
    return ref;
}

AssetDatabase& AssetDatabase::Instance() {
    AssetDatabase* db = Runtime::Instance().FindService<AssetDatabase>();
    if (!db) {
        throw std::logic_error("no asset database is installed");
    }
    return *db;
}

std::filesystem::path AssetDatabase::FileOf(std::string_view path) const {
    return _root / (std::string(path) + ".json");
}

namespace {

std::string DisplayName(const std::filesystem::path& root, std::string_view path) {
    return (root.filename() / (std::string(path) + ".json")).generic_string();
}

Json ParseFile(const std::filesystem::path& file, const std::string& display) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AssetError(display + ": no such file");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw AssetError(display + ": not valid JSON: " + e.what());
    }
}

}  // namespace

DataAsset& AssetDatabase::LoadAsset(std::string_view path) {
    std::string key(path);
    if (auto it = _assets.find(key); it != _assets.end()) {
        return *it->second;
    }
    std::string display = DisplayName(_root, path);
    Json json = ParseFile(FileOf(path), display);
    Reader reader(*this, display);
    if (!json.is_object() || !json.contains("type")) {
        reader.Fail("expected a data asset {\"type\": ..., fields}");
    }
    const ClassInfo* info = nullptr;
    {
        ReadContext::PathScope scope(reader, "type");
        std::string type = reader.ReadString(json["type"]);
        info = ClassRegistry::Find(type);
        if (!info || info->kind != ClassKind::DataAsset || !info->create) {
            reader.Fail("unknown data asset type \"" + type + "\"");
        }
    }
    auto made = info->create();
    auto* asset = static_cast<DataAsset*>(made.release());
    asset->SetAssetPath(key);
    // Cached before its fields are read, so that assets can refer to each other in a circle.
    auto& slot = _assets[key];
    slot.reset(asset);
    try {
        ReadFields(info->fields, asset, json, reader, info->name);
        asset->OnFieldsRead(reader);
    } catch (...) {
        _assets.erase(key);
        throw;
    }
    return *asset;
}

SceneObject& AssetDatabase::LoadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = _templates.find(key); it != _templates.end()) {
        return *it->second;
    }
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        throw AssetError(DisplayName(_root, path) + ": refers to itself through its references");
    }
    std::string display = DisplayName(_root, path);
    Json json = ParseFile(FileOf(path), display);
    Reader reader(*this, display);
    _loading.push_back(key);
    try {
        auto root = SceneObject::CreateTemplate(reader.NameOf(json, ""));
        reader._templateRoot = root.get();
        reader.Build(json, *root, "");
        reader.ReadPendingFields();
        _loading.pop_back();
        auto& slot = _templates[key];
        slot = std::move(root);
        return *slot;
    } catch (...) {
        _loading.pop_back();
        throw;
    }
}

SceneObject* AssetDatabase::FindResource(std::string_view name) {
    std::string path = "resources/" + std::string(name);
    if (!std::filesystem::exists(FileOf(path))) {
        return nullptr;
    }
    return &LoadTemplate(path);
}

bool AssetDatabase::HasScene(std::string_view name) const {
    return std::filesystem::exists(FileOf("scenes/" + std::string(name)));
}

void AssetDatabase::BuildScene(const std::string& name, Runtime& runtime) {
    std::string path = "scenes/" + name;
    std::string display = DisplayName(_root, path);
    if (!HasScene(name)) {
        throw AssetError("no scene \"" + name + "\" (" + display + ")");
    }
    Json json = ParseFile(FileOf(path), display);
    Reader reader(*this, display);
    if (!json.is_object() || !json.contains("objects")) {
        reader.Fail("expected a scene {\"objects\": [...]}");
    }
    runtime.BuildBatch([&] {
        const Json& objects = json["objects"];
        ReadContext::PathScope scope(reader, "objects");
        size_t n = reader.ArraySize(objects);
        for (size_t i = 0; i < n; ++i) {
            std::string objectPath = "objects[" + std::to_string(i) + "]";
            const Json& desc = objects[i];
            if (desc.is_object() && desc.contains("template")) {
                std::string ref;
                {
                    ReadContext::PathScope s2(reader, i);
                    ReadContext::PathScope s3(reader, "template");
                    ref = reader.ReadReference(desc["template"]);
                    if (ref[0] != '@') {
                        reader.Fail("expected a template reference \"@path\"");
                    }
                }
                SceneObject& tmpl = LoadTemplate(std::string_view(ref).substr(1));
                SceneObject& object = runtime.Instantiate(tmpl);
                for (auto it = desc.begin(); it != desc.end(); ++it) {
                    static const std::array<std::string_view, 6> allowed = {
                        "template", "name", "active", "position", "rotation", "scale"};
                    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                        ReadContext::PathScope s2(reader, i);
                        reader.Fail(
                            "a template instance takes only name, active, position, "
                            "rotation and scale, not \"" +
                            it.key() + "\"");
                    }
                }
                if (desc.contains("name")) {
                    object.SetName(reader.NameOf(desc, objectPath));
                }
                reader.ApplyObjectState(desc, object, objectPath);
                reader._sceneRoots.push_back(&object);
                continue;
            }
            SceneObject& object = runtime.CreateObject(reader.NameOf(desc, objectPath));
            reader._sceneRoots.push_back(&object);
            reader.Build(desc, object, objectPath);
        }
        reader.ReadPendingFields();
    });
}

void AssetDatabase::AddAsset(std::string path, std::unique_ptr<DataAsset> asset) {
    asset->SetAssetPath(path);
    _assets[std::move(path)] = std::move(asset);
}

}  // namespace Engine
