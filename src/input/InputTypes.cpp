/*
 * Registers the four stick components in the engine's class registry; VirtualJoystick is absent
 * because it is a record nested in two of them, not a component.
 */
#include "src/input/InputTypes.h"

#include "engine/core/Reflection.h"
#include "src/input/KeyboardStickDriver.h"
#include "src/input/MultiJoystick.h"
#include "src/input/SingleJoystick.h"
#include "src/input/UIJoystick.h"

namespace Rollshot::Input {

void RegisterTypes() {
    Engine::ClassRegistry::Register<SingleJoystick>();
    Engine::ClassRegistry::Register<MultiJoystick>();
    Engine::ClassRegistry::Register<UIJoystick>();
    Engine::ClassRegistry::Register<KeyboardStickDriver>();
}

}  // namespace Rollshot::Input
