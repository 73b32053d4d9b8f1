// The simulated ad networks: answers on the first network's own thread in step with the frame clock,
// the behaviour table, the record, full-screen shows that pause the app, the second network's
// main-thread listeners, and the main-thread dispatcher.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "services/AdSimulation.h"
#include "services/FirstAdNetwork.h"
#include "services/FirstNetworkAds.h"
#include "services/FirstNetworkCore.h"
#include "services/MainThreadDispatcher.h"
#include "services/SecondAdNetwork.h"

using namespace services;

namespace {

// Steps a world by hand, one sixtieth of a second at a time, and checks when, in what order and on
// which thread ad answers arrive. A request takes its latency, fill and show outcome from the
// shared AdSimulation table, so a test sets the behaviour before it loads or shows. First-network
// callbacks come from a worker that answers within a frame's step, so results are read after the
// step returns. The fixture resets the behaviours and the record before each test, because that
// simulation outlives a single world.
constexpr double kDt = 1.0 / 60;

// Hears the app going to the background and coming back, with the time it happened.
class PauseProbe : public engine::Component {
public:
    // Each pause adds two entries, true when the app stops and false when it returns, so one
    // full-screen show makes the size grow by two.
    std::vector<std::pair<bool, double>> heard;
    void onAppPause(bool paused) override { heard.emplace_back(paused, world().time().realSinceStart); }
};

// A journal that the network's thread and the main thread write: what happened, on which thread, when.
struct Journal {
    std::mutex mutex;
    // The three vectors grow together under the mutex, so one index gives the text, thread and
    // time of the same entry.
    std::vector<std::string> lines;
    std::vector<bool> onMain;
    std::vector<double> times;
    // Taken when the journal is built, so the journal has to be constructed on the thread that
    // steps the world, as the fixture does.
    std::thread::id mainThread = std::this_thread::get_id();
    engine::World* world = nullptr;
    std::shared_ptr<FirstNetworkCore> core;
    void add(const std::string& what) {
        std::lock_guard lock(mutex);
        lines.push_back(what);
        onMain.push_back(std::this_thread::get_id() == mainThread);
        // The time comes from the network's own clock, and is 0.0 while no core has been set.
        times.push_back(core ? core->now() : 0.0);
    }
    // Returns a copy so that a test can compare the lines after the lock is released, while the
    // worker remains free to add more.
    std::vector<std::string> copy() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

class AdNetworkTest : public ::testing::Test {
protected:
    AdNetworkTest() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
        // The simulation is one instance for the whole process, so a behaviour or request left by
        // an earlier test would otherwise leak into this one.
        AdSimulation::instance().resetBehaviours();
        AdSimulation::instance().clearRecord();
        world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Probe", "components": [{"type": "PauseProbe"}]}]})"),
                           "Startup");
        probe = world.findFirst<PauseProbe>();
        journal.world = &world;
        journal.core = FirstAdNetwork::of(world);
    }
    void run(double seconds) {
        // Repeated additions of 1/60 do not land exactly on the target. The small allowance keeps
        // a rounding error from costing an extra frame, so 0.5 s stays thirty steps.
        const double target = world.time().realSinceStart + seconds - 1e-9;
        while (world.time().realSinceStart < target) world.step(kDt);
    }
    // Declared before the world, so the log is captured while the world is built and until after
    // it has been destroyed.
    engine::LogCapture log;
    engine::World world;
    PauseProbe* probe = nullptr;
    Journal journal;
};

}  // namespace

// Registers the probe under the type name that the fixture's scene JSON asks for.
ENGINE_COMPONENT(PauseProbe, "PauseProbe") {}

namespace {

TEST_F(AdNetworkTest, LoadsAnswerOnTheNetworksThreadAtTheFrameTheirLatencyPasses) {
    struct Case {
        AdFormat format;
        bool fill;
        double latency;
    };
    const std::vector<Case> cases = {
        {AdFormat::Interstitial, true, 0.5}, {AdFormat::Rewarded, false, 0.5},
        {AdFormat::AppOpen, true, 1.25},     {AdFormat::RewardedInterstitial, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatName(c.format));
        AdBehaviour b;
        b.fill = c.fill;
        b.latency = c.latency;
        AdSimulation::instance().setBehaviour(AdNetworkId::First, c.format, b);
        const double asked = world.time().realSinceStart;
        // Atomic because the completion sets it on the worker while the test thread polls it
        // between steps.
        std::atomic<bool> done{false};
        // A generic lambda serves the four formats, whose ad types differ. An empty ad means the
        // load failed, and the text then comes from the error.
        auto completion = [&](auto ad, std::optional<AdError> error) {
            journal.add(ad ? "filled" : "error " + (error ? error->message : std::string("none")));
            done = true;
        };
        if (c.format == AdFormat::Interstitial) InterstitialAd::load("unit-a", {}, completion);
        if (c.format == AdFormat::Rewarded) RewardedAd::load("unit-a", {}, completion);
        if (c.format == AdFormat::AppOpen) AppOpenAd::load("unit-a", {}, completion);
        if (c.format == AdFormat::RewardedInterstitial) RewardedInterstitialAd::load("unit-a", {}, completion);
        // Not before its time, whatever the worker's speed.
        while (world.time().realSinceStart + kDt < asked + c.latency - 1e-9) {
            world.step(kDt);
            ASSERT_FALSE(done);
        }
        world.step(kDt);
        ASSERT_TRUE(done);
        std::lock_guard lock(journal.mutex);
        EXPECT_EQ(journal.lines.back(), c.fill ? "filled" : "error No fill.");
        // The answer must have come on the worker, even though the main thread was the one that
        // stepped the frame.
        EXPECT_FALSE(journal.onMain.back());
    }
}

TEST_F(AdNetworkTest, EveryRequestIsRecordedWithItsExtrasAndTheConfigurationInForce) {
    // The request is made without a completion and before any configuration is set; it must still
    // be recorded, as unspecified.
    RewardedAd::load("r1", {}, nullptr);
    FirstAdNetwork::setRequestConfiguration({ChildDirectedTag::True});
    AdRequest withExtras;
    withExtras.extras["rdp"] = "1";
    auto banner = BannerView::create("b1", AdSize::anchoredAdaptiveLandscape(AdSize::kFullWidth), BannerPosition::Bottom);
    banner->load(withExtras);
    // Changed after the banner's request, whose entry must keep the earlier value: the
    // configuration is copied into the record when the request is made.
    FirstAdNetwork::setRequestConfiguration({ChildDirectedTag::False});
    NativeAdLoader::create("n1")->load({});
    const auto entries = AdSimulation::instance().since(0);
    // No frame has been stepped, so requests are recorded at the call and not when they are
    // answered. Creating the banner and the native loader adds no entries of its own.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].format, AdFormat::Rewarded);
    EXPECT_EQ(entries[0].childDirected, "unspecified");
    EXPECT_EQ(entries[1].unitId, "b1");
    EXPECT_EQ(entries[1].childDirected, "true");
    EXPECT_EQ(entries[1].extras.at("rdp"), "1");
    EXPECT_EQ(entries[2].format, AdFormat::Native);
    EXPECT_EQ(entries[2].childDirected, "false");
    EXPECT_EQ(AdSimulation::instance().count(0, AdNetworkId::First, AdFormat::Banner, AdSimulation::Entry::Kind::Request), 1);
}

TEST_F(AdNetworkTest, AFullScreenShowPausesTheAppForItsDurationAndShowsOnce) {
    std::shared_ptr<RewardedAd> ad;
    RewardedAd::load("r", {}, [&](std::shared_ptr<RewardedAd> loaded, std::optional<AdError>) {
        // The handlers are attached before the ad is published to the test thread, so nothing can
        // show it while an event would go unheard.
        loaded->onOpened.add([&] { journal.add("opened"); });
        loaded->onPaid.add([&](AdValue v) { journal.add("paid " + std::to_string(v.Value) + " " + v.CurrencyCode); });
        loaded->onClosed.add([&] { journal.add("closed"); });
        loaded->onFailedToOpen.add([&](AdError e) { journal.add("failed " + e.message); });
        // The shared pointer is written on the worker and read on the test thread, hence the
        // atomic store here and the atomic load after the run.
        std::atomic_store(&ad, loaded);
    });
    // Just past the default load latency of 0.5 s.
    run(0.6);
    auto held = std::atomic_load(&ad);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->canShow());
    const double shownAt = world.time().realSinceStart;
    held->show([&](AdReward) { journal.add("reward"); });
    // The ad counts as used from the call itself, before any frame has run.
    EXPECT_FALSE(held->canShow());  // once
    world.step(kDt);
    EXPECT_TRUE(world.paused());
    // With the single step above, this passes the end of the 2 s show. The resume time may be off
    // by up to two frames, because pausing and resuming both happen on frame boundaries.
    run(2.1);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(journal.copy(), (std::vector<std::string>{"opened", "paid 1000 USD", "reward", "closed"}));
    ASSERT_EQ(probe->heard.size(), 2u);
    EXPECT_TRUE(probe->heard[0].first);
    EXPECT_FALSE(probe->heard[1].first);
    EXPECT_NEAR(probe->heard[1].second - shownAt, 2.0, 2 * kDt);
    // The reward and the close come after the app is back.
    {
        std::lock_guard lock(journal.mutex);
        // Index 2 is the reward. The close is logged after it, so it cannot be earlier than the
        // app's return either.
        EXPECT_GE(journal.times[2], probe->heard[1].second - 1e-9);
    }
    // A second show fails to open and leaves the app running.
    held->show([&](AdReward) { journal.add("reward again"); });
    run(0.1);
    EXPECT_EQ(journal.copy().back(), "failed The ad is not ready or was already shown.");
    // The failed second show must not pause the app, so the probe still holds only the first
    // show's pair.
    EXPECT_EQ(probe->heard.size(), 2u);
}

TEST_F(AdNetworkTest, ShowOutcomesAndExpiryFollowTheTable) {
    struct Case {
        ShowOutcome outcome;
        // Added to the 0.5 s load time before the show. With an expiry of 10 s, an age of 11 makes
        // the ad too old, and a Complete outcome then still ends in a failure to open.
        double age;  // seconds between the load and the show
        std::vector<std::string> heard;
        bool paused;
    };
    const std::vector<Case> cases = {
        {ShowOutcome::Complete, 0.0, {"opened", "reward", "closed"}, true},
        {ShowOutcome::Skip, 0.0, {"opened", "closed"}, true},
        {ShowOutcome::Fail, 0.0, {"failed"}, false},
        {ShowOutcome::Complete, 11.0, {"failed"}, false},  // older than its expiry of 10 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(outcomeName(c.outcome) + std::string(" age ") + std::to_string(c.age));
        AdBehaviour b;
        b.show = c.outcome;
        b.expiry = 10.0;
        AdSimulation::instance().setBehaviour(AdNetworkId::First, AdFormat::RewardedInterstitial, b);
        std::shared_ptr<RewardedInterstitialAd> ad;
        std::vector<std::string> heard;  // written on the worker, read after a frame's hand-shake
        // No payment handler is attached, so the Complete case lists opened, reward and closed
        // without the payment that the show also reports.
        RewardedInterstitialAd::load("ri", {}, [&](std::shared_ptr<RewardedInterstitialAd> loaded, std::optional<AdError>) {
            loaded->onOpened.add([&] { heard.push_back("opened"); });
            loaded->onClosed.add([&] { heard.push_back("closed"); });
            loaded->onFailedToOpen.add([&](AdError) { heard.push_back("failed"); });
            ad = loaded;
        });
        run(0.5 + c.age);
        ASSERT_TRUE(ad);
        // The probe collects pauses across the cases, so each case compares the growth and not the
        // total.
        const std::size_t pausesBefore = probe->heard.size();
        ad->show([&](AdReward) { heard.push_back("reward"); });
        run(2.5);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(probe->heard.size() - pausesBefore, c.paused ? 2u : 0u);
        EXPECT_FALSE(world.paused());
    }
}

TEST_F(AdNetworkTest, BannersGoOnScreenWhenLoadedAndADestroyedOneHearsNothing) {
    auto first = BannerView::create("b", AdSize::anchoredAdaptiveLandscape(AdSize::kFullWidth), BannerPosition::Bottom);
    std::atomic<int> loaded{0};
    first->onLoaded.add([&] { ++loaded; });
    first->load({});
    auto second = BannerView::create("b", AdSize::smartBanner(), BannerPosition::Top);
    second->onLoaded.add([&] { ++loaded; });
    second->load({});
    // Destroyed while its load is still pending, so the single loaded count can come only from the
    // second banner. The first must stay off screen yet still report its size.
    first->destroy();
    run(0.6);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(first->onScreen());
    EXPECT_TRUE(second->onScreen());
    EXPECT_EQ(first->size().width, 1280);  // the full width of the screen at 160 dpi
}

TEST_F(AdNetworkTest, TheExecutorRunsOnTheMainThreadInThePostedStepOfTheFrameThatHandedItOver) {
    std::atomic<bool> ran{false};
    std::thread::id where;
    // Set-up is answered away from the main thread; the inner call hands the work over, and the
    // recorded thread id shows where it really ran.
    FirstAdNetwork::initialize([&](InitStatus) {
        FirstAdNetwork::runOnMainThread([&] {
            where = std::this_thread::get_id();
            ran = true;
        });
    });
    // Stops one frame short of the 0.5 s set-up delay, after 29 frames, so the single step that
    // follows is the one that has to complete it.
    run(0.5 - kDt);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(FirstAdNetwork::initialized());
    world.step(kDt);  // the set-up answers at the start of this frame, the executor runs in its step 6
    EXPECT_TRUE(ran);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(FirstAdNetwork::initialized());
}

TEST_F(AdNetworkTest, AnswersForAGoneWorldAreDropped) {
    std::atomic<int> answered{0};
    {
        // The newest world becomes the current one, and the load below names no world, so the
        // request goes to this one.
        engine::World other(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        InterstitialAd::load("i", {}, [&](auto, auto) { ++answered; });
        other.step(kDt);
    }  // the world ends with an answer still waiting: its network and worker end with it
    // Makes the fixture's world current again before it is stepped. The second that follows
    // outlasts the 0.5 s latency, so an answer that had survived would have arrived.
    world.makeCurrent();
    run(1.0);
    EXPECT_EQ(answered, 0);
}

TEST_F(AdNetworkTest, AWorldEndedDuringSetUpFreesItsNetworkAndJoinsItsThread) {
    // A weak pointer watches the network without keeping it alive; a shared one here would make
    // the expiry check fail by itself.
    std::weak_ptr<FirstNetworkCore> left;
    bool completed = false;
    {
        engine::World other(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true});
        FirstAdNetwork::initialize([&](InitStatus) { completed = true; });
        other.step(kDt);
        left = FirstAdNetwork::of(other);
    }  // one frame into the set-up delay: the pending answer must not keep the network alive
    // Checked straight after the world's scope ends, with no further frames: the network must be
    // gone by then, not when its delay would have passed.
    EXPECT_TRUE(left.expired());
    world.makeCurrent();
    run(1.0);
    EXPECT_FALSE(completed);
}

// The second network's listener: records each callback with the thread it came on.
class SecondListener : public SecondInitListener, public SecondLoadListener, public SecondShowListener {
public:
    std::vector<std::string> heard;
    // Once set it stays set, so a single callback on another thread is enough to fail the check at
    // the end of a test.
    bool offMain = false;
    void note(std::string what) {
        if (std::this_thread::get_id() != main) offMain = true;
        heard.push_back(std::move(what));
    }
    void OnInitializationComplete() override { note("init"); }
    void OnInitializationFailed(SecondInitError e, std::string) override { note(std::string("init failed ") + errorName(e)); }
    void OnOndrelAdsAdLoaded(std::string id) override { note("loaded " + id); }
    void OnOndrelAdsFailedToLoad(std::string id, SecondLoadError e, std::string) override {
        note("load failed " + id + " " + errorName(e));
    }
    void OnOndrelAdsShowFailure(std::string id, SecondShowError e, std::string) override {
        note("show failed " + id + " " + errorName(e));
    }
    void OnOndrelAdsShowStart(std::string id) override { note("start " + id); }
    void OnOndrelAdsShowClick(std::string id) override { note("click " + id); }
    void OnOndrelAdsShowComplete(std::string id, ShowCompletionState s) override {
        // The completion state is logged as its number; a skipped show ends as 0.
        note("complete " + id + " " + std::to_string(static_cast<int>(s)));
    }
    std::thread::id main = std::this_thread::get_id();
};

TEST_F(AdNetworkTest, TheSecondNetworkAnswersOnTheMainThreadWithNamedErrorsAndOutcomes) {
    SecondListener l;
    // Refused at once for want of set-up, so this failure must be heard ahead of the init answer.
    SecondAdNetwork::load("inter-x", &l);  // before set-up
    SecondAdNetwork::initialize("game-1", true, &l);
    run(0.6);
    EXPECT_TRUE(SecondAdNetwork::isInitialized());
    AdBehaviour skip;
    skip.show = ShowOutcome::Skip;
    // The load and show calls take only a unit id, yet inter-x follows the interstitial behaviour
    // and reward-y the rewarded one, so the ids here have to match the formats being set.
    AdSimulation::instance().setBehaviour(AdNetworkId::Second, AdFormat::Rewarded, skip);
    AdBehaviour none;
    none.fill = false;
    AdSimulation::instance().setBehaviour(AdNetworkId::Second, AdFormat::Interstitial, none);
    SecondAdNetwork::load("reward-y", &l);
    SecondAdNetwork::load("inter-x", &l);
    // Asked in the same frame as its load, before any answer, so it fails as not loaded. That
    // failure is heard before the results of both loads, which still have their latency to wait.
    SecondAdNetwork::show("inter-x", &l);
    run(0.6);
    SecondAdNetwork::show("reward-y", &l);
    run(2.1);
    EXPECT_FALSE(l.offMain);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"load failed inter-x NOT_SET_UP", "init", "show failed inter-x NOT_LOADED",
                                                 "loaded reward-y", "load failed inter-x NO_FILL", "start reward-y",
                                                 "complete reward-y 0"}));
    // Only the rewarded show opened, so there is one pause and one return; the failed interstitial
    // show added nothing.
    ASSERT_EQ(probe->heard.size(), 2u);
    EXPECT_EQ(SecondAdNetwork::gameId(), "game-1");
}

TEST_F(AdNetworkTest, ASecondNetworkSetUpThatFailsSaysWhy) {
    SetupBehaviour failing;
    failing.succeed = false;
    AdSimulation::instance().setSetup(AdNetworkId::Second, failing);
    SecondListener l;
    SecondAdNetwork::initialize("game-1", false, &l);
    // Set-up is configured to fail for another reason, yet an empty game id is reported as the
    // invalid id. The two failures are heard in the order the calls were made.
    SecondAdNetwork::initialize("", false, &l);
    run(0.6);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"init failed SETUP_FAILED", "init failed INVALID_GAME_ID"}));
    EXPECT_FALSE(SecondAdNetwork::isInitialized());
}

TEST_F(AdNetworkTest, TheBehaviourTableRefusesBadDataAndChangesNothing) {
    // Each message begins with the dotted path to the bad entry, then says what was expected. One
    // table switches the banner's fill off correctly before a bad native entry; it checks that a
    // table is refused as a whole and not applied up to the error.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {R"({"third": {}})", "third: unknown network"},
        {R"({"first": {"banner": {"fill": "yes"}}})", "first.banner.fill: expected true or false"},
        {R"({"first": {"banner": {"latency": -1}}})", "first.banner.latency: expected seconds"},
        {R"({"second": {"rewarded": {"show": "maybe"}}})", "second.rewarded.show: expected"},
        {R"({"first": {"poster": {}}})", "first.poster: unknown format"},
        {R"({"first": {"native": {"colour": 1}}})", "first.native.colour: unknown key"},
        {R"({"first": {"banner": {"fill": false}, "native": {"paid": 1.5}}})", "first.native.paid: expected a whole number"},
        {R"({"first": {"rewarded": {"close": "nobody"}}})", "first.rewarded.close: expected \"viewer\" or \"person\""},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        try {
            AdSimulation::instance().applyTable(engine::json::parse(text), "ads.json");
            ADD_FAILURE() << "accepted";
        } catch (const AdTableError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("ads.json: ") + message), std::string::npos) << e.what();
        }
        // Banners fill by default, so a false here would mean that part of a refused table had
        // been applied.
        EXPECT_TRUE(AdSimulation::instance().behaviour(AdNetworkId::First, AdFormat::Banner).fill);
    }
    // A valid table goes in after the refusals. Its setup entry belongs to the network and not to
    // a format, and is what makes isSupported() false at the end.
    AdSimulation::instance().applyTable(
        engine::json::parse(R"({"second": {"interstitial": {"fill": false, "latency": 1.5, "show": "skip", "duration": 4,
                                "paid": 25, "currency": "EUR", "close": "person"}, "setup": {"supported": false}}})"), "ads.json");
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::Second, AdFormat::Interstitial);
    EXPECT_FALSE(b.fill);
    EXPECT_DOUBLE_EQ(b.latency, 1.5);
    EXPECT_EQ(b.show, ShowOutcome::Skip);
    EXPECT_EQ(b.paidMicros, 25);
    EXPECT_TRUE(b.personCloses);
    EXPECT_FALSE(SecondAdNetwork::isSupported());
}

// A table nested so deep that printing a value of it would overflow the stack is refused as it is
// read, naming the file and where.
TEST_F(AdNetworkTest, ATableFileNestedTooDeepIsRefusedNamingWhere) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ads-deep-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"first": {"banner": {"fill": )" << std::string(100000, '[') << std::string(100000, ']')
                        << "}}}";
    try {
        AdSimulation::instance().applyFile(file);
        ADD_FAILURE() << "accepted";
    } catch (const AdTableError& e) {
        EXPECT_NE(
            std::string(e.what()).find(file.string() + ": arrays and objects nested deeper than 1024 levels at line 1"),
            std::string::npos)
            << e.what();
    }
    // Placed after the handler so that the file is removed whether the table was refused or
    // accepted.
    std::filesystem::remove(file);
    EXPECT_TRUE(AdSimulation::instance().behaviour(AdNetworkId::First, AdFormat::Banner).fill);
}

TEST_F(AdNetworkTest, TheDataFolderTableLoads) {
    AdSimulation::instance().applyFile(std::filesystem::path(GAME_SOURCE_DATA_DIR) / "ads.json");
    EXPECT_TRUE(AdSimulation::instance().behaviour(AdNetworkId::First, AdFormat::Interstitial).fill);
}

// The routine does not start when it is created, only when the dispatcher runs it. The text is
// therefore taken by value and kept in the coroutine, while the vector is held by reference and
// must outlive the second step.
engine::Routine note(std::vector<std::string>& out, std::string what) {
    out.push_back(what + " step 1");
    co_await engine::nextFrame();
    out.push_back(what + " step 2");
}

TEST_F(AdNetworkTest, TheDispatcherHasItsOwnErrorWhenMissingAndStartsQueuedRoutinesInOrder) {
    EXPECT_THROW(MainThreadDispatcher::Instance(), DispatcherMissing);
    world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]}]})"),
                       "Startup");
    std::vector<std::string> out;
    // Queued from several threads at once, under the dispatcher's lock.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&out, t] {
            // Only the queueing happens on these threads. If creating a routine ran its first
            // step, four threads would be writing to the same unlocked vector.
            for (int i = 0; i < 25; ++i) MainThreadDispatcher::Instance().Enqueue(note(out, "t" + std::to_string(t)));
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(out.empty());  // nothing runs off the main thread
    world.step(kDt);
    // Four threads with 25 routines each give 100 first steps in one frame; the second steps
    // follow a frame later and bring the total to 200.
    EXPECT_EQ(out.size(), 100u);  // every first step in this frame
    world.step(kDt);
    EXPECT_EQ(out.size(), 200u);
    // In queue order: one thread's routines keep their order.
    out.clear();
    MainThreadDispatcher::Instance().Enqueue(note(out, "a"));
    MainThreadDispatcher::Instance().Enqueue(note(out, "b"));
    world.step(kDt);
    // Both first steps run before either second step, because each routine gives way until the
    // next frame after its first line.
    EXPECT_EQ(out, (std::vector<std::string>{"a step 1", "b step 1"}));
    // Kept across scene changes; gone with its object.
    world.loadSceneNow(engine::json::parse(R"({"objects": []})"), "Gameplay");
    EXPECT_TRUE(MainThreadDispatcher::Exists());
    // After the object is destroyed and a frame has passed, the accessor must throw again, just as
    // it did before a dispatcher existed.
    world.destroy(&MainThreadDispatcher::Instance().object());
    world.step(kDt);
    EXPECT_THROW(MainThreadDispatcher::Instance(), DispatcherMissing);
}

}  // namespace
