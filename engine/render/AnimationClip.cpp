/*
 * Ties the keys of an authored clip to members: the clip's table takes in lists of curves and
 * events whose element types declare their own tables here, so changing a key string also means
 * changing the content that uses it.
 */
#include "engine/render/AnimationClip.h"

namespace Engine {

void AnimationCurveBinding::DeclareFields(FieldTable<AnimationCurveBinding>& f) {
    f.Field("path", &AnimationCurveBinding::path);
    f.Field("component", &AnimationCurveBinding::component);
    f.Field("property", &AnimationCurveBinding::property);
    f.Field("curve", &AnimationCurveBinding::curve);
}

void AnimationEvent::DeclareFields(FieldTable<AnimationEvent>& f) {
    f.Field("time", &AnimationEvent::time);
    f.Field("function", &AnimationEvent::function);
}

void AnimationClip::DeclareFields(FieldTable<AnimationClip>& f) {
    f.Field("length", &AnimationClip::length);
    f.Field("loop", &AnimationClip::loop);
    f.Field("curves", &AnimationClip::curves);
    f.Field("events", &AnimationClip::events);
}

}  // namespace Engine
