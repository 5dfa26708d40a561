// Values of the game's content that cannot be meant are refused at load, with the file and the
// field, instead of playing on with a weapon that never fires or a hero that starts dead.

#include <gtest/gtest.h>

#include <string>

#include "src/gameplay/sandbox/SandboxManager.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "tests/combat/CombatWorld.h"

namespace {

// A component in a template: {"name": "X", "components": [{"type": ..., fields}]}.
std::string One(const std::string& component) {
    // The component is the only one in the list, so an error inside it is reported under index 0,
    // which is why the template cases expect "components[0]." before the field name.
    return R"({"name": "X", "components": [)" + component + "]}";
}

// One bad file and the message it must produce. Template errors name the component and the field;
// data asset errors name the field alone.
struct Case {
    std::string text;   // the file's content
    bool isTemplate;    // else a data asset
    std::string error;  // after "assets/limits/case.json: "
};

// Each case is written to the same path in a world of its own, loaded by the call that fits its
// kind, and its message compared word for word, so rewording a limit's message in the loader means
// changing this table too.
TEST(ContentLimits, NonsenseValuesOfTheGamesContentAreRefusedWithFileAndField) {
    // Registered in addition to what CombatWorld registers, because cases below use these three as
    // the "type" of a component or asset.
    Engine::ClassRegistry::Register<Rollshot::Sandbox::SandboxManager>();
    Engine::ClassRegistry::Register<Rollshot::Stage::RoomTestDriver>();
    Engine::ClassRegistry::Register<Rollshot::Stage::EnemyData>();
    // Left open on purpose: a case appends its field and the closing brace, so weapon plus
    // "fireRate": 0} becomes {"type": "WeaponController", "fireRate": 0}.
    const std::string weapon = R"({"type": "WeaponController", )";
    const std::string hero = R"({"type": "HeroController", )";
    // Several cases sit exactly on an exclusive bound: fireRate 0 and normalizedDecelerationTime 1
    // are refused, while "at least" and "at most" limits accept the bound itself. MagazineSize
    // 1e10 does not fit a 32-bit integer, so it gets the whole-number message rather than the one
    // about the minimum of 1.
    const Case cases[] = {
        {One(weapon + R"("MagazineSize": -3})"), true,
         "components[0].MagazineSize: must be at least 1, not -3"},
        {One(weapon + R"("MagazineSize": 1e10})"), true,
         "components[0].MagazineSize: expected a whole number from -2147483648 to 2147483647, "
         "not 10000000000.0"},
        {One(weapon + R"("ReloadTime": -1})"), true,
         "components[0].ReloadTime: must be at least 0, not -1"},
        {One(weapon + R"("fireRate": 0})"), true,
         "components[0].fireRate: must be greater than 0, not 0"},
        {One(weapon + R"("fireRate": -2})"), true,
         "components[0].fireRate: must be greater than 0, not -2"},
        {One(hero + R"("walkSpeedCurve": []})"), true,
         "components[0].walkSpeedCurve: must not be empty"},
        {One(hero + R"("rollSpeed": 1e30})"), true,
         "components[0].rollSpeed: must be at most 1000, not 1e+30"},
        {One(hero + R"("normalizedDecelerationTime": 1})"), true,
         "components[0].normalizedDecelerationTime: must be less than 1, not 1"},
        {One(R"({"type": "HeroDetectionController", "Radius": -5})"), true,
         "components[0].Radius: must be at least 0, not -5"},
        {One(R"({"type": "SphereCollider", "radius": -0.5})"), true,
         "components[0].radius: must be at least 0, not -0.5"},
        {One(R"({"type": "ProjectileController", "speed": 1e30})"), true,
         "components[0].speed: must be at most 1000, not 1e+30"},
        {One(R"({"type": "SandboxManager", "heroLevel": -1000000})"), true,
         "components[0].heroLevel: must be at least 1, not -1000000"},
        {One(R"({"type": "RoomTestDriver", "heroLevel": 2000000000})"), true,
         "components[0].heroLevel: must be at most 1000, not 2000000000"},
        {R"({"type": "EnemyData", "BaseHp": 0})", false, "BaseHp: must be greater than 0, not 0"},
        {R"({"type": "HeroData", "Uid": "x", "BaseHp": -5})", false,
         "BaseHp: must be greater than 0, not -5"},
        {R"({"type": "WeaponData", "StartPerfectReload": 0.3, "EndPerfectReload": 1.5})", false,
         "EndPerfectReload: must be at most 1, not 1.5"},
    };
    for (const Case& c : cases) {
        CombatTest::CombatWorld world;  // a fresh database each time: nothing cached
        world.Write("limits/case", c.text);
        // Stays in place when the load succeeds, so a value that is wrongly accepted fails the
        // comparison below.
        std::string error = "no error";
        try {
            if (c.isTemplate) {
                world.assets->LoadTemplate("limits/case");
            } else {
                world.assets->LoadAsset("limits/case");
            }
        } catch (const Engine::AssetError& e) {
            // Only AssetError is caught; another exception type would end the test at once and
            // leave the remaining cases unchecked.
            error = e.what();
        }
        EXPECT_EQ(error, "assets/limits/case.json: " + c.error) << c.text;
    }
}

}  // namespace
