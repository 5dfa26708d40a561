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

// Fields whose values have limits.
struct Tuning : DataAsset {
    int magazine = 1;
    float rate = 1;
    float speed = 1;
    unsigned char small = 0;
    std::string label = "x";
    std::vector<int> steps{1};
    Curve curve;
    static void DeclareFields(FieldTable<Tuning>& f) {
        f.Field("magazine", &Tuning::magazine)
            .Min(1)
            .Field("rate", &Tuning::rate)
            .Above(0)
            .Field("speed", &Tuning::speed)
            .Min(0)
            .Max(100)
            .Field("small", &Tuning::small)
            .Field("label", &Tuning::label)
            .NonEmpty()
            .Field("steps", &Tuning::steps)
            .NonEmpty()
            .Field("curve", &Tuning::curve)
            .NonEmpty();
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
        ClassRegistry::Register<Tuning>();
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
         "assets/stats/bad.json: next: \"@stats/missing\" names no asset (no "
         "assets/stats/missing.json)"},
        {R"({"type": "Stats", "next": "@../../../../etc/passwd"})",
         "assets/stats/bad.json: next: \"@../../../../etc/passwd\" is not a path inside the "
         "content folder"},
        {R"({"type": "Stats", "next": "@/etc/passwd"})",
         "assets/stats/bad.json: next: \"@/etc/passwd\" is not a path inside the content folder"},
        {R"({"type": "Stats", "next": "@stats/./boss"})",
         "assets/stats/bad.json: next: \"@stats/./boss\" is not a path inside the content folder"},
        {R"({"type": "Nope"})", "assets/stats/bad.json: type: unknown data asset type \"Nope\""},
        {R"({"type": "Stats", )", "assets/stats/bad.json: not valid JSON"},
        // Too large for a double: the JSON library's own error, with the file.
        {R"({"type": "Stats", "speed": 1e309})", "assets/stats/bad.json: not valid JSON"},
        // Whole numbers out of the field's range are refused, not wrapped or cast.
        {R"({"type": "Stats", "hp": 1e20})",
         "assets/stats/bad.json: hp: expected a whole number from -2147483648 to 2147483647"},
        {R"({"type": "Stats", "hp": 1e300})",
         "assets/stats/bad.json: hp: expected a whole number from -2147483648 to 2147483647"},
        {R"({"type": "Stats", "hp": 1e10})",
         "assets/stats/bad.json: hp: expected a whole number from -2147483648 to 2147483647"},
        {R"({"type": "Stats", "hp": 18446744073709551615})",
         "assets/stats/bad.json: hp: expected a whole number from -2147483648 to 2147483647"},
        {R"({"type": "Stats", "hp": -9223372036854775809})",
         "assets/stats/bad.json: hp: expected a whole number from -2147483648 to 2147483647"},
        {R"({"type": "Stats", "hp": 2.5})", "assets/stats/bad.json: hp: expected a whole number"},
        {R"({"type": "Stats", "team": 5000000000})",
         "assets/stats/bad.json: team: expected a whole number from"},
        {R"({"type": "Stats", "speed": 1e300})",
         "assets/stats/bad.json: speed: number out of range: 1e+300"},
        {R"({"type": "Stats", "falloff": [[0, 1], [1e39, 0]]})",
         "assets/stats/bad.json: falloff[1][0]: number out of range: 1e+39"},
    };
    for (const Case& c : cases) {
        AssetDatabase fresh(dir.Path() / "assets");
        Write("stats/bad", c.text);
        std::string error = ErrorOf([&] { fresh.Load<Stats>("stats/bad"); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
    }
}

TEST_F(AssetDatabaseTest, DeclaredLimitsRefuseValuesThatCannotBeMeant) {
    struct Case {
        const char* fields;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {R"("magazine": 1, "rate": 0.01, "speed": 100, "small": 255, "label": "a",
            "steps": [1], "curve": [[0, 1]])",
         ""},
        {R"("magazine": 0)", "magazine: must be at least 1, not 0"},
        {R"("magazine": -3)", "magazine: must be at least 1, not -3"},
        {R"("rate": 0)", "rate: must be greater than 0, not 0"},
        {R"("rate": -2.5)", "rate: must be greater than 0, not -2.5"},
        {R"("speed": 1e30)", "speed: must be at most 100, not 1e+30"},
        {R"("speed": -0.5)", "speed: must be at least 0, not -0.5"},
        {R"("small": 256)", "small: expected a whole number from 0 to 255, not 256"},
        {R"("small": -1)", "small: expected a whole number from 0 to 255, not -1"},
        {R"("label": "")", "label: must not be empty"},
        {R"("steps": [])", "steps: must not be empty"},
        {R"("curve": [])", "curve: must not be empty"},
    };
    for (const Case& c : cases) {
        AssetDatabase fresh(dir.Path() / "assets");
        Write("tuning/t", std::string(R"({"type": "Tuning", )") + c.fields + "}");
        std::string error = ErrorOf([&] { fresh.Load<Tuning>("tuning/t"); });
        if (*c.error == 0) {
            EXPECT_EQ(error, "no error") << c.fields;
        } else {
            EXPECT_EQ(error, std::string("assets/tuning/t.json: ") + c.error) << c.fields;
        }
    }
}

TEST_F(AssetDatabaseTest, DeepNestingIsRefusedWithAClearErrorInsteadOfOverflowingTheStack) {
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += R"({"name": "n", "children": [)";
        }
        text += R"({"name": "leaf"})";
        for (int i = 0; i < levels; ++i) {
            text += "]}";
        }
        return text;
    };
    Write("templates/fine", nested(63));  // 64 levels
    EXPECT_EQ(ErrorOf([&] { db->LoadTemplate("templates/fine"); }), "no error");

    Write("templates/deep", nested(64));
    std::string error = ErrorOf([&] { db->LoadTemplate("templates/deep"); });
    EXPECT_EQ(error.rfind("assets/templates/deep.json: children[0]", 0), 0u) << error;
    EXPECT_NE(error.find(": objects nested deeper than 64 levels"), std::string::npos) << error;

    // Far beyond what the stack would survive when each level recursed.
    Write("templates/abyss", nested(20000));
    error = ErrorOf([&] { db->LoadTemplate("templates/abyss"); });
    EXPECT_NE(error.find("objects nested deeper than 64 levels"), std::string::npos);
    Write("scenes/Abyss", std::string(R"({"objects": [)") + nested(20000) + "]}");
    error = ErrorOf([&] { runtime.LoadSceneNow("Abyss"); });
    EXPECT_EQ(error.rfind("assets/scenes/Abyss.json: objects[0].children[0]", 0), 0u);
    EXPECT_NE(error.find("objects nested deeper than 64 levels"), std::string::npos);
}

TEST_F(AssetDatabaseTest, ReferencesStayInsideTheContentFolder) {
    // A file beside the content folder that a reference could otherwise reach.
    std::ofstream(dir.Path() / "outside.json") << R"({"type": "Stats", "hp": 1})";
    std::filesystem::create_directories(dir.Path() / "assets" / "scenes");
    EXPECT_EQ(ErrorOf([&] { db->LoadAsset("../outside"); }),
              "\"../outside\" is not a path inside the content folder");
    EXPECT_EQ(ErrorOf([&] { db->LoadTemplate("scenes/../../outside"); }),
              "\"scenes/../../outside\" is not a path inside the content folder");
    EXPECT_FALSE(db->HasScene("../../outside"));
    EXPECT_EQ(db->FindResource("../../outside"), nullptr);

    Write("scenes/Escape", R"({"objects": [{"template": "@../outside"}]})");
    EXPECT_EQ(ErrorOf([&] { runtime.LoadSceneNow("Escape"); }),
              "assets/scenes/Escape.json: objects[0].template: \"@../outside\" is not a path "
              "inside the content folder");
    Write("scenes/Lost", R"({"objects": [{"template": "@templates/gone"}]})");
    EXPECT_EQ(ErrorOf([&] { runtime.LoadSceneNow("Lost"); }),
              "assets/scenes/Lost.json: objects[0].template: \"@templates/gone\" names no asset "
              "(no assets/templates/gone.json)");
    Write("templates/w",
          R"({"name": "W", "components": [{"type": "Shooter", "stats": "@stats/gone"}]})");
    EXPECT_EQ(ErrorOf([&] { db->LoadTemplate("templates/w"); }),
              "assets/templates/w.json: components[0].stats: \"@stats/gone\" names no asset (no "
              "assets/stats/gone.json)");
}

TEST_F(AssetDatabaseTest, AFailedLoadTakesBackWhatWasCachedOnTheWay) {
    // b is read while a is; a then fails, and b, pointing at it, must not stay behind.
    Write("stats/a", R"({"type": "Stats", "next": "@stats/b", "hp": "lots"})");
    Write("stats/b", R"({"type": "Stats", "hp": 2, "next": "@stats/a"})");
    Write("templates/holder",
          R"({"name": "Holder", "components": [{"type": "Shooter", "stats": "@stats/a"}]})");
    Write("stats/c", R"({"type": "Stats", "next": "@stats/a", "tags": [1]})");
    EXPECT_EQ(ErrorOf([&] { db->Load<Stats>("stats/a"); }),
              "assets/stats/a.json: hp: expected a whole number");
    EXPECT_NE(ErrorOf([&] { db->LoadTemplate("templates/holder"); }), "no error");
    EXPECT_NE(ErrorOf([&] { db->Load<Stats>("stats/c"); }), "no error");

    Write("stats/a", R"({"type": "Stats", "next": "@stats/b", "hp": 7})");
    const Stats& b = db->Load<Stats>("stats/b");
    ASSERT_NE(b.next, nullptr);
    EXPECT_EQ(b.next->hp, 7);
    EXPECT_EQ(b.next->next, &b);
    EXPECT_EQ(&db->Load<Stats>("stats/a"), b.next);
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
