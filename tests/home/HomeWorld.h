#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/composition/InjectionContainer.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/home/HomeManager.h"
#include "src/home/SagaMapController.h"
#include "src/toolbox/SceneSearch.h"
#include "tests/backend/GameWorld.h"
#include "tests/support/TempDir.h"

namespace Testing {

// The whole game from a fresh data directory, booted into the shipped home scene.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<GameWorld>(data.Path());
        world->Boot();
        ASSERT_TRUE(world->RunUntil([&] { return world->AtHome(); }));
        world->RunFrames(2);
    }
    void TearDown() override { world.reset(); }

    template <typename T>
    T* Find() {
        return Rollshot::Toolbox::FindInLoadedScenes<T>(world->Runtime());
    }
    template <typename T>
    T* Bound() {
        return Rollshot::Composition::InjectionContainer::Instance().Injector().Get<T>();
    }
    Rollshot::Data::PlayerModel& Player() { return *Bound<Rollshot::Data::PlayerModel>(); }
    Rollshot::Data::CurrencyModel& Wallet() { return *Bound<Rollshot::Data::CurrencyModel>(); }
    void SetCoins(float coins) {
        Wallet().ChangeCurrency("coin", coins - Wallet().GetValue("coin"));
    }
    static void Click(Engine::UI::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable);
        button->onClick.Raise();
    }
    // Leaves home and comes back, as after a run.
    void ReturnHome() {
        world->Runtime().LoadScene("HomeScene");
        world->RunFrames(3);
        ASSERT_TRUE(world->AtHome());
    }

    TempDir data;
    std::unique_ptr<GameWorld> world;
};

inline std::string TextOf(const Engine::UI::Text* text) {
    return text ? text->text : "<no label>";
}

inline bool Shown(const Engine::SceneObject* object) {
    return object && object->ActiveSelf();
}

}  // namespace Testing
