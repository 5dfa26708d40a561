#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "src/app/GameTypes.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/WeaponData.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemySpawnPoint.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/RoomController.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "src/gameplay/stage/StageConfigData.h"
#include "src/gameplay/stage/StageData.h"
#include "src/gameplay/stage/TutorialData.h"
#include "src/home/HeroUpgrade.h"
#include "tests/stage/StageWorld.h"
#include "tests/support/Content.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The enemy loot table the gameplay scene's enemy manager carries (a table is embedded where it
// is used, so it lives in the scene): a coin from almost every enemy.
const char* kEnemyLootTable = R"([
    {"weight": 92, "lootData": {"lootType": "@data/pickups/coin", "quantity": 1}},
    {"weight": 8, "lootData": {"lootType": null, "quantity": 0}}])";

fs::path Assets() {
    return Testing::SourceAssets();
}

// Every file of the content folder, relative to it with forward slashes, in order.
std::vector<std::string> ContentFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), Assets()).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string Stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

Json ReadJson(const std::string& file) {
    return Json::parse(std::ifstream(Assets() / file));
}

// Every string in a JSON document, depth first.
void Strings(const Json& j, const std::function<void(const std::string&)>& visit) {
    if (j.is_string()) {
        visit(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        for (const auto& item : j) {
            Strings(item, visit);
        }
    }
}

bool IsTemplate(const Json& j) {
    return j.is_object() && !j.contains("type") &&
           (j.contains("name") || j.contains("components") || j.contains("children"));
}

// The game's content loaded the way the game loads it: the one type list, the asset folder,
// the layers, the user interface's sprites.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        Rollshot::App::RegisterGameTypes();
        db = &Engine::AssetDatabase::Install(runtime, Assets());
        Engine::Physics::Instance().SetCollisionMatrix(Testing::GameCollisionMatrix());
    }

    // The content copied once, with the sandbox's project context in place of the game's.
    const fs::path& QuietCopy() {
        if (!_copied) {
            fs::copy(Assets(), _copy.Path() / "assets", fs::copy_options::recursive);
            std::ofstream(_copy.Path() / "assets" / "resources" / "ProjectContext.json")
                << R"({"name": "ProjectContext", "components": [{"type": "SandboxProjectContext"}]})";
            _copied = true;
            _copyRoot = _copy.Path() / "assets";
        }
        return _copyRoot;
    }

    Engine::Runtime runtime;
    Engine::AssetDatabase* db = nullptr;

private:
    Testing::TempDir _copy;
    fs::path _copyRoot;
    bool _copied = false;
};

// Every file under assets/ loads as what it is, and everything it refers to exists: a file that
// does not is named with the reason.
TEST_F(ContentTest, EveryFileLoadsAndEveryReferenceInItResolves) {
    std::vector<std::string> failures;
    auto fail = [&](const std::string& file, const std::string& why) {
        failures.push_back(file + ": " + why);
    };
    Engine::UI::SpriteAtlas atlas;
    atlas.LoadFolder(Assets() / "ui" / "sprites");
    auto sprite = [&](const std::string& owner, const std::string& name) {
        if (!name.empty() && !atlas.Find(name)) {
            fail(owner, "no sprite \"" + name + "\" in ui/sprites");
        }
    };
    // Images name their sprites by plain strings.
    auto images = [&](const std::string& owner, const Engine::SceneObject& root) {
        std::vector<Engine::UI::Image*> found;
        root.GetComponentsInChildren(found, true);
        for (const Engine::UI::Image* image : found) {
            sprite(owner + " (" + image->GetSceneObject().Name() + ")",
                   std::string(image->SpriteName()));
        }
    };
    std::vector<std::pair<std::string, const Engine::SceneObject*>> templates;
    std::vector<std::pair<std::string, const Engine::DataAsset*>> assets;
    for (const std::string& file : ContentFiles()) {
        SCOPED_TRACE(file);
        std::string ext = fs::path(file).extension().string();
        try {
            if (file == "physics.json") {
                Engine::CollisionMatrix::Load(Assets() / file, "assets/physics.json");
            } else if (StartsWith(file, "ui/sprites/") && ext == ".json") {
                atlas.LoadSheet(Assets() / file);
            } else if (StartsWith(file, "ui/sprites/") && ext == ".png") {
                Engine::UI::SpriteAtlas alone;
                alone.LoadImage(fs::path(file).stem().string(), Assets() / file);
            } else if (StartsWith(file, "scenes/") && ext == ".json") {
                // A scene in a world of its own, from a copy of the content whose project
                // context starts no saves or backend: whether its content reads is what counts.
                Engine::Runtime sceneRuntime;
                auto& sceneDb = Engine::AssetDatabase::Install(sceneRuntime, QuietCopy());
                Engine::LogCapture quiet;
                sceneDb.BuildScene(fs::path(file).stem().string(), sceneRuntime);
                for (const auto& root : sceneRuntime.ActiveScene().Roots()) {
                    images(file, *root);
                }
            } else if (ext == ".json") {
                Json json = ReadJson(file);
                if (IsTemplate(json)) {
                    templates.emplace_back(file, &db->LoadTemplate(Stem(file)));
                } else {
                    assets.emplace_back(file, &db->LoadAsset(Stem(file)));
                }
            } else if (ext == ".wav" || ext == ".ogg") {
                Engine::AudioClipLibrary::Instance().Load(Stem(file));
            } else if (ext == ".ttf" || ext == ".otf" || ext == ".txt") {
                if (fs::file_size(Assets() / file) == 0) {
                    fail(file, "empty");
                }
            } else {
                fail(file, "not a kind of file the game reads");
            }
        } catch (const Engine::AssetError& e) {
            fail(file, e.what());
        } catch (const std::exception& e) {
            fail(file, e.what());
        }
    }

    // Heroes' portraits and prompts' pictures are sprite names too.
    for (const auto& [file, asset] : assets) {
        if (auto* hero = dynamic_cast<const Rollshot::Combat::HeroData*>(asset)) {
            sprite(file, hero->Portrait);
        }
        if (auto* prompt = dynamic_cast<const Rollshot::Stage::TutorialData*>(asset)) {
            sprite(file, prompt->DescriptionSprite());
        }
    }
    for (const auto& [file, root] : templates) {
        images(file, *root);
    }
    EXPECT_TRUE(failures.empty()) << [&] {
        std::string all;
        for (const auto& f : failures) {
            all += f + "\n";
        }
        return all;
    }();
}

// Nothing lies in assets/ unused: every file is reached from a root (a scene, a resource
// template, the layers, the fonts and their licence, the sprite sheets) through references.
TEST(ContentUseTest, EveryFileIsReachedFromAScene) {
    std::vector<std::string> files = ContentFiles();
    std::set<std::string> all(files.begin(), files.end());
    std::set<std::string> spriteImages;
    for (const auto& f : files) {
        if (StartsWith(f, "ui/sprites/") && fs::path(f).extension() == ".png") {
            spriteImages.insert(fs::path(f).stem().string());
        }
    }

    std::vector<std::string> todo;
    for (const auto& f : files) {
        if (StartsWith(f, "scenes/") || StartsWith(f, "resources/") || StartsWith(f, "fonts/") ||
            f == "physics.json" ||
            (StartsWith(f, "ui/sprites/") && fs::path(f).extension() == ".json")) {
            todo.push_back(f);
        }
    }
    std::set<std::string> reached;
    while (!todo.empty()) {
        std::string file = todo.back();
        todo.pop_back();
        if (!reached.insert(file).second || fs::path(file).extension() != ".json") {
            continue;
        }
        Json json = ReadJson(file);
        Strings(json, [&](const std::string& s) {
            if (s.starts_with('@')) {
                for (const char* ext : {".json", ".wav", ".ogg"}) {
                    if (all.contains(s.substr(1) + ext)) {
                        todo.push_back(s.substr(1) + ext);
                    }
                }
            } else if (spriteImages.contains(s)) {
                todo.push_back("ui/sprites/" + s + ".png");
            }
        });
        if (StartsWith(file, "ui/sprites/") && json.contains("image")) {
            todo.push_back("ui/sprites/" + json["image"].get<std::string>());
        }
    }
    std::vector<std::string> unused;
    std::set_difference(all.begin(), all.end(), reached.begin(), reached.end(),
                        std::back_inserter(unused));
    EXPECT_TRUE(unused.empty()) << [&] {
        std::string list;
        for (const auto& f : unused) {
            list += "assets/" + f + " is referenced by nothing\n";
        }
        return list;
    }();
}

// The stages as a player meets them: a tutorial of three rooms, three regular stages of five
// that grow harder, every enemy kind in play, every marker on open floor inside the walls.
TEST_F(ContentTest, TheStagesGrowHarderAndEveryMarkerStandsOnOpenFloor) {
    const auto& config = db->Load<Rollshot::Stage::StageConfigData>("data/stages/config");
    ASSERT_EQ(config.GetStage(0).Rooms().size(), 3u);
    ASSERT_EQ(config.Stages().size(), 3u);

    std::set<const Rollshot::Stage::EnemyData*> kinds;
    int previousEnemies = 0;
    for (int stageIndex = 0; stageIndex <= 3; ++stageIndex) {
        SCOPED_TRACE("stage index " + std::to_string(stageIndex));
        const Rollshot::Stage::StageData& stage = config.GetStage(stageIndex);
        if (stageIndex > 0) {
            EXPECT_EQ(stage.Rooms().size(), 5u);
        }
        int enemies = 0;
        for (const Rollshot::Stage::RoomController* room : stage.Rooms()) {
            ASSERT_NE(room, nullptr);
            SCOPED_TRACE(room->GetSceneObject().Name());
            Engine::SceneObject& live = runtime.Instantiate(room->GetSceneObject());
            auto* controller = live.GetComponent<Rollshot::Stage::RoomController>();
            ASSERT_NE(controller->HeroSpawnPoint(), nullptr);
            ASSERT_FALSE(controller->Waves().empty());
            std::vector<Rollshot::Stage::EnemySpawnPoint*> points;
            live.GetComponentsInChildren(points);
            std::vector<Engine::Vec3> markers{controller->HeroSpawnPoint()->Position()};
            for (auto* point : points) {
                ASSERT_NE(point->EnemyData(), nullptr) << point->GetSceneObject().Name();
                kinds.insert(point->EnemyData());
                markers.push_back(point->GetTransform().Position());
            }
            enemies += static_cast<int>(points.size());
            // Inside the floor, clear of walls and obstacles by a body's width.
            std::array<Engine::Collider*, 8> hits{};
            const auto walls = Engine::Layers::Mask({"Wall"});
            for (Engine::Vec3 at : markers) {
                int n = Engine::Physics::Instance().OverlapSphere(at + Engine::Vec3{0, 0.9f, 0},
                                                                  0.6f, hits, walls);
                EXPECT_EQ(n, 0) << "a marker at (" << at.x << ", " << at.z << ") is in "
                                << (n ? hits[0]->GetSceneObject().Name() : "");
                Engine::RaycastHit ground;
                EXPECT_TRUE(Engine::Physics::Instance().Raycast(
                    at + Engine::Vec3{0, 0.5f, 0}, Engine::Vec3{0, -1, 0}, ground, 2.0f))
                    << "no floor under (" << at.x << ", " << at.z << ")";
            }
            // Chargers run straight at the hero: nothing stands between a charger's spawn point
            // and the hero's, so none is caught on a wall before the hero has moved.
            Engine::Vec3 hero = controller->HeroSpawnPoint()->Position();
            for (auto* point : points) {
                if (point->EnemyData()->AssetPath() != "data/enemies/charger") {
                    continue;
                }
                Engine::Vec3 from = point->GetTransform().Position();
                int n = Engine::Physics::Instance().OverlapCapsule(from + Engine::Vec3{0, 0.9f, 0},
                                                                   hero + Engine::Vec3{0, 0.9f, 0},
                                                                   0.45f, hits, walls);
                EXPECT_EQ(n, 0) << "a charger at (" << from.x << ", " << from.z << ") runs into "
                                << (n ? hits[0]->GetSceneObject().Name() : "");
            }
            runtime.Destroy(live);
            runtime.Frame();
        }
        if (stageIndex > 1) {
            EXPECT_GT(enemies, previousEnemies) << "more enemies than the stage before";
        }
        previousEnemies = enemies;
    }
    EXPECT_EQ(kinds.size(), 5u) << "every enemy kind appears in the stages";
}

// Three heroes, each with its own weapon, unlocked at stage indices 0, 3 and 6; the tutorial's
// prompts come in its three rooms, and the roll and perfect-roll prompts double as the rules
// that enable them from those rooms on.
TEST_F(ContentTest, HeroesUnlockInTurnWithTheirOwnWeaponsAndTheTutorialTeachesItsThreeRooms) {
    const auto& heroes = db->Load<Rollshot::Combat::HeroConfigData>("data/heroes/config");
    ASSERT_EQ(heroes.Heroes().size(), 3u);
    const std::array<std::pair<const char*, int>, 3> expected = {
        std::pair{"ranger", 0}, std::pair{"gunner", 3}, std::pair{"mystic", 6}};
    std::set<const Rollshot::Combat::WeaponData*> weapons;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Rollshot::Combat::HeroData& hero = *heroes.Heroes()[i];
        EXPECT_EQ(hero.Uid(), expected[i].first);
        EXPECT_EQ(hero.UnlockStageIndex, expected[i].second) << hero.Uid();
        ASSERT_NE(hero.DefaultWeapon, nullptr);
        weapons.insert(hero.DefaultWeapon);
    }
    EXPECT_EQ(weapons.size(), 3u);

    const auto& tutorials = db->Load<Rollshot::Stage::TutorialConfigData>("data/tutorials/config");
    std::vector<const Rollshot::Stage::TutorialData*> prompts;
    const std::array<const char*, 3> titles = {"MOVE", "ROLL", "PERFECT ROLL"};
    for (int room = 0; room < 3; ++room) {
        tutorials.PromptsFor(0, room, prompts);
        ASSERT_EQ(prompts.size(), 1u) << room;
        EXPECT_EQ(prompts[0]->Title(), titles[static_cast<size_t>(room)]);
    }
    const auto& roll = db->Load<Rollshot::Stage::TutorialData>("data/tutorials/roll");
    const auto& perfect = db->Load<Rollshot::Stage::TutorialData>("data/tutorials/perfect_roll");
    EXPECT_EQ(roll.StageIndex(), 0);
    EXPECT_EQ(roll.RoomIndex(), 1);
    EXPECT_EQ(perfect.StageIndex(), 0);
    EXPECT_EQ(perfect.RoomIndex(), 2);
}

// A first player must finish the tutorial: each hero, standing where each room puts it and
// shooting whatever comes, clears all three rooms alive, and comes home with the coins for the
// first hero's first upgrade.
TEST(TutorialPlayTest, EachHeroStandingStillClearsTheTutorialAliveAndEarnsAnUpgrade) {
    for (const char* uid : {"ranger", "gunner", "mystic"}) {
        SCOPED_TRACE(uid);
        StageTest::StageWorld world;
        Json scene =
            Json::parse(std::ifstream(world.dir.Path() / "assets" / "scenes" / "RoomTest.json"));
        for (Json& object : scene["objects"]) {
            if (!object.contains("components")) {
                continue;
            }
            for (Json& component : object["components"]) {
                std::string type = component.value("type", "");
                if (type == "RoomManager" || type == "RoomTestDriver") {
                    component["stageConfigData"] = "@data/stages/config";
                }
                if (type == "RoomTestDriver") {
                    component["heroData"] = std::string("@data/heroes/") + uid;
                }
            }
        }
        world.Write("scenes/RoomTest", scene.dump());
        StageTest::StageSettings settings;
        settings.ownStage = false;
        settings.stageIndex = 0;
        settings.lootItems = Json::parse(kEnemyLootTable);
        Engine::LogCapture log;
        world.Start(settings, /*armed=*/true);
        ASSERT_EQ(world.gameInfo->Rooms().size(), 3u);

        // What happened, for a run that goes wrong.
        auto story = [&] {
            std::string lines;
            for (const auto& line : log.Messages(Engine::LogLevel::Info)) {
                if (line.find("Purse") == std::string::npos &&
                    line.find("ick") == std::string::npos) {
                    lines += line + "\n";
                }
            }
            return lines;
        };
        ASSERT_TRUE(world.RunUntil(
            [&] { return world.driver->StageComplete() || world.hero->Hp() <= 0; }, 240))
            << "the tutorial did not end\n"
            << story();
        EXPECT_TRUE(world.driver->StageComplete());
        EXPECT_GT(world.hero->Hp(), 0) << story();
        const auto& first = Engine::AssetDatabase::Instance().Load<Rollshot::Combat::HeroData>(
            "data/heroes/ranger");
        EXPECT_GE(world.heroInfo->CurrencyModel().GetValue("coin"),
                  Rollshot::Home::HeroUpgrade::LevelUpCost(first, 1));
    }
}

}  // namespace
