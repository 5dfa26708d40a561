#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/sdl/FontLibrary.h"

namespace Testing {

// The font the game falls back on; scripts/setup installs it (fonts-dejavu-core).
inline std::filesystem::path SystemFontFile() {
    return Engine::FontLibrary::SystemFont;
}

#define ASSERT_SYSTEM_FONT()                                                             \
    ASSERT_TRUE(std::filesystem::exists(::Testing::SystemFontFile()))                    \
        << ::Testing::SystemFontFile() << " is missing: run scripts/setup (it installs " \
        << "fonts-dejavu-core)"

}  // namespace Testing
