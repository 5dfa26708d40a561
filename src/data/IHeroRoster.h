#pragma once

#include <optional>
#include <string>

namespace Rollshot::Data {

// Which heroes exist, as far as the player's progress needs to know: HeroConfigData answers it.
class IHeroRoster {
public:
    virtual ~IHeroRoster() = default;
    // The hero a new player starts with; none when not authored.
    virtual std::optional<std::string> DefaultHeroUid() const = 0;
    virtual bool IsConfigured(const std::string& heroUid) const = 0;
};

}  // namespace Rollshot::Data
