#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"
#include "src/input/IJoystick.h"

namespace Rollshot::Input {

// The stick's model, without display or engine: a touch sets the centre, moves are offsets from
// it, cut at `_maxDistance` and remapped through the dead zones so that an offset length from
// `_innerDeadzone` to `_outerDeadzone` reads 0 to 1 in the touch's true direction. Embedded in
// the component that feeds it, which authors its settings (in screen pixels).
class VirtualJoystick : public IJoystick {
public:
    VirtualJoystick();
    VirtualJoystick(VirtualJoystick&&) noexcept = default;  // subscribers move with it
    VirtualJoystick& operator=(VirtualJoystick&&) noexcept = default;
    ~VirtualJoystick() override;

    static void DeclareFields(Engine::FieldTable<VirtualJoystick>& f);

    // For sticks made in code; authored ones are checked when read.
    void Configure(float innerDeadzone, float outerDeadzone, float maxDistance);
    float InnerDeadzone() const { return _innerDeadzone; }
    float OuterDeadzone() const { return _outerDeadzone; }
    float MaxDistance() const { return _maxDistance; }
    // What is wrong with the settings, or none.
    std::optional<std::string> SettingsProblem() const;

    Engine::Vec2 RawPosition() const override { return _rawPosition; }
    Engine::Vec2 NormalizedRawPosition() const override { return _normalizedRawPosition; }
    Engine::Vec2 AdjustedPosition() const override { return _adjustedPosition; }
    Engine::Vec2 NormalizedAdjustedPosition() const override { return _normalizedAdjustedPosition; }
    Engine::Vec2 StartPosition() const { return _startPosition; }
    bool IsTouching() const { return _touchInputActive; }

    Engine::Event<Engine::Vec2>& OnInputStarted() override { return _events->started; }
    Engine::Event<Engine::Vec2>& OnUpdate() override { return _events->update; }
    Engine::Event<Engine::Vec2>& OnInputChanged() override { return _events->changed; }
    Engine::Event<>& OnInputReleased() override { return _events->released; }
    Engine::Event<>& OnInputBeforeRelease() override { return _events->beforeRelease; }

    // A touch began at `position` (screen pixels).
    void StartInput(Engine::Vec2 position);
    // The touch moved.
    void InputChanged(Engine::Vec2 position) { ProcessInput(position); }
    // The touch ended: before-release (last values intact), changed with zero, released.
    void InputReleased();
    // A touch that ends without being a release gesture (the stick was switched off under the
    // finger, the window lost focus): changed with zero and released, with no before-release,
    // so nothing reads it as a flick. Without a touch it only clears the values.
    void CancelInput();
    // Once per frame: OnUpdate with the normalized adjusted position.
    void Update();
    void ResetValues() override;
    void OnValidate() {}
    void DrawGizmos(Engine::Transform& /*transform*/) override {}

private:
    void ProcessInput(Engine::Vec2 point);

    struct Events {
        Engine::Event<Engine::Vec2> started;
        Engine::Event<Engine::Vec2> update;
        Engine::Event<Engine::Vec2> changed;
        Engine::Event<> released;
        Engine::Event<> beforeRelease;
    };
    std::unique_ptr<Events> _events;

    float _innerDeadzone = 20.0f;
    float _outerDeadzone = 120.0f;
    float _maxDistance = 150.0f;
    bool _touchInputActive = false;
    Engine::Vec2 _startPosition;
    Engine::Vec2 _rawPosition;
    Engine::Vec2 _normalizedRawPosition;
    Engine::Vec2 _adjustedPosition;
    Engine::Vec2 _normalizedAdjustedPosition;
};

}  // namespace Rollshot::Input

// Authored sticks are read like any nested record, then checked, so that a broken setting names
// its file and field.
template <>
struct Engine::FieldCodec<Rollshot::Input::VirtualJoystick> {
    static const FieldList& Fields() {
        static const FieldList fields = FieldsOf<Rollshot::Input::VirtualJoystick>();
        return fields;
    }
    static void Read(const Json& v, Rollshot::Input::VirtualJoystick& out, ReadContext& ctx) {
        ReadFields(Fields(), &out, v, ctx, "VirtualJoystick");
        if (auto problem = out.SettingsProblem()) {
            ctx.Fail(*problem);
        }
    }
    static void Copy(const Rollshot::Input::VirtualJoystick& from,
                     Rollshot::Input::VirtualJoystick& to, const CloneMap& map) {
        CopyFields(Fields(), &from, &to, map);
    }
};
