// The ads manager's lookup and its analytics reports: plain events by name and paid impressions.

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "services/Analytics.h"

using engine::json;
using services::Analytics;

// Outside any namespace: the manager names this fixture as a friend, for its paid-event handler.
class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        // The analytics recorder is one instance shared by the whole process, so events left by an
        // earlier test have to go before this one counts its own.
        Analytics::instance().clear();
    }
    // Logging is a process-wide switch too. Turning it back on here keeps a test that ends with it
    // off from silencing the ones that follow.
    ~AdsManagerTest() override { engine::log::setEnabled(true); }
    AdsManager* loadManager() {
        // A stored answer: the gate sets the networks up and needs no popup.
        world.prefs().writeInt("isConsentYes", 1);
        world.loadSceneNow(json::parse(R"({"objects": [{"name": "AdsManager", "components": [{"type": "AdsManager", "showLogs": true}]}]})"),
                           "Startup");
        Analytics::instance().clear();  // the set-up's own event
        return AdsManager::Instance();
    }
    // Friendship is not inherited, and each TEST_F body is a class derived from this fixture, so
    // the tests reach the handler through this helper. It is static, so the worker threads below
    // can call it with just the manager.
    static void paid(AdsManager& manager, AdValue value, const std::string& adType) {
        manager.HandleAdPaidEvent(std::move(value), adType);
    }
    // The whole text and the Info level must both match; a line that merely contains the text does
    // not count.
    static bool hasInfoLine(const std::string& text) {
        for (const engine::LogLine& line : engine::log::lines())
            if (line.level == engine::LogLevel::Info && line.text == text) return true;
        return false;
    }

    // Declared before the world, so the capture is already running while the world is built and is
    // still there while it is torn down.
    engine::LogCapture log;
    engine::World world;
};

namespace {

TEST_F(AdsManagerTest, InstanceIsNullWithoutAManagerAndFindsTheLiveOne) {
    world.loadSceneNow(json::parse(R"({"objects": [{"name": "Level"}]})"), "Gameplay");
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    AdsManager* manager = loadManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, world.findFirst<AdsManager>());
    EXPECT_EQ(AdsManager::Instance(), manager);
    world.destroy(&manager->object());
    world.step(1.0 / 60);
    EXPECT_EQ(AdsManager::Instance(), nullptr);  // destroyed counts as absent, and none is left
    // A second load has to yield a manager that the lookup finds, which a pointer remembered from
    // the first, destroyed one could not satisfy.
    AdsManager* next = loadManager();
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(AdsManager::Instance(), next);
}

TEST_F(AdsManagerTest, LogEventSendsTheNameUnchangedWithoutParametersAndLogsIt) {
    AdsManager* manager = loadManager();
    ASSERT_NE(manager, nullptr);
    // The names include an empty one, one with outer spaces and non-ASCII bytes, and one of 300
    // characters, so trimming, replacing or shortening a name would fail the comparison.
    const std::vector<std::string> names = {"Splash_Scene", "level_3_completed", "level_skip_12", "",
                                            "  Call Rejected?! \xc3\xbc ", std::string(300, 'x')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Remembering the count first lets since() return just the events of this pass. A size of
        // 1 then proves the call sent exactly one event.
        const std::size_t before = Analytics::instance().size();
        manager->LogEvent(name);
        const auto sent = Analytics::instance().since(before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, name);
        EXPECT_TRUE(sent[0].params.empty());
        EXPECT_TRUE(hasInfoLine("----------------------------Log:" + name));
    }
    // Scenes bind it by name.
    ASSERT_TRUE(engine::callByName(*manager, "LogEvent", {json("Phone_icon_tapped")}));
    // The call by name must end in the same event as the direct call, so the newest entry is the
    // one to look at.
    EXPECT_EQ(Analytics::instance().events().back().name, "Phone_icon_tapped");
}

TEST_F(AdsManagerTest, APaidImpressionSendsAdImpressionWithValueCurrencyAndTypeInOrder) {
    AdsManager* manager = loadManager();
    ASSERT_NE(manager, nullptr);
    struct Case {
        std::string adType;
        std::int64_t value;
        std::string currency;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"banner", 1500, "USD", "Ad revenue from banner sent to Tallyra: 1500"},
        {"appOpenAd", 0, "EUR", "Ad revenue from appOpenAd sent to Tallyra: 0"},
        // Above 2^53: a value passed through a double would lose its last digit.
        {"interstitialAd", 9007199254740993, "usd", "Ad revenue from interstitialAd sent to Tallyra: 9007199254740993"},
        {"rewardedAd", std::numeric_limits<std::int64_t>::max(), "",
         "Ad revenue from rewardedAd sent to Tallyra: 9223372036854775807"},
        {"rewardedInterstitial", 7, "JPY", "Ad revenue from rewardedInterstitial sent to Tallyra: 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adType);
        const std::size_t before = Analytics::instance().size();
        paid(*manager, AdValue{c.value, c.currency, 3}, c.adType);
        const auto sent = Analytics::instance().since(before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, "ad_impression");
        const auto& params = sent[0].params;
        ASSERT_EQ(params.size(), 3u);  // the precision is not sent
        EXPECT_EQ(params[0].first, "ad_value");
        // The stored type is checked before the value is read, because std::get throws on the
        // wrong alternative. It also pins the number as a 64-bit integer: as a double,
        // 9007199254740993 would become 9007199254740992.
        ASSERT_TRUE(std::holds_alternative<std::int64_t>(params[0].second));
        EXPECT_EQ(std::get<std::int64_t>(params[0].second), c.value);
        EXPECT_EQ(params[1].first, "currency_code");
        EXPECT_EQ(std::get<std::string>(params[1].second), c.currency);
        EXPECT_EQ(params[2].first, "ad_type");
        EXPECT_EQ(std::get<std::string>(params[2].second), c.adType);
        EXPECT_TRUE(hasInfoLine(c.line));
    }
}

TEST_F(AdsManagerTest, PaidImpressionsArriveWhileTheNetworksThreadsReportThem) {
    AdsManager* manager = loadManager();
    ASSERT_NE(manager, nullptr);
    constexpr int kEach = 200;
    auto report = [manager](const std::string& adType) {
        for (int i = 0; i < kEach; ++i) paid(*manager, AdValue{i, "USD", 0}, adType);
    };
    std::thread banner(report, "banner");
    std::thread interstitial(report, "interstitialAd");
    // Both threads must finish before the events are read; otherwise the count of 400 could be
    // short, and the lambda could still be using the manager after the test has ended.
    banner.join();
    interstitial.join();
    const auto sent = Analytics::instance().events();
    ASSERT_EQ(sent.size(), 2u * kEach);
    // The two threads may interleave freely, but each one's values must run 0, 1, 2 and so on. The
    // order banner 0, interstitial 0, banner 1 passes, while banner 1 before banner 0 fails.
    std::int64_t next[2] = {0, 0};  // each thread's values arrive in its own order
    for (const auto& event : sent) {
        ASSERT_EQ(event.params.size(), 3u);
        const int which = std::get<std::string>(event.params[2].second) == "banner" ? 0 : 1;
        EXPECT_EQ(std::get<std::int64_t>(event.params[0].second), next[which]++);
    }
}

}  // namespace
