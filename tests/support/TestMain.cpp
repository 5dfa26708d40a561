#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests capture what they assert on; the console only shows errors.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
