#pragma once

#include <string>

namespace Engine {
class SceneObject;
}

namespace Engine::UI {

class RectTransform;

// Makes the user-interface classes known to authored content.
void RegisterTypes();

// A new active object with a rectangle, under `parent` in its space (a root of the active scene
// when null).
RectTransform& CreateUiObject(std::string name, SceneObject* parent = nullptr);

}  // namespace Engine::UI
