#include "src/gameplay/stage/views/EmissionFlash.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"

namespace Rollshot::Stage {

void FlashEmission(const std::vector<Engine::MeshRenderer*>& renderers, Engine::Color hitColor,
                   Engine::Color restColor, float duration) {
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    for (Engine::MeshRenderer* renderer : renderers) {
        if (!renderer) {
            continue;
        }
        Engine::Material* material = &renderer->GetMaterial();
        material->SetColor(Engine::Material::EmissionColorProperty, hitColor);
        tweens
            .MaterialColorTo(
                *renderer,
                [material] { return material->GetColor(Engine::Material::EmissionColorProperty); },
                [material](Engine::Color c) {
                    material->SetColor(Engine::Material::EmissionColorProperty, c);
                },
                restColor, duration)
            .SetEase(Engine::Ease::OutQuad);
    }
}

void StopEmissionTweens(const std::vector<Engine::MeshRenderer*>& renderers) {
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    for (Engine::MeshRenderer* renderer : renderers) {
        if (renderer) {
            tweens.Kill(*renderer);
        }
    }
}

}  // namespace Rollshot::Stage
