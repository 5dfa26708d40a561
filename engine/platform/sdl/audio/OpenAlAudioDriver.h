#pragma once

#include <memory>

#include "engine/audio/AudioDriver.h"

namespace Engine {

// Sound through OpenAL Soft: one OpenAL source per voice, one buffer per clip (kept until the
// driver goes). Sounds are not placed in space; every voice plays at the listener. Null when
// there is no device or it cannot be opened.
std::unique_ptr<AudioDriver> CreateOpenAlAudioDriver();

// The desktop's audio driver: OpenAL when a device opens, else the null driver with a warning,
// so that the game runs on machines without sound.
std::unique_ptr<AudioDriver> CreateDesktopAudioDriver();

}  // namespace Engine
