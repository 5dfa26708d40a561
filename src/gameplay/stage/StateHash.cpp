/*
 * Boils a run down to one 64-bit number, so that two runs can be compared by a single log line.
 * HashRunState feeds the parts of a RunState through a StateHasher in a fixed order, and
 * FormatStateHash turns the result into text. RunStateHash does not know the run itself: it calls
 * whatever source was set and has no hash while none is set. Changing the order, the labels or the
 * rounding changes every hash, so numbers from before and after such a change can't be compared.
 */
#include "src/gameplay/stage/StateHash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/PickUpController.h"
#include "src/gameplay/stage/PickUpData.h"
#include "src/gameplay/stage/PickUpManager.h"

namespace Rollshot::Stage {

void StateHasher::AddFloat(float v) {
    // NaN has to leave early, since converting it to an integer further down would be undefined.
    if (std::isnan(v)) {
        // Every NaN is the same state; a distinct marker keeps it apart from any number.
        _hash.AddU64(0x7ff8dead7ff8deadull);
        return;
    }
    // Thousandths as a whole number: 1.2344 gives 1234 and 1.2346 gives 1235, so differences below
    // the rounding step usually vanish. The product is taken in double to keep the float's digits.
    double scaled = std::round(static_cast<double>(v) * 1000.0);
    // The bounds lie just inside the int64_t range, which keeps the cast below defined. Infinities
    // and huge values end up at the bound of their sign.
    scaled = std::clamp(scaled, -9.0e18, 9.0e18);
    // -0 and 0 are the same place.
    _hash.AddI64(static_cast<int64_t>(scaled) + 0);
}

void StateHasher::AddVec3(Engine::Vec3 v) {
    AddFloat(v.x);
    AddFloat(v.y);
    AddFloat(v.z);
}

// The length goes in first so that neighbouring texts can't run together: "ab" then "c" hashes
// differently from "a" then "bc".
void StateHasher::AddText(std::string_view text) {
    _hash.AddU64(text.size());
    _hash.Add(text);
}

// Each section opens with a label and, for lists, a count, so that values can't slide from one
// section into the next. A missing part adds -1, which no count can equal, so an absent manager
// differs from one with an empty list.
uint64_t HashRunState(const RunState& state) {
    StateHasher h;
    h.AddText("hero");
    if (state.hero) {
        h.AddVec3(state.hero->GetTransform().Position());
        h.AddFloat(state.hero->Hp());
    } else {
        h.AddInt(-1);
    }
    h.AddText("enemies");
    if (state.enemies) {
        h.AddInt(static_cast<int64_t>(state.enemies->ActiveEnemies().size()));
        for (const EnemyController* enemy : state.enemies->ActiveEnemies()) {
            h.AddText(enemy->GetSceneObject().Name());
            h.AddVec3(enemy->GetTransform().Position());
            h.AddFloat(enemy->Hp());
        }
    } else {
        h.AddInt(-1);
    }
    h.AddText("projectiles");
    if (state.projectiles) {
        h.AddInt(static_cast<int64_t>(state.projectiles->ActiveProjectiles().size()));
        for (const Rollshot::Combat::ProjectileController* p :
             state.projectiles->ActiveProjectiles()) {
            h.AddVec3(p->GetTransform().Position());
            h.AddVec3(p->Velocity());
        }
    } else {
        h.AddInt(-1);
    }
    h.AddText("pickups");
    if (state.pickUps) {
        h.AddInt(static_cast<int64_t>(state.pickUps->ActivePickUps().size()));
        for (const PickUpController* p : state.pickUps->ActivePickUps()) {
            // A pick-up without data still adds an empty text, so each pick-up contributes the
            // same sequence of values.
            h.AddText(p->PickUpData() ? p->PickUpData()->AssetPath() : "");
            h.AddVec3(p->GetTransform().Position());
        }
    } else {
        h.AddInt(-1);
    }
    h.AddText("purse");
    if (state.heroInfo) {
        // A map: in name order.
        const auto& currencies = state.heroInfo->CurrencyModel().CurrencySave().GetCurrencies();
        h.AddInt(static_cast<int64_t>(currencies.size()));
        for (const auto& [uid, value] : currencies) {
            h.AddText(uid);
            h.AddFloat(value);
        }
    } else {
        h.AddInt(-1);
    }
    return h.Value();
}

std::string FormatStateHash(uint64_t hash) {
    // Sixteen hex digits and the terminating zero. Leading zeros are kept, so 255 becomes
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

RunStateHash& RunStateHash::Instance() {
    return Engine::Runtime::Instance().Service<RunStateHash>();
}

// Unlike Instance, this copes with there being no current runtime and returns null, so callers
// must check the result.
RunStateHash* RunStateHash::Find() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    return runtime ? runtime->FindService<RunStateHash>() : nullptr;
}

// Calls the source afresh each time and caches nothing, so whatever the source refers to must
// still exist until ClearSource is called.
std::optional<uint64_t> RunStateHash::Current() const {
    if (!_source) {
        return std::nullopt;
    }
    return _source();
}

std::optional<uint64_t> RunStateHash::Log(std::string_view when) const {
    std::optional<uint64_t> hash = Current();
    if (hash) {
        Engine::Log::Info("state hash {} ({})", FormatStateHash(*hash), when);
    }
    return hash;
}

}  // namespace Rollshot::Stage
