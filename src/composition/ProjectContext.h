#pragma once

#include <memory>

#include "engine/core/Reflection.h"
#include "src/composition/InjectContext.h"

namespace Rollshot::Data {
class SaveManager;
class PlayerModel;
class CurrencyModel;
}  // namespace Rollshot::Data
namespace Rollshot::Combat {
class HeroConfigData;
}
namespace Rollshot::Backend {
class LantrelWrapper;
}

namespace Rollshot::Composition {

// The root of the resource template "ProjectContext": creates the services that live for the
// whole run (the player and the wallet loaded from their save files, the routine runner,
// GameInfo) and binds them with the backend wrapper.
class ProjectContext : public InjectContext {
public:
    static constexpr int TargetFrameRate = 60;

    // All three required.
    Rollshot::Data::SaveManager* saveManager = nullptr;
    Rollshot::Combat::HeroConfigData* heroConfigData = nullptr;
    Rollshot::Backend::LantrelWrapper* lantrelWrapper = nullptr;

    static void DeclareFields(Engine::FieldTable<ProjectContext>& f);

    ProjectContext();
    ~ProjectContext() override;

    Rollshot::Data::PlayerModel* PlayerModel() const { return _playerModel.get(); }
    Rollshot::Data::CurrencyModel* CurrencyModel() const { return _currencyModel.get(); }

protected:
    void OnInjectStart() override;

private:
    std::unique_ptr<Rollshot::Data::PlayerModel> _playerModel;
    std::unique_ptr<Rollshot::Data::CurrencyModel> _currencyModel;
};

}  // namespace Rollshot::Composition
