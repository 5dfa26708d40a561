#pragma once

#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Engine {

// One animated float of a clip: the object at `path` below the animator's object ("" for the
// animator's own object, "Panel/Icon" for a descendant), the class that holds the property
// ("Transform", "Image", "RectTransform", ...), the property and its curve over the clip's time.
struct AnimationCurveBinding {
    std::string path;
    std::string component = "Transform";
    std::string property;
    Curve curve;

    static void DeclareFields(FieldTable<AnimationCurveBinding>& f);
};

// A named moment of a clip: the animator tells its object's receivers when playback passes it.
struct AnimationEvent {
    float time = 0;
    std::string function;

    static void DeclareFields(FieldTable<AnimationEvent>& f);
};

// Curves over time that drive transform, colour and user-interface properties, with events at
// clip times. Authored as a data asset:
//   {"type": "AnimationClip", "length": 0.25, "loop": false,
//    "curves": [{"path": "Panel", "component": "Transform", "property": "localScale.x",
//                "curve": [[0, 0.8], [0.25, 1]]}],
//    "events": [{"time": 0.25, "function": "Shown"}]}
class AnimationClip : public DataAsset {
public:
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events;

    static void DeclareFields(FieldTable<AnimationClip>& f);

    float Length() const { return length > 0 ? length : 0.0f; }
};

}  // namespace Engine
