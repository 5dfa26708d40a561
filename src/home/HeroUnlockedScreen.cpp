/*
 * Shows the hero passed in the parameters by copying its name and portrait into the widgets on
 * opening; the close button is wired earlier, at creation.
 */
#include "src/home/HeroUnlockedScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/gameplay/combat/HeroData.h"

namespace Rollshot::Home {

void HeroUnlockedScreen::DeclareFields(Engine::FieldTable<HeroUnlockedScreen>& f) {
    f.Field("closeButton", &HeroUnlockedScreen::closeButton);
    f.Field("heroNameText", &HeroUnlockedScreen::heroNameText);
    f.Field("portraitImage", &HeroUnlockedScreen::portraitImage);
}

void HeroUnlockedScreen::OnCreated() {
    if (closeButton) {
        _close = closeButton->onClick.Subscribe([this] { Close(); });
    }
}

void HeroUnlockedScreen::OnOpened() {
    const Rollshot::Combat::HeroData* hero = Parameters().UnlockedHero;
    // Without a hero the widgets are left untouched, so they keep the text and sprite they already
    // had.
    if (!hero) {
        return;
    }
    if (heroNameText) {
        heroNameText->text = hero->HeroName;
    }
    if (portraitImage) {
        portraitImage->SetSprite(hero->Portrait);
    }
}

}  // namespace Rollshot::Home
