#pragma once

#include <memory>

#include "src/backend/ICorvash.h"
#include "src/backend/ITermsOfService.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "src/data/PlayerModel.h"

namespace Rollshot::Composition {

// Runs the backend's start-up step, settles the terms of service for a returning player, then
// loads the home scene.
class BootManager : public IInjectionReady {
public:
    static constexpr const char* HomeScene = "HomeScene";

    static void DeclareInjections(InjectionTable<BootManager>& t) {
        t.Field(&BootManager::_termsOfService);
        t.Field(&BootManager::_corvash);
        t.Field(&BootManager::_playerModel);
    }

    void OnReady() override;

private:
    void LoadHome();

    Rollshot::Backend::ITermsOfService* _termsOfService = nullptr;
    Rollshot::Backend::ICorvash* _corvash = nullptr;
    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    // Callbacks that outlive the manager (its boot scene gone) do nothing.
    std::shared_ptr<BootManager*> _alive = std::make_shared<BootManager*>(this);

public:
    BootManager() = default;
    BootManager(const BootManager&) = delete;
    BootManager& operator=(const BootManager&) = delete;
    ~BootManager() override { *_alive = nullptr; }
};

}  // namespace Rollshot::Composition
