// The simulated second ad network: its placements, its answers on the main thread, and its shows.

#include "services/SecondAdNetwork.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "services/AdScreen.h"
#include "services/AdSimulation.h"

namespace services {

// One world's second network. Main thread only, like its callbacks.
class SecondNetworkCore {
public:
    explicit SecondNetworkCore(engine::World& world) : world_(world) {}

    // Runs `run` in the posted-work step once the clock passes now + `delay`; dropped when `owner`
    // (the listener, when it is a component) is gone by then.
    void answer(double delay, engine::Ref<engine::Component> owner, std::function<void()> run) {
        // Noted before the move on the next line. It tells an answer that never had an owner,
        // which still runs, from one whose owner has gone since, which framePosted drops.
        const bool owned = !owner.empty();
        // A negative delay counts as zero, so an answer is never due before the moment it was
        // asked for.
        answers_.push_back(Answer{now() + std::max(0.0, delay), next_++, owned, std::move(owner), std::move(run)});
    }
    void onMainAtStart(double delay, std::function<void()> run) { starts_.push_back({now() + delay, std::move(run)}); }
    double now() const { return world_.time().realSinceStart; }
    engine::World& world() { return world_; }

    void frameStart() {
        // The end of a show: the app comes back while its frames are still paused.
        std::vector<std::pair<double, std::function<void()>>> due;
        // Due entries leave the list before the first one runs, so a callback that adds to the
        // core's lists cannot upset this loop.
        for (auto it = starts_.begin(); it != starts_.end();) {
            // The tolerance absorbs rounding: 0.2 s asked for at clock 0.1 is due at
            // 0.30000000000000004, which a clock of exactly 0.3 would otherwise miss by a frame.
            if (it->first <= now() + 1e-9) {
                due.push_back(std::move(*it));
                it = starts_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) engine::guardedCall("second ad network", [&] { d.second(); });
    }

    // Delivers the answers that are due, then takes the pause. A listener that calls load or show
    // from here adds to answers_ after the due ones were taken out, so even a zero delay waits for
    // the next frame.
    void framePosted() {
        std::vector<Answer> due;
        for (auto it = answers_.begin(); it != answers_.end();) {
            if (it->due <= now() + 1e-9) {
                due.push_back(std::move(*it));
                it = answers_.erase(it);
            } else {
                ++it;
            }
        }
        // Answers are kept in the order asked, not the order due: one asked at 1.0 with delay 0.5
        // comes after one asked at 1.2 with delay 0.1 if both fall in the same frame. The sort is
        // stable, so answers due at the same time keep the order asked.
        std::stable_sort(due.begin(), due.end(), [](const Answer& a, const Answer& b) { return a.due < b.due; });
        for (Answer& a : due) {
            // Tested just before its own call, so a listener destroyed by an earlier answer of
            // this round is skipped too.
            if (a.owned && !a.owner.get()) continue;
            engine::guardedCall("second ad network listener", [&] { a.run(); });
        }
        // Comes after the answers, so a start event delivered in this step is heard before the
        // world pauses. The exchange makes one request pause once.
        if (std::exchange(pausePending_, false)) world_.setPaused(true);
    }

    bool initialized = false;
    bool initializing = false;
    bool testMode = false;
    std::string gameId;
    // Filled by a load's answer and emptied by show. It is a set, so loading a placement twice
    // before showing it still gives one show.
    std::set<std::string> loaded;  // placements holding a loaded ad
    // True from an accepted show until its end runs; a second show meanwhile is refused.
    bool showing = false;
    bool pausePending_ = false;

private:
    struct Answer {
        double due;
        std::uint64_t order;
        bool owned;
        engine::Ref<engine::Component> owner;
        std::function<void()> run;
    };
    engine::World& world_;
    std::vector<Answer> answers_;
    std::vector<std::pair<double, std::function<void()>>> starts_;
    std::uint64_t next_ = 0;
};

namespace {

std::mutex g_mutex;
// Weak, because the world's frame steps own the core; this only finds it again. g_mutex guards it
// together with g_world.
std::weak_ptr<SecondNetworkCore> g_current;
std::uint32_t g_world = 0;

std::shared_ptr<SecondNetworkCore> core() { return SecondAdNetwork::of(engine::World::current()); }

// A listener that is a component is held weakly: its answers are dropped once it is gone.
template <class L>
engine::Ref<engine::Component> ownerOf(L* listener) {
    // The cast looks at the listener's real type, since the listener interface need not be related
    // to Component. It gives null for a listener that is no component; the caller must keep such a
    // one alive until its answers have run.
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(listener));
}

void recordEntry(SecondNetworkCore& c, AdFormat format, AdSimulation::Entry::Kind kind, const std::string& id,
                 std::string outcome = {}) {
    AdSimulation::Entry e;
    e.network = AdNetworkId::Second;
    e.format = format;
    e.kind = kind;
    e.unitId = id;
    // This core holds no child-directed setting, so its entries all carry the same text.
    e.childDirected = "unspecified";
    e.time = c.now();
    e.outcome = std::move(outcome);
    AdSimulation::instance().record(std::move(e));
}

// The second network serves interstitial and rewarded placements; a placement whose id names the
// rewarded kind behaves as rewarded, every other as interstitial.
AdFormat formatOf(const std::string& placementId) {
    std::string lower = placementId;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII text. "Rewarded_Main" becomes "rewarded_main" and counts
    // as rewarded; "video" or an empty id counts as interstitial.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower.find("reward") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
}

}  // namespace

const char* errorName(SecondInitError error) {
    return error == SecondInitError::SetupFailed ? "SETUP_FAILED" : "INVALID_GAME_ID";
}
const char* errorName(SecondLoadError error) {
    switch (error) {
        case SecondLoadError::NotSetUp: return "NOT_SET_UP";
        case SecondLoadError::UnknownPlacement: return "UNKNOWN_PLACEMENT";
        case SecondLoadError::NoFill: return "NO_FILL";
        // Values without a case of their own end here, so a new enumerator needs a case or it
        // reads as a timeout.
        default: return "TIMEOUT";
    }
}
const char* errorName(SecondShowError error) {
    switch (error) {
        case SecondShowError::NotSetUp: return "NOT_SET_UP";
        case SecondShowError::NotLoaded: return "NOT_LOADED";
        case SecondShowError::PlaybackFailed: return "PLAYBACK_FAILED";
        default: return "ALREADY_SHOWING";
    }
}

std::shared_ptr<SecondNetworkCore> SecondAdNetwork::of(engine::World& world) {
    std::lock_guard lock(g_mutex);
    // The id is compared as well, because the remembered core may still be alive when a different
    // world asks.
    if (auto c = g_current.lock(); c && g_world == world.id()) return c;
    auto c = std::make_shared<SecondNetworkCore>(world);
    // These two closures hold the shared pointers that keep the core alive after this call
    // returns.
    world.addFrameStep(engine::World::FramePhase::Start, "second ad network", [c](double) { c->frameStart(); });
    world.addFrameStep(engine::World::FramePhase::Posted, "second ad network", [c](double) { c->framePosted(); });
    g_current = c;
    g_world = world.id();
    return c;
}

bool SecondAdNetwork::isInitialized() { return core()->initialized; }
bool SecondAdNetwork::isSupported() { return AdSimulation::instance().setup(AdNetworkId::Second).supported; }
bool SecondAdNetwork::testMode() { return core()->testMode; }
std::string SecondAdNetwork::gameId() { return core()->gameId; }

void SecondAdNetwork::initialize(const std::string& gameId, bool testMode, SecondInitListener* listener) {
    auto c = core();
    c->gameId = gameId;
    c->testMode = testMode;
    c->initializing = true;
    const SetupBehaviour setup = AdSimulation::instance().setup(AdNetworkId::Second);
    // The core stores this answer itself, so a strong pointer in it would make the core keep
    // itself alive.
    std::weak_ptr<SecondNetworkCore> weak = c;
    c->answer(setup.latency, ownerOf(listener), [weak, listener, gameId, ok = setup.succeed] {
        auto self = weak.lock();
        if (!self) return;
        self->initializing = false;
        // Tested before the table's outcome, so an empty id reports InvalidGameId even when set-up
        // is also set to fail.
        if (gameId.empty()) {
            if (listener) listener->OnInitializationFailed(SecondInitError::InvalidGameId, "The game id is empty.");
            return;
        }
        if (!ok) {
            if (listener) listener->OnInitializationFailed(SecondInitError::SetupFailed, "The set-up did not complete.");
            return;
        }
        self->initialized = true;
        if (listener) listener->OnInitializationComplete();
    });
}

void SecondAdNetwork::load(const std::string& placementId, SecondLoadListener* listener) {
    auto c = core();
    const AdFormat format = formatOf(placementId);
    recordEntry(*c, format, AdSimulation::Entry::Kind::Request, placementId);
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::Second, format);
    std::weak_ptr<SecondNetworkCore> weak = c;
    c->answer(b.latency, ownerOf(listener), [weak, listener, placementId, fill = b.fill] {
        auto self = weak.lock();
        if (!self || !listener) return;
        // Set-up is tested when the answer runs, not when load is called: a load with latency 1.0
        // asked right after a set-up with latency 0.5 still succeeds.
        if (!self->initialized) {
            listener->OnOndrelAdsFailedToLoad(placementId, SecondLoadError::NotSetUp, "The network is not set up.");
        } else if (placementId.empty()) {
            listener->OnOndrelAdsFailedToLoad(placementId, SecondLoadError::UnknownPlacement, "No placement id.");
        } else if (!fill) {
            listener->OnOndrelAdsFailedToLoad(placementId, SecondLoadError::NoFill, "No ad to fill the placement.");
        } else {
            self->loaded.insert(placementId);
            listener->OnOndrelAdsAdLoaded(placementId);
        }
    });
}

void SecondAdNetwork::show(const std::string& placementId, SecondShowListener* listener) {
    auto c = core();
    const AdFormat format = formatOf(placementId);
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::Second, format);
    auto owner = ownerOf(listener);
    // Captures by reference, which holds because it is only called within show; the answer it
    // queues copies what it needs. A refused show leaves the loaded set alone, so a placement
    // turned away with AlreadyShowing can be shown later.
    auto fail = [&](SecondShowError error, const std::string& message) {
        recordEntry(*c, format, AdSimulation::Entry::Kind::Show, placementId, "unusable");
        c->answer(0.0, owner, [listener, placementId, error, message] {
            if (listener) listener->OnOndrelAdsShowFailure(placementId, error, message);
        });
    };
    if (!c->initialized) return fail(SecondShowError::NotSetUp, "The network is not set up.");
    if (c->showing) return fail(SecondShowError::AlreadyShowing, "Another ad is showing.");
    if (!c->loaded.count(placementId)) return fail(SecondShowError::NotLoaded, "The placement has no loaded ad.");
    c->loaded.erase(placementId);  // a loaded ad shows once
    recordEntry(*c, format, AdSimulation::Entry::Kind::Show, placementId, outcomeName(b.show));
    // The loaded ad is already used up here, but the app is not paused and showing stays false, so
    // another placement can show at once.
    if (b.show == ShowOutcome::Fail) {
        c->answer(0.0, owner, [listener, placementId] {
            if (listener) listener->OnOndrelAdsShowFailure(placementId, SecondShowError::PlaybackFailed, "The ad could not play.");
        });
        return;
    }
    c->showing = true;
    c->answer(0.0, owner, [listener, placementId] {
        if (listener) listener->OnOndrelAdsShowStart(placementId);
    });
    c->pausePending_ = true;
    // The show ends once: by the simulated viewer when its time is up, or by a click on the
    // overlay's close button (watched to its end: completed; earlier: skipped). The app resumes,
    // then the listener hears how it ended.
    std::weak_ptr<SecondNetworkCore> weak = c;
    // The overlay and the timer each get a copy of end, and both share this handle; 0 means not
    // open or already ended. If a 30 s show is closed at 12 s, the timer still fires at 30 s,
    // finds 0 and does nothing, even if another show is open by then.
    auto show = std::make_shared<int>(0);
    auto end = [weak, listener, owner, placementId, show](bool watched) {
        auto self = weak.lock();
        if (!self || *show == 0) return;
        // The handle is zeroed before closeShow runs, so a nested call of end would return at
        // once.
        AdScreen::of(self->world()).closeShow(std::exchange(*show, 0));
        self->showing = false;
        // A pause asked for but not yet taken goes too: a show closed in the frame it opened.
        self->pausePending_ = false;
        self->world().setPaused(false);
        const ShowCompletionState state = watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
        self->answer(0.0, owner, [listener, placementId, state] {
            if (listener) listener->OnOndrelAdsShowComplete(placementId, state);
        });
    };
    *show = AdScreen::of(c->world()).openShow(AdNetworkId::Second, format, b.duration, end);
    // With personCloses no timer is set, and the show lasts until the overlay calls end. Otherwise
    // a Complete outcome ends as watched and other outcomes end as skipped; Fail has already
    // returned above.
    if (!b.personCloses) c->onMainAtStart(b.duration, [end, watched = b.show == ShowOutcome::Complete] { end(watched); });
}

}  // namespace services
