/*
 * Pins down the JSON text of the player and currency records, in both directions. Writing tests
 * compare exact strings, so member order, number form and spacing are part of the contract.
 * Reading tests load hand-written texts over a record that already holds values, which shows what
 * a load keeps, replaces or refuses. Rejected texts must raise SaveFormatError and leave the
 * record as it was. No files or save manager are involved.
 */
#include <gtest/gtest.h>

#include <limits>

#include "src/data/CurrencySave.h"
#include "src/data/PlayerSave.h"

namespace {

using Rollshot::Data::CurrencySave;
using Rollshot::Data::HeroSave;
using Rollshot::Data::PlayerSave;
using Rollshot::Data::SaveFormatError;

HeroSave Hero(int level) {
    HeroSave hero;
    hero.SetLevel(level);
    return hero;
}

TEST(SaveFormat, PlayerRecordIsCompactJsonInMemberOrder) {
    PlayerSave save = PlayerSave::Default();
    // A record without a selected hero writes the member as null instead of leaving it out.
    EXPECT_EQ(save.ToJson(), R"({"TopStageIndex":0,"Heroes":{},"SelectedHero":null})");

    save.SetTopStageIndex(2);
    save.Heroes["ranger"] = Hero(1);
    save.Heroes["knight"] = Hero(4);
    save.SetSelectedHero("ranger");
    // The members keep a fixed order, while heroes are sorted by id: "knight" comes before
    // "ranger" although it was added later.
    EXPECT_EQ(save.ToJson(),
              R"({"TopStageIndex":2,"Heroes":{"knight":{"Level":4},"ranger":{"Level":1}},)"
              R"("SelectedHero":"ranger"})");
}

TEST(SaveFormat, CurrencyBalancesAreWrittenAsSinglePrecisionWithADecimalPoint) {
    CurrencySave save = CurrencySave::Default();
    EXPECT_EQ(save.ToJson(), R"({"Currencies":{}})");

    save.Currencies["coin"] = 120.0f;
    // 0.1f widened to double would print as 0.10000000149011612. The expected 0.1 is the shortest
    // text that gives the same float back.
    save.Currencies["gem"] = 0.1f;
    save.Currencies["debt"] = -5.5f;
    save.Currencies["zero"] = 0.0f;
    // This is 2 to the power of 24, the point past which a float can no longer hold each whole
    // number. It still has to appear in full, with ".0" added.
    save.Currencies["big"] = 16777216.0f;
    EXPECT_EQ(save.ToJson(),
              R"({"Currencies":{"big":16777216.0,"coin":120.0,"debt":-5.5,"gem":0.1,"zero":0.0}})");
}

TEST(SaveFormat, BalancesInExponentFormKeepTheirDecimalPointAndReadBackExactly) {
    CurrencySave save = CurrencySave::Default();
    save.Currencies["a"] = 1e14f;
    // The form switches between these two neighbours: 1e14 is written out with its zeros, 1e15 as
    // 1.0e+15. The ".0" must go before the exponent, since "1e+15.0" would not be JSON.
    save.Currencies["b"] = 1e15f;
    save.Currencies["c"] = 1e30f;
    save.Currencies["d"] = -2.5e20f;
    // The smallest positive float is about 1.4e-45, yet 1.0e-45 is enough to read back as the same
    // value.
    save.Currencies["e"] = std::numeric_limits<float>::denorm_min();
    save.Currencies["f"] = std::numeric_limits<float>::max();
    EXPECT_EQ(save.ToJson(), R"({"Currencies":{"a":100000000000000.0,"b":1.0e+15,"c":1.0e+30,)"
                             R"("d":-2.5e+20,"e":1.0e-45,"f":3.4028235e+38}})");
    CurrencySave again = CurrencySave::Default();
    again.FillFromJson(save.ToJson());
    // The floats are compared exactly, without tolerance, so a single lost bit fails the test.
    EXPECT_EQ(again.Currencies, save.Currencies);

    // Files written before, or by other writers, in either form read back the same values.
    for (const char* text : {R"({"Currencies":{"c":1e+30,"b":1e15}})",
                             R"({"Currencies":{"c":1.0e+30,"b":1000000000000000.0}})",
                             R"({"Currencies":{"c":1.0E30,"b":1E+15}})"}) {
        // A new record for each text keeps one load from hiding a failure in the next.
        CurrencySave read = CurrencySave::Default();
        read.FillFromJson(text);
        EXPECT_EQ(read.Currencies, (std::map<std::string, float>{{"b", 1e15f}, {"c", 1e30f}}))
            << text;
    }
    // Names that look like numbers are text and stay as they are.
    save.Currencies = {{"1e5", 2e16f}};
    // Only the value gains a decimal point. The key "1e5" has the same shape as a number in
    // exponent form, so the formatting has to tell names and values apart.
    EXPECT_EQ(save.ToJson(), R"({"Currencies":{"1e5":2.0e+16}})");
}

TEST(SaveFormat, WrittenRecordsReadBackTheSame) {
    PlayerSave player = PlayerSave::Default();
    player.SetTopStageIndex(7);
    player.Heroes["ranger"] = Hero(3);
    player.SetSelectedHero("ranger");
    PlayerSave player2 = PlayerSave::Default();
    player2.FillFromJson(player.ToJson());
    // Player records are compared through their text, currencies below through the map itself.
    EXPECT_EQ(player2.ToJson(), player.ToJson());

    CurrencySave currencies = CurrencySave::Default();
    currencies.Currencies["coin"] = 1234.567f;
    currencies.Currencies["largest"] = std::numeric_limits<float>::max();
    // lowest() is the most negative float, the negative of max(), unlike min(), which is the
    // smallest normal positive value.
    currencies.Currencies["lowest"] = std::numeric_limits<float>::lowest();
    currencies.Currencies["tiny"] = std::numeric_limits<float>::denorm_min();
    CurrencySave currencies2 = CurrencySave::Default();
    currencies2.FillFromJson(currencies.ToJson());
    EXPECT_EQ(currencies2.Currencies, currencies.Currencies) << currencies.ToJson();
}

// A text to load and the state expected after it, counting the values kept from the record before
// the load. An empty selectedHero means that no hero is selected.
struct ForeignPlayerFile {
    const char* name;
    const char* text;
    int topStageIndex;
    std::map<std::string, int> heroes;
    std::optional<std::string> selectedHero;
};
// Keeps test output to the case name instead of a dump of the struct's bytes.
void PrintTo(const ForeignPlayerFile& value, std::ostream* out) {
    *out << value.name;
}

class ForeignPlayerFiles : public ::testing::TestWithParam<ForeignPlayerFile> {};

// The record before loading has stage 9, heroes "ranger" 5 and "mage" 2, and "mage" selected,
// so that kept and replaced values can be told apart.
TEST_P(ForeignPlayerFiles, Load) {
    const ForeignPlayerFile& file = GetParam();
    PlayerSave save = PlayerSave::Default();
    save.SetTopStageIndex(9);
    save.Heroes["ranger"] = Hero(5);
    save.Heroes["mage"] = Hero(2);
    save.SetSelectedHero("mage");

    save.FillFromJson(file.text);

    EXPECT_EQ(save.TopStageIndex(), file.topStageIndex);
    // Reduces the heroes to id and level so they compare directly with the plain map in the case.
    std::map<std::string, int> heroes;
    for (const auto& [id, hero] : save.Heroes) {
        heroes[id] = hero.Level();
    }
    EXPECT_EQ(heroes, file.heroes);
    EXPECT_EQ(save.SelectedHero(), file.selectedHero);
}

INSTANTIATE_TEST_SUITE_P(
    SaveFormat, ForeignPlayerFiles,
    ::testing::Values(
        ForeignPlayerFile{
            "AnyMemberOrder",
            R"({"SelectedHero":"knight","Heroes":{"knight":{"Level":2}},"TopStageIndex":5})",
            5,
            {{"knight", 2}},
            "knight"},
        ForeignPlayerFile{
            "UnknownMembersIgnored",
            R"({"Version":3,"TopStageIndex":1,"Extra":{"a":[1,{"b":null}]},)"
            R"("Heroes":{"knight":{"Level":2,"Skin":"red"}},"SelectedHero":"knight"})",
            1,
            {{"knight", 2}},
            "knight"},
        ForeignPlayerFile{"MissingSelectedHeroKeepsCurrent",
                          R"({"TopStageIndex":3,"Heroes":{"mage":{"Level":4}}})",
                          3,
                          {{"mage", 4}},
                          "mage"},
        ForeignPlayerFile{"MissingHeroesKeepsCurrent",
                          R"({"TopStageIndex":3})",
                          3,
                          {{"mage", 2}, {"ranger", 5}},
                          "mage"},
        ForeignPlayerFile{
            "EmptyObjectKeepsEverything", "{}", 9, {{"mage", 2}, {"ranger", 5}}, "mage"},
        ForeignPlayerFile{"HeroesMapIsReplacedNotMerged",
                          R"({"Heroes":{"knight":{"Level":1}}})",
                          9,
                          {{"knight", 1}},
                          "mage"},
        ForeignPlayerFile{
            "EmptyHeroesLeavesNone", R"({"TopStageIndex":4,"Heroes":{}})", 4, {}, "mage"},
        ForeignPlayerFile{
            "MissingLevelIsANewHero", R"({"Heroes":{"knight":{}}})", 9, {{"knight", 1}}, "mage"},
        ForeignPlayerFile{"NullSelectedHeroIsNone",
                          R"({"SelectedHero":null})",
                          9,
                          {{"mage", 2}, {"ranger", 5}},
                          std::nullopt},
        ForeignPlayerFile{"WholeNumbersWrittenAsFloats",
                          R"({"TopStageIndex":6.0,"Heroes":{"knight":{"Level":2.0}}})",
                          6,
                          {{"knight", 2}},
                          "mage"},
        ForeignPlayerFile{"WhitespaceAndUnicode",
                          "{\n  \"TopStageIndex\" : 2 ,\n  \"SelectedHero\" : \"h\\u00e9ros\"\n}\n",
                          2,
                          {{"mage", 2}, {"ranger", 5}},
                          "h\xc3\xa9ros"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFormat, CurrenciesFileReplacesTheMap) {
    CurrencySave save = CurrencySave::Default();
    save.Currencies["gem"] = 3.0f;
    save.FillFromJson(R"({"Currencies":{"coin":120,"ruby":2.5},"Other":1})");
    // "gem" is gone because the map is replaced, and the integer 120 is accepted as a balance.
    EXPECT_EQ(save.Currencies, (std::map<std::string, float>{{"coin", 120.0f}, {"ruby", 2.5f}}));

    save.FillFromJson(R"({"Unrelated":true})");
    // Without a Currencies member the two balances from the previous load stay.
    EXPECT_EQ(save.Currencies.size(), 2u);
}

struct BadRecord {
    const char* name;
    const char* text;
    const char* where;  // part of the message that places the fault
};
void PrintTo(const BadRecord& value, std::ostream* out) {
    *out << value.name;
}

class BadPlayerFiles : public ::testing::TestWithParam<BadRecord> {};

// A load is all or nothing. In HeroesAsArray the stage 4 is valid and comes before the bad Heroes
// member, yet the record must still show stage 9 afterwards, so values cannot be stored as they
// are parsed.
TEST_P(BadPlayerFiles, ThrowAndLeaveTheRecordUnchanged) {
    PlayerSave save = PlayerSave::Default();
    save.SetTopStageIndex(9);
    save.Heroes["ranger"] = Hero(5);
    save.SetSelectedHero("ranger");
    std::string before = save.ToJson();

    try {
        save.FillFromJson(GetParam().text);
        // Reached only if nothing was thrown. FAIL also returns from the test, so the comparison
        // at the end is skipped.
        FAIL() << "loaded";
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().where), std::string::npos) << e.what();
    }
    EXPECT_EQ(save.ToJson(), before);
}

// The expected fragments separate texts that do not parse from values that do not fit, and the
// latter name the path to the member. 3000000000 is a valid JSON number but exceeds 2147483647,
// the largest 32-bit integer. 1e999 exceeds even a double, so it is already refused as "not JSON".
INSTANTIATE_TEST_SUITE_P(
    SaveFormat, BadPlayerFiles,
    ::testing::Values(
        BadRecord{"Empty", "", "not JSON"},
        BadRecord{"Truncated", R"({"TopStageIndex":1,"He)", "not JSON"},
        BadRecord{"NotJson", "player progress", "not JSON"},
        BadRecord{"TrailingGarbage", R"({"TopStageIndex":1} x)", "not JSON"},
        BadRecord{"NotAnObject", "[1,2]", "expected a JSON object"},
        BadRecord{"Null", "null", "expected a JSON object"},
        BadRecord{"StageAsString", R"({"TopStageIndex":"3"})",
                  "TopStageIndex: expected a 32-bit integer"},
        BadRecord{"StageTooLarge", R"({"TopStageIndex":3000000000})", "TopStageIndex"},
        BadRecord{"StageFraction", R"({"TopStageIndex":1.5})", "TopStageIndex"},
        BadRecord{"HeroesAsArray", R"({"TopStageIndex":4,"Heroes":[]})",
                  "Heroes: expected an object"},
        BadRecord{"HeroesNull", R"({"Heroes":null})", "Heroes: expected an object"},
        BadRecord{"HeroNull", R"({"Heroes":{"knight":null}})", R"(Heroes["knight"])"},
        BadRecord{"LevelFraction", R"({"Heroes":{"knight":{"Level":2.5}}})",
                  R"(Heroes["knight"]["Level"])"},
        BadRecord{"SelectedHeroNumber", R"({"TopStageIndex":4,"SelectedHero":5})", "SelectedHero"},
        BadRecord{"NumberOverflow", R"({"TopStageIndex":1e999})", "not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFormat, BadCurrencyValuesAreRejected) {
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it must be
    // refused rather than become infinity.
    for (const char* text : {R"({"Currencies":{"coin":"5"}})", R"({"Currencies":{"coin":null}})",
                             R"({"Currencies":{"coin":1e39}})", R"({"Currencies":[1]})"}) {
        CurrencySave save = CurrencySave::Default();
        save.Currencies["coin"] = 7.0f;
        EXPECT_THROW(save.FillFromJson(text), SaveFormatError) << text;
        // The starting balance survives, so the old map is not cleared before the new values have
        // passed.
        EXPECT_EQ(save.Currencies, (std::map<std::string, float>{{"coin", 7.0f}})) << text;
    }
}

}  // namespace
