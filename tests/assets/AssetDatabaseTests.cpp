#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

enum class Team { Player, Enemy };

struct Stats : DataAsset {
    int hp = 0;
    float speed = 0;
    Team team = Team::Player;
    std::vector<std::string> tags;
    Curve falloff;
    const Stats* next = nullptr;
    static void DeclareFields(FieldTable<Stats>& f) {
        f.Field("hp", &Stats::hp)
            .Field("speed", &Stats::speed)
            .Field("team", &Stats::team)
            .Field("tags", &Stats::tags)
            .Field("falloff", &Stats::falloff)
            .Field("next", &Stats::next);
    }
};

struct Muzzle : Component {};
struct Flash : Muzzle {};

struct Shooter : Component {
    const Stats* stats = nullptr;
    Transform* muzzle = nullptr;
    Muzzle* muzzleComponent = nullptr;
    Color tint;
    static void DeclareFields(FieldTable<Shooter>& f) {
        f.Field("stats", &Shooter::stats)
            .Field("muzzle", &Shooter::muzzle)
            .Field("muzzleComponent", &Shooter::muzzleComponent)
            .Field("tint", &Shooter::tint);
    }
};

}  // namespace

template <>
struct Engine::EnumNames<Team> {
    static constexpr std::array<std::pair<std::string_view, Team>, 2> values{
        {{"Player", Team::Player}, {"Enemy", Team::Enemy}}};
};

namespace {

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassRegistry::Register<Stats>();
        ClassRegistry::Register<Shooter>();
        ClassRegistry::Register<Muzzle>();
        ClassRegistry::Register<Flash>();
        db = &AssetDatabase::Install(runtime, dir.Path() / "assets");
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = dir.Path() / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    }

    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* db = nullptr;
};

TEST_F(AssetDatabaseTest, LoadsDataAssetsWithEveryKindOfField) {
    Write("stats/boss", R"({"type": "Stats", "hp": 3})");
    Write("stats/grunt", R"({"type": "Stats", "hp": 12, "speed": 2.5, "team": "Enemy",
        "tags": ["a", "b"], "falloff": [[0, 1], [2, 0]], "next": "@stats/boss"})");
    const Stats& s = db->Load<Stats>("stats/grunt");
    EXPECT_EQ(s.hp, 12);
    EXPECT_FLOAT_EQ(s.speed, 2.5f);
    EXPECT_EQ(s.team, Team::Enemy);
    EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(s.falloff.Evaluate(1), 0.5f, 1e-5);
    ASSERT_NE(s.next, nullptr);
    EXPECT_EQ(s.next->hp, 3);
    EXPECT_EQ(&db->Load<Stats>("stats/grunt"), &s) << "cached";
}

TEST_F(AssetDatabaseTest, TemplatesResolveInnerReferencesAndScenesInstantiateThem) {
    Write("stats/grunt", R"({"type": "Stats", "hp": 5})");
    Write("templates/gunner", R"({"name": "Gunner", "layer": "HitTarget",
        "components": [{"type": "Shooter", "stats": "@stats/grunt", "muzzle": "#Gun/Tip",
                        "muzzleComponent": "#Gun/Tip:Flash", "tint": "#ff000080"}],
        "children": [{"name": "Gun", "children": [{"name": "Tip", "position": [0, 0, 1],
                      "components": [{"type": "Muzzle"}, {"type": "Flash"}]}]}]})");
    Write("scenes/Arena", R"({"objects": [
        {"name": "Floor"},
        {"template": "@templates/gunner", "name": "Left", "position": [-2, 0, 0]}]})");

    runtime.LoadSceneNow("Arena");
    SceneObject* left = runtime.ActiveScene().FindRoot("Left");
    ASSERT_NE(left, nullptr);
    auto* shooter = left->GetComponent<Shooter>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->stats->hp, 5);
    EXPECT_EQ(shooter->muzzle, &left->Find("Gun/Tip")->GetTransform());
    EXPECT_EQ(shooter->muzzleComponent, left->Find("Gun/Tip")->GetComponent<Flash>())
        << "\":Flash\" picks the second component";
    EXPECT_NEAR(shooter->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(shooter->muzzle->Position().x, -2.0f, 1e-5);
    EXPECT_EQ(left->Layer(), Layers::NameToLayer("HitTarget"));
    EXPECT_NE(runtime.ActiveScene().FindRoot("Floor"), nullptr);
}

TEST_F(AssetDatabaseTest, BrokenContentNamesTheFileAndTheFieldPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "Stats", "hp": "many"})",
         "assets/stats/bad.json: hp: expected a whole number"},
        {R"({"type": "Stats", "hp": 1, "colour": 2})",
         "assets/stats/bad.json: colour: Stats has no field \"colour\""},
        {R"({"type": "Stats", "team": "Neutral"})",
         "assets/stats/bad.json: team: unknown value \"Neutral\" of Team"},
        {R"({"type": "Stats", "tags": ["a", 3]})",
         "assets/stats/bad.json: tags[1]: expected a string"},
        {R"({"type": "Stats", "next": "@stats/missing"})",
         "assets/stats/missing.json: no such file"},
        {R"({"type": "Nope"})", "assets/stats/bad.json: type: unknown data asset type \"Nope\""},
        {R"({"type": "Stats", )", "assets/stats/bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        AssetDatabase fresh(dir.Path() / "assets");
        Write("stats/bad", c.text);
        std::string error = ErrorOf([&] { fresh.Load<Stats>("stats/bad"); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
    }
}

TEST_F(AssetDatabaseTest, BrokenTemplatesAndScenesNameTheirPaths) {
    Write("templates/t",
          R"({"name": "T", "components": [{"type": "Shooter", "muzzle": "#Nowhere"}]})");
    EXPECT_EQ(ErrorOf([&] { db->LoadTemplate("templates/t"); }),
              "assets/templates/t.json: components[0].muzzle: no object \"#Nowhere\"");
    Write("templates/v",
          R"({"name": "V", "components": [{"type": "Shooter", "muzzleComponent": "#:Shooter"}]})");
    EXPECT_EQ(
        ErrorOf([&] { db->LoadTemplate("templates/v"); }),
        "assets/templates/v.json: components[0].muzzleComponent: \"#\" has no Shooter that is a "
        "Muzzle");
    Write("templates/u", R"({"name": "U", "children": [{"components": [{"type": "Ghost"}]}]})");
    EXPECT_EQ(ErrorOf([&] { db->LoadTemplate("templates/u"); }),
              "assets/templates/u.json: children[0].components[0].type: unknown component type "
              "\"Ghost\"");
    EXPECT_EQ(ErrorOf([&] { runtime.LoadSceneNow("Missing"); }),
              "no scene \"Missing\" (assets/scenes/Missing.json)");
    EXPECT_EQ(db->FindResource("ProjectContext"), nullptr);
}

}  // namespace
