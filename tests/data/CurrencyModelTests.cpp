#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "src/data/CurrencyModel.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Data::CurrencyModel;

struct Events {
    explicit Events(CurrencyModel& model)
        : currency(model.OnCurrencyChanged().Subscribe(
              [this](const std::string& id) { order.push_back("currency " + id); })),
          changed(model.OnChanged().Subscribe([this] { order.push_back("changed"); })) {}
    std::vector<std::string> order;
    Engine::Subscription currency;
    Engine::Subscription changed;
};

TEST(CurrencyModel, UnusedIdHasZeroAndIsListedAfterwards) {
    CurrencyModel model;
    Events events(model);
    EXPECT_EQ(model.GetValue("gem"), 0.0f);
    EXPECT_EQ(model.CurrencySave().GetCurrencies(), (std::map<std::string, float>{{"gem", 0.0f}}));
    EXPECT_TRUE(events.order.empty());
}

TEST(CurrencyModel, ChangeRaisesTheCurrencyThenTheSaveEvent) {
    CurrencyModel model;
    Events events(model);
    model.ChangeCurrency("coin", 5);
    EXPECT_EQ(model.GetValue("coin"), 5.0f);
    EXPECT_EQ(events.order, (std::vector<std::string>{"currency coin", "changed"}));
}

TEST(CurrencyModel, BalancesHaveNoBounds) {
    CurrencyModel model;
    model.ChangeCurrency("coin", 3);
    model.ChangeCurrency("coin", -10.5f);
    EXPECT_EQ(model.GetValue("coin"), -7.5f);
}

// A balance that is not a finite number would be stored as null and make the file unreadable.
TEST(CurrencyModel, ChangeToABalanceThatCannotBeStoredIsRefused) {
    CurrencyModel model;
    model.ChangeCurrency("coin", 120);
    Events events(model);
    LogCapture log;
    model.ChangeCurrency("coin", std::numeric_limits<float>::quiet_NaN());
    model.ChangeCurrency("coin", std::numeric_limits<float>::infinity());
    model.ChangeCurrency("coin", std::numeric_limits<float>::max());
    model.ChangeCurrency("coin", std::numeric_limits<float>::max());
    EXPECT_EQ(model.GetValue("coin"), std::numeric_limits<float>::max());
    EXPECT_EQ(events.order.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(model.Save().ToJson().find("null"), std::string::npos);
}

TEST(CurrencyModel, LoadedFileReplacesTheBalances) {
    CurrencyModel model;
    model.ChangeCurrency("gem", 2);
    model.Save().FillFromJson(R"({"Currencies":{"coin":120.5}})");
    EXPECT_EQ(model.GetValue("coin"), 120.5f);
    EXPECT_EQ(model.GetValue("gem"), 0.0f);
}

}  // namespace
}  // namespace RollshotTests
