#include "src/composition/BootManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/backend/ICorvash.h"
#include "src/backend/ITermsOfService.h"
#include "src/data/PlayerModel.h"

namespace Rollshot::Composition {

void BootManager::OnReady() {
    Engine::Log::Info("Start-up: tracking authorization and social SDK");
    std::weak_ptr<BootManager*> alive = _alive;
    _corvash->Initialize([alive] {
        auto guard = alive.lock();
        if (!guard || !*guard) {
            return;
        }
        BootManager& self = **guard;
        if (self._playerModel->IsNewPlayer()) {
            self.LoadHome();
            return;
        }
        Engine::Log::Info("Start-up: waiting for the backend session and the terms of service");
        self._termsOfService->Show([alive](bool accepted) {
            auto guard = alive.lock();
            if (accepted && guard && *guard) {
                Engine::Log::Info("Start-up: terms of service accepted");
                (*guard)->LoadHome();
            }
        });
    });
}

void BootManager::LoadHome() {
    Engine::Log::Info("Start-up: loading scene {}", HomeScene);
    Engine::Runtime::Instance().LoadScene(HomeScene);
}

}  // namespace Rollshot::Composition
