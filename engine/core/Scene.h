#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// A loaded scene: it owns its root objects.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    // The first root object of this name, or null.
    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class Runtime;
    friend class Transform;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace Engine
