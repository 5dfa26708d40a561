/*
 * Turns JSON files under a content folder into data assets, object templates and scenes, and
 * caches the first two by path. A load parses its file, looks up the classes it names and lets a
 * Reader fill their fields; a reference met there calls LoadAsset or LoadTemplate again, so loads
 * nest. For templates and scenes the Reader first builds the object tree and only then reads
 * component fields. _journal records what was cached while an asset is still being read, so that a
 * failure can also remove finished content that points to it. Install has to run before Instance.
 */
#include "engine/assets/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// Build rejects a member that is not listed here, so a misspelled one is reported instead of
// silently ignored. A new member of an object description has to be added here too.
const std::array<std::string_view, 9> kObjectKeys = {"name",       "active",   "layer",
                                                     "position",   "rotation", "scale",
                                                     "components", "children", "template"};

// Builds the field path shown in errors: "objects[2]" and "components" give
// "objects[2].components", while an empty path, as at the root of a template, adds no leading dot.
std::string Join(const std::string& path, const std::string& member) {
    return path.empty() ? member : path + "." + member;
}

// Deeper hierarchies are authoring accidents; the limit keeps the recursive tree walks of the
// loader and the runtime far from the end of the stack.
constexpr int kMaxDepth = 64;

// The name used in messages, starting at the content folder: "heroes/ranger" under /game/content
// becomes "content/heroes/ranger.json".
std::string DisplayName(const std::filesystem::path& root, std::string_view path) {
    return (root.filename() / (std::string(path) + ".json")).generic_string();
}

// "heroes/ranger": names below the content folder only, never "..", "/etc" or "a//b".
bool IsContentPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    size_t start = 0;
    // Runs while start equals the size too, so that a trailing slash is caught: in "heroes/" the
    // second part starts at 7, the very end, is empty and is refused. For "heroes" start becomes
    // 7, past the size of 6, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view part = path.substr(start, end - start);
        // The length of 3 is given because the set contains a NUL, at which a view made from the
        // bare literal would end. Backslash and colon are refused since Windows reads them as a
        // separator and a drive or stream mark.
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

// Reads one file: a data asset, a template or a scene.
class AssetDatabase::Reader final : public ReadContext {
public:
    Reader(AssetDatabase& db, std::string displayName) : _db(db) { file = std::move(displayName); }

    DataAsset* ResolveAsset(std::string_view path, TypeKey /*type*/) override {
        CheckReference(path, _db._assets);
        return &_db.LoadAsset(path);  // the field checks the class of what it gets
    }

    // "@path" loads a template file; otherwise the first character is dropped and the rest is
    // looked up among the objects of the file being read. For "#Stage/Door" a scene takes its root
    // "Stage" and searches that for "Door", while a template searches for the whole path from its
    // own root. An unknown scene root gives null. The reference must not be empty, as substr(1)
    // would throw.
    SceneObject* ResolveObject(std::string_view reference) override {
        if (reference.starts_with('@')) {
            CheckReference(reference.substr(1), _db._templates);
            return &_db.LoadTemplate(reference.substr(1));
        }
        std::string_view path = reference.substr(1);
        if (_templateRoot) {
            return _templateRoot->Find(path);
        }
        // In a scene the first name is a root object made by this scene.
        size_t slash = path.find('/');
        auto it = _sceneRoots.find(std::string(path.substr(0, slash)));
        if (it == _sceneRoots.end()) {
            return nullptr;
        }
        return slash == std::string_view::npos ? it->second
                                               : it->second->Find(path.substr(slash + 1));
    }

    // The referring file and field name a reference that leaves the content folder or names no
    // file.
    template <typename Cache>
    void CheckReference(std::string_view path, const Cache& cache) {
        if (!IsContentPath(path)) {
            Fail("\"@" + std::string(path) + "\" is not a path inside the content folder");
        }
        // The cache is asked first because an asset added through AddAsset need not have a file.
        if (!cache.contains(std::string(path)) && !std::filesystem::exists(_db.FileOf(path))) {
            Fail("\"@" + std::string(path) + "\" names no asset (no " +
                 DisplayName(_db._root, path) + ")");
        }
    }

    // Makes the object's own state, components and children; fields are read later, once every
    // object of the file exists, so that references can point anywhere in it.
    void Build(const Json& desc, SceneObject& object, const std::string& path, int depth = 0) {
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
                // The kind is checked as well as the name: a data asset class is registered in the
                // same place, and the cast to Component below is valid only for a component.
                if (!info || info->kind != ClassKind::Component || !info->create) {
                    PathScope scope(*this, "type");
                    Fail("unknown component type \"" + type + "\"");
                }
                auto made = info->create();
                // The pointer is released and wrapped again because create() hands out the base
                // type, while AttachComponent takes ownership of a Component.
                auto* component = static_cast<Component*>(made.release());
                object.AttachComponent(std::unique_ptr<Component>(component));
                _pending.push_back({component, info, &c, componentPath});
            }
        }
        if (auto it = desc.find("children"); it != desc.end()) {
            SetPath(Join(path, "children"));
            size_t n = ArraySize(*it);
            // The root has depth 0, so objects exist at depths 0 to 63. One at depth 63 may have
            // an empty children list but no child.
            if (n > 0 && depth + 1 >= kMaxDepth) {
                Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
            }
            for (size_t i = 0; i < n; ++i) {
                std::string childPath = Join(path, "children[" + std::to_string(i) + "]");
                const Json& c = (*it)[i];
                SetPath(childPath);
                if (c.is_object() && c.contains("template")) {
                    Fail("templates inside templates are not supported; place them in the scene");
                }
                // NameOf also checks that the description is an object, before a child is made
                // from it.
                SceneObject& child = object.CreateChild(NameOf(c, childPath));
                Build(c, child, childPath, depth + 1);
            }
        }
    }

    // Touches only what the description contains. BuildScene relies on this for template
    // instances, which keep the template's values for every member left out.
    void ApplyObjectState(const Json& desc, SceneObject& object, const std::string& path) {
        SetPath(path);
        if (auto it = desc.find("active"); it != desc.end()) {
            PathScope scope(*this, "active");
            object.SetActive(ReadBool(*it));
        }
        if (auto it = desc.find("layer"); it != desc.end()) {
            PathScope scope(*this, "layer");
            std::string name = ReadString(*it);
            int layer = -1;
            // The layer registry knows nothing of files, so its error is raised again through
            // Fail, which adds the file and the "layer" field.
            try {
                layer = Layers::Register(name);
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            object.SetLayer(layer);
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
            // A missing name is allowed and gets this default; callers that want to keep an
            // existing name must check for the member themselves.
            return "Object";
        }
        PathScope scope(*this, "name");
        return ReadString(*it);
    }

    // Has to run after the last Build of the file, since a field may refer to an object described
    // further down. A reference read here may load another file, but that load uses its own
    // Reader, so _pending does not change during the loop.
    void ReadPendingFields() {
        for (const auto& p : _pending) {
            SetPath(p.path);
            ReadFields(p.info->fields, p.component, *p.desc, *this, p.info->name);
        }
        _pending.clear();
    }

    // The JSON library's own errors get the file and the field path like every other.
    template <typename F>
    void Guarded(F&& read) {
        // Only the JSON library's exceptions are converted. An error from a nested load passes
        // through unchanged and keeps naming the file it arose in.
        try {
            read();
        } catch (const Json::exception& e) {
            Fail(e.what());
        }
    }

    // The first root of each name that the scene made, for "#Name/child" references.
    void AddSceneRoot(SceneObject& root) { _sceneRoots.emplace(root.Name(), &root); }

    // Set while a template is read and null otherwise; ResolveObject uses it to choose where a
    // local reference is looked up.
    SceneObject* _templateRoot = nullptr;
    std::unordered_map<std::string, SceneObject*> _sceneRoots;

private:
    struct Pending {
        Component* component;
        const ClassInfo* info;
        // Points into the parsed document, which therefore has to outlive ReadPendingFields.
        // LoadTemplate and BuildScene both keep it in a local variable until then.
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
    // The loader captures a plain reference; the shared pointer given to SetService is what keeps
    // the database alive for it.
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

// Throws for a path outside the content folder instead of returning it, so callers that want a
// plain no for such a name test IsContentPath first.
std::filesystem::path AssetDatabase::FileOf(std::string_view path) const {
    if (!IsContentPath(path)) {
        throw AssetError("\"" + std::string(path) + "\" is not a path inside the content folder");
    }
    return _root / (std::string(path) + ".json");
}

namespace {

Json ParseFile(const std::filesystem::path& file, const std::string& display) {
    // Opened as binary so that the parser gets the bytes as they are, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AssetError(display + ": no such file");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::exception& e) {
        // Syntax errors and numbers too large for a double alike.
        throw AssetError(display + ": not valid JSON: " + e.what());
    }
}

}  // namespace

// A circle of assets ends at the cache lookup: if A refers to B and B to A, the inner request for
// A gets the asset whose fields are still being read. Code that runs during a load must not count
// on a referenced asset being complete.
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
        // As with components, the kind check is what makes the cast to DataAsset below valid.
        if (!info || info->kind != ClassKind::DataAsset || !info->create) {
            reader.Fail("unknown data asset type \"" + type + "\"");
        }
    }
    auto made = info->create();
    auto* asset = static_cast<DataAsset*>(made.release());
    asset->SetAssetPath(key);
    // Cached before its fields are read, so that assets can refer to each other in a circle.
    size_t mark = _journal.size();
    // Journalled before any field is read, so entries added by nested loads come after this one
    // and a rollback to the mark removes them all.
    _journal.push_back({false, key});
    auto& slot = _assets[key];
    slot.reset(asset);
    try {
        reader.Guarded([&] {
            ReadFields(info->fields, asset, json, reader, info->name);
            // Inside the try block, so an asset that rejects its own values here is rolled back
            // like one with an unreadable field.
            asset->OnFieldsRead(reader);
        });
    } catch (...) {
        RollBack(mark);
        throw;
    }
    // The journal was empty at the start, so no other asset further out is half read. Nothing that
    // was cached can point to unfinished content any more, and the entries are dropped.
    if (mark == 0) {
        _journal.clear();
    }
    return *asset;
}

// Unlike an asset, a template is cached only once it is complete, so a circle cannot be served
// from the cache and has to be refused.
SceneObject& AssetDatabase::LoadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = _templates.find(key); it != _templates.end()) {
        return *it->second;
    }
    // If template a refers to b and b to a, _loading holds a and b when a is asked for again, and
    // the load stops here instead of recursing without end. A circle that passes through an asset
    // is caught as well.
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        throw AssetError(DisplayName(_root, path) + ": refers to itself through its references");
    }
    std::string display = DisplayName(_root, path);
    Json json = ParseFile(FileOf(path), display);
    Reader reader(*this, display);
    _loading.push_back(key);
    size_t mark = _journal.size();
    try {
        auto root = SceneObject::CreateTemplate(reader.NameOf(json, ""));
        // Set before Build and the field pass, so that local references are looked up inside this
        // template.
        reader._templateRoot = root.get();
        reader.Guarded([&] {
            reader.Build(json, *root, "");
            reader.ReadPendingFields();
        });
        _loading.pop_back();
        auto& slot = _templates[key];
        slot = std::move(root);
        // Recorded although the template is finished: an asset further out that is still being
        // read may fail, and this template may point to it.
        _journal.push_back({true, key});
        if (mark == 0) {
            _journal.clear();
        }
        return *slot;
    } catch (...) {
        _loading.pop_back();
        RollBack(mark);
        throw;
    }
}

// Null means that there is no such file or that the name is not a valid path. A file that exists
// but cannot be read still throws from LoadTemplate.
SceneObject* AssetDatabase::FindResource(std::string_view name) {
    std::string path = "resources/" + std::string(name);
    if (!IsContentPath(path) || !std::filesystem::exists(FileOf(path))) {
        return nullptr;
    }
    return &LoadTemplate(path);
}

bool AssetDatabase::HasScene(std::string_view name) const {
    std::string path = "scenes/" + std::string(name);
    // The path is tested first because FileOf would throw for a name such as "../x", where the
    // answer here is simply false.
    return IsContentPath(path) && std::filesystem::exists(FileOf(path));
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
    // Objects and their fields are handled within one batch, with the field pass last.
    runtime.BuildBatch([&] {
        reader.Guarded([&] {
            const Json& objects = json["objects"];
            ReadContext::PathScope scope(reader, "objects");
            size_t n = reader.ArraySize(objects);
            for (size_t i = 0; i < n; ++i) {
                std::string objectPath = "objects[" + std::to_string(i) + "]";
                const Json& desc = objects[i];
                if (desc.is_object() && desc.contains("template")) {
                    SceneObject* tmpl = nullptr;
                    {
                        ReadContext::PathScope s2(reader, i);
                        ReadContext::PathScope s3(reader, "template");
                        std::string ref = reader.ReadReference(desc["template"]);
                        // A reference to an object of the scene itself is refused; an instance has
                        // to come from a template file.
                        if (ref[0] != '@') {
                            reader.Fail("expected a template reference \"@path\"");
                        }
                        tmpl = reader.ResolveObject(ref);
                    }
                    // The instance's component fields were read when its template was loaded, so
                    // this branch leaves nothing for ReadPendingFields.
                    SceneObject& object = runtime.Instantiate(*tmpl);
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
                    // Asked only when the member is there, since NameOf would answer "Object" for
                    // a missing one and overwrite the name that the instance already has.
                    if (desc.contains("name")) {
                        object.SetName(reader.NameOf(desc, objectPath));
                    }
                    reader.ApplyObjectState(desc, object, objectPath);
                    // Comes after SetName because the root is filed under the name it has at this
                    // moment.
                    reader.AddSceneRoot(object);
                    continue;
                }
                SceneObject& object = runtime.CreateObject(reader.NameOf(desc, objectPath));
                reader.AddSceneRoot(object);
                reader.Build(desc, object, objectPath);
            }
            // Waits for the whole list, so a field in objects[0] can refer to a root made by the
            // last entry.
            reader.ReadPendingFields();
        });
    });
}

void AssetDatabase::RollBack(size_t mark) {
    // Whatever was cached since may point into the content that failed: it goes too, from the
    // latest on, and is read again the next time it is asked for.
    while (_journal.size() > mark) {
        // Both names refer into the last entry, so it is popped only after the erase. With a mark
        // of 1 and a journal of A, B, T, first T and then B go, while A is left to the handler of
        // its own load.
        auto& [isTemplate, key] = _journal.back();
        // The flag is needed because the two caches are separate and the same path may be a key in
        // both.
        if (isTemplate) {
            _templates.erase(key);
        } else {
            _assets.erase(key);
        }
        _journal.pop_back();
    }
}

// Files an asset made in code, so that LoadAsset and references find it without a file. An asset
// already under that path is replaced, and references to the old one must not be used afterwards.
// There is no journal entry, so a failing load elsewhere does not remove it.
void AssetDatabase::AddAsset(std::string path, std::unique_ptr<DataAsset> asset) {
    // Set before the next line, which moves the path away.
    asset->SetAssetPath(path);
    _assets[std::move(path)] = std::move(asset);
}

}  // namespace Engine
