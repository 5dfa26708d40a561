/*
 * Declares a screen whose single parameter is the hero to announce. The opener passes it through
 * UIFrame's Open and can poll IsOpened to learn when the player has closed the screen.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Rollshot::Combat {
class HeroData;
}

namespace Rollshot::Home {

struct HeroUnlockedParameters {
    // Points to a hero owned elsewhere; null is accepted and leaves the name and portrait as they
    // are.
    const Rollshot::Combat::HeroData* UnlockedHero = nullptr;
};

// Announces a hero that has just been unlocked; the player closes it.
class HeroUnlockedScreen : public Rollshot::UI::UIScreen<HeroUnlockedParameters> {
public:
    using ScreenParameters = HeroUnlockedParameters;

    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Text* heroNameText = nullptr;
    Engine::UI::Image* portraitImage = nullptr;  // optional

    static void DeclareFields(Engine::FieldTable<HeroUnlockedScreen>& f);

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    Engine::Subscription _close;
};

}  // namespace Rollshot::Home
