#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine {
class AnimationClip;
class Transform;
namespace UI {
class Image;
class RectTransform;
}  // namespace UI
}  // namespace Engine

namespace Rollshot::UI {

// The root of one flying element: its images all show the payload's sprite; optional clips play
// when it appears at the origin and when it reaches the target (on its Animator).
class DooberElement : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<DooberElement>& f);

    // A plain element under `parent`: a "Doober" rectangle with one "Image" filling it, inactive.
    static DooberElement& Create(Engine::Transform& parent);

    const Engine::AnimationClip* AnimIn() const { return animIn; }
    const Engine::AnimationClip* AnimOut() const { return animOut; }
    Engine::UI::RectTransform* Rect() const { return _rectTransform; }
    const std::vector<Engine::UI::Image*>& Images() const { return _images; }

    // Empty clears them.
    void SetSprite(const std::string& sprite);

    void OnCreate() override;

private:
    const Engine::AnimationClip* animIn = nullptr;
    const Engine::AnimationClip* animOut = nullptr;
    std::vector<Engine::UI::Image*> _images;
    Engine::UI::RectTransform* _rectTransform = nullptr;
};

}  // namespace Rollshot::UI
