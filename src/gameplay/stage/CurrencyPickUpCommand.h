#pragma once

#include "src/composition/InjectionTable.h"
#include "src/gameplay/stage/PickUpCommand.h"

namespace Rollshot::Combat {
class HeroInfo;
}

namespace Rollshot::Stage {

class GameInfo;

// Coins and other currencies: the amount, grown by the stage index, goes into the run's purse.
class CurrencyPickUpCommand : public PickUpCommand {
public:
    static void DeclareInjections(Rollshot::Composition::InjectionTable<CurrencyPickUpCommand>& t);

protected:
    void OnPickUp(const PickUpData& pickUpData) override;

private:
    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    GameInfo* _gameInfo = nullptr;
};

}  // namespace Rollshot::Stage
