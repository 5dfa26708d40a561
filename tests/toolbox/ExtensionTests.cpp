#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "src/toolbox/DictionaryExtensions.h"
#include "src/toolbox/KeyValuePairExtensions.h"
#include "src/toolbox/ListExtensions.h"
#include "src/toolbox/MathUtils.h"
#include "src/toolbox/TransformUtils.h"
#include "src/toolbox/UniqueDataAsset.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using Rollshot::Toolbox::DictionaryExtensions;
using Rollshot::Toolbox::KeyValuePairExtensions;
using Rollshot::Toolbox::ListExtensions;
using Rollshot::Toolbox::MathUtils;
using Rollshot::Toolbox::TransformUtils;

namespace {

TEST(ListExtensions, AddIfNotNullSkipsNull) {
    int a = 1;
    std::vector<int*> list;
    EXPECT_FALSE(ListExtensions::AddIfNotNull(list, static_cast<int*>(nullptr)));
    EXPECT_TRUE(ListExtensions::AddIfNotNull(list, &a));
    EXPECT_TRUE(ListExtensions::AddIfNotNull(list, &a));
    EXPECT_EQ(list.size(), 2u);
}

TEST(ListExtensions, AddUniqueIfNotNullSkipsNullAndDuplicates) {
    int a = 1, b = 2;
    std::vector<int*> list{&a};
    EXPECT_FALSE(ListExtensions::AddUniqueIfNotNull(list, &a));
    EXPECT_FALSE(ListExtensions::AddUniqueIfNotNull(list, static_cast<int*>(nullptr)));
    EXPECT_EQ(list, (std::vector<int*>{&a}));
    EXPECT_TRUE(ListExtensions::AddUniqueIfNotNull(list, &b));
    EXPECT_EQ(list, (std::vector<int*>{&a, &b}));
}

TEST(DictionaryExtensions, AddRangeKeepsThePairsBeforeADuplicate) {
    std::map<std::string, int> dict{{"b", 0}};
    std::vector<std::pair<std::string, int>> pairs{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_THROW(DictionaryExtensions::AddRange(dict, pairs), std::invalid_argument);
    EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 1}, {"b", 0}}));

    std::string key;
    int value = 0;
    KeyValuePairExtensions::Deconstruct(*dict.begin(), key, value);
    EXPECT_EQ(key, "a");
    EXPECT_EQ(value, 1);
}

TEST(MathUtils, ModBringsIntoTheRange) {
    struct Case {
        float x, m, expected;
    };
    for (Case c : {Case{-30, 360, 330}, Case{370, 360, 10}, Case{360, 360, 0}, Case{0, 360, 0},
                   Case{-720, 360, 0}, Case{-0.5f, 1, 0.5f}}) {
        EXPECT_FLOAT_EQ(MathUtils::Mod(c.x, c.m), c.expected) << c.x << " mod " << c.m;
    }
}

TEST(TransformUtils, RemoveAllChildrenDestroysChildrenNotTheParent) {
    Runtime runtime;
    SceneObject& parent = runtime.CreateObject("Parent");
    parent.CreateChild("keep");
    parent.CreateChild("drop").CreateChild("grandchild");
    parent.CreateChild("drop");

    Transform& returned = TransformUtils::RemoveAllChildren(
        parent.GetTransform(), [](Transform& t) { return t.GetSceneObject().Name() == "drop"; });
    EXPECT_EQ(&returned, &parent.GetTransform());
    runtime.Frame();
    ASSERT_EQ(parent.Children().size(), 1u);
    EXPECT_EQ(parent.Children()[0]->Name(), "keep");

    TransformUtils::RemoveAllChildren(parent.GetTransform());
    runtime.Frame();
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_FALSE(parent.IsDestroyed());
    EXPECT_EQ(runtime.ActiveScene().Roots().size(), 1u);
}

class HeroStub : public Rollshot::Toolbox::UniqueDataAsset {
public:
    int hp = 0;
    static void DeclareFields(FieldTable<HeroStub>& f) {
        f.Field("hp", &HeroStub::hp);
        f.Base<Rollshot::Toolbox::UniqueDataAsset>();
    }
};

TEST(UniqueDataAsset, UidIsAuthored) {
    ClassRegistry::Register<HeroStub>();
    Testing::TempDir dir;
    std::filesystem::create_directories(dir / "heroes");
    std::ofstream(dir / "heroes/ranger.json")
        << R"({"type": "HeroStub", "Uid": "ranger", "hp": 3})";
    Runtime runtime;
    AssetDatabase& assets = AssetDatabase::Install(runtime, dir.Path());
    auto& hero = assets.Load<HeroStub>("heroes/ranger");
    EXPECT_EQ(hero.Uid(), "ranger");
    EXPECT_EQ(hero.hp, 3);
}

}  // namespace
