// The simulated first ad network's formats: loads answered from the behaviour table, shows that cover
// the app for their duration, and the events of each.

#include "services/FirstNetworkAds.h"

#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "services/AdScreen.h"
#include "services/FirstNetworkCore.h"

namespace services {

namespace {

using Kind = AdSimulation::Entry::Kind;

const AdError kNoFill{3, "No fill."};

std::shared_ptr<FirstNetworkCore> mainCore() { return FirstAdNetwork::of(engine::World::current()); }

template <class T>
void loadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCompletion<T> completion) {
    auto core = mainCore();
    core->record(format, Kind::Request, unitId, request.extras);
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::First, format);
    std::weak_ptr<FirstNetworkCore> weak = core;
    core->schedule(b.latency, [weak, format, unitId, fill = b.fill, completion = std::move(completion)] {
        auto c = weak.lock();
        if (!c || !completion) return;
        if (!fill) {
            completion(nullptr, kNoFill);
            return;
        }
        completion(std::make_shared<T>(weak, format, unitId, c->now()), std::nullopt);
    });
}

}  // namespace

std::string AdError::toString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

AdSize AdSize::anchoredAdaptiveLandscape(int width) {
    engine::World* world = engine::World::currentOrNull();
    int w = width;
    if (w == kFullWidth) {
        // Density-independent pixels: 160 dots per inch is one pixel per unit.
        float density = world ? world->service<engine::AppServices>().density : 160.0f;
        int pixels = world ? world->service<engine::AppServices>().screenWidth : 1280;
        w = static_cast<int>(pixels * 160.0f / (density > 0.0f ? density : 160.0f));
    }
    // Landscape banners are short: about a tenth of the width, within the network's limits.
    int h = std::clamp(w / 10, 32, 90);
    return AdSize{w, h};
}

AdSize AdSize::smartBanner() { return AdSize{kFullWidth, 50}; }

glm::vec2 AdSize::screenPixels(const engine::AppServices& app) const {
    const glm::vec2 screen(app.screenWidth, app.screenHeight);
    const float pixelsPerUnit = (app.density > 0.0f ? app.density : 160.0f) / 160.0f;
    const glm::vec2 px(width == kFullWidth ? screen.x : width * pixelsPerUnit, height * pixelsPerUnit);
    return glm::min(px, screen);
}

// --- full-screen ads --------------------------------------------------------------------------------

FullScreenAd::FullScreenAd(std::weak_ptr<FirstNetworkCore> core, AdFormat format, std::string unitId, double loadedAt)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)), loadedAt_(loadedAt) {}

bool FullScreenAd::canShow() const {
    auto core = core_.lock();
    if (!core || shown_ || destroyed_) return false;
    const double expiry = AdSimulation::instance().behaviour(AdNetworkId::First, format_).expiry;
    return core->now() - loadedAt_ < expiry;
}

std::string FullScreenAd::responseInfo() const {
    std::ostringstream out;
    out << "{ unit: " << unitId_ << ", format: " << formatName(format_) << ", loaded at " << loadedAt_ << " s }";
    return out.str();
}

void FullScreenAd::showWith(std::function<void(AdReward)> reward) {
    auto core = core_.lock();
    if (!core) return;
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::First, format_);
    // One show per ad: an ad that was shown, destroyed or has expired fails to open.
    const bool usable = canShow();
    shown_ = true;
    const ShowOutcome outcome = usable ? b.show : ShowOutcome::Fail;
    core->record(format_, Kind::Show, unitId_, {}, usable ? outcomeName(outcome) : "unusable");
    // Every answer holds the ad, as the network's own references would, but not the network: the app
    // may drop the ad before its events arrive.
    std::weak_ptr<FirstNetworkCore> weak = core;
    std::shared_ptr<FullScreenAd> ad = shared_from_this();
    if (outcome == ShowOutcome::Fail) {
        AdError error = usable ? AdError{2, "The ad failed to show."}
                               : AdError{1, destroyed_ ? "The ad was destroyed." : "The ad is not ready or was already shown."};
        core->schedule(0.0, [ad, error] { ad->onFailedToOpen.emit(error); });
        return;
    }
    core->requestPause();
    const AdValue paid{b.paidMicros, b.currency, 3};
    core->schedule(0.0, [ad, paid] {
        ad->onOpened.emit();
        ad->onImpression.emit();
        ad->onPaid.emit(paid);
    });
    // The show ends once (main thread): by the simulated viewer when its time is up, or by a click
    // on the overlay's close button. The viewer is back in the app: it resumes first, then the ad's
    // end events arrive; a rewarded ad grants only when it was watched to its end, and a close
    // before that is only the close.
    AdScreen& screen = AdScreen::of(core->world());
    auto show = std::make_shared<int>(0);
    auto end = [weak, ad, show, reward = std::move(reward)](bool watched) {
        auto c = weak.lock();
        if (!c || *show == 0) return;
        AdScreen::of(c->world()).closeShow(std::exchange(*show, 0));
        c->resume();
        const bool rewarded = watched && static_cast<bool>(reward);
        c->schedule(0.0, [ad, rewarded, reward] {
            if (rewarded) reward(AdReward{"coins", 10.0});
            ad->onClosed.emit();
        });
    };
    *show = screen.openShow(AdNetworkId::First, format_, b.duration, end);
    if (!b.personCloses)
        core->scheduleOnMain(b.duration, [end, watched = outcome == ShowOutcome::Complete] { end(watched); });
}

void InterstitialAd::load(const std::string& unitId, const AdRequest& request, LoadCompletion<InterstitialAd> completion) {
    loadFullScreen<InterstitialAd>(AdFormat::Interstitial, unitId, request, std::move(completion));
}
void RewardedAd::load(const std::string& unitId, const AdRequest& request, LoadCompletion<RewardedAd> completion) {
    loadFullScreen<RewardedAd>(AdFormat::Rewarded, unitId, request, std::move(completion));
}
void RewardedInterstitialAd::load(const std::string& unitId, const AdRequest& request,
                                  LoadCompletion<RewardedInterstitialAd> completion) {
    loadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, unitId, request, std::move(completion));
}
void AppOpenAd::load(const std::string& unitId, const AdRequest& request, LoadCompletion<AppOpenAd> completion) {
    loadFullScreen<AppOpenAd>(AdFormat::AppOpen, unitId, request, std::move(completion));
}

// --- banners ----------------------------------------------------------------------------------------

BannerView::BannerView(std::string unitId, AdSize size, BannerPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size, BannerPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
}

void BannerView::load(const AdRequest& request) {
    auto core = mainCore();
    core->record(AdFormat::Banner, Kind::Request, unitId_, request.extras);
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::First, AdFormat::Banner);
    std::shared_ptr<BannerView> self = shared_from_this();
    // Its strip on the screen shows while the view is on screen.
    AdScreen::of(core->world()).addBanner(self);
    const AdValue paid{b.paidMicros, b.currency, 3};
    core->schedule(b.latency, [self, fill = b.fill, paid] {
        if (self->destroyed_) return;
        if (!fill) {
            self->onFailedToLoad.emit(kNoFill);
            return;
        }
        self->onScreen_ = true;
        self->onLoaded.emit();
        self->onPaid.emit(paid);
    });
}

void BannerView::destroy() {
    destroyed_ = true;
    onScreen_ = false;
}

void BannerView::click() {
    auto core = mainCore();
    const double duration = AdSimulation::instance().behaviour(AdNetworkId::First, AdFormat::Banner).duration;
    std::shared_ptr<BannerView> self = shared_from_this();
    core->schedule(0.0, [self] { self->onOpened.emit(); });
    core->schedule(duration, [self] { self->onClosed.emit(); });
}

// --- native ads -------------------------------------------------------------------------------------

engine::Ref<engine::Object> NativeAd::registeredView(const std::string& asset) const {
    auto it = views_.find(asset);
    return it == views_.end() ? engine::Ref<engine::Object>() : it->second;
}

std::shared_ptr<NativeAdLoader> NativeAdLoader::create(std::string unitId) {
    return std::shared_ptr<NativeAdLoader>(new NativeAdLoader(std::move(unitId)));
}

void NativeAdLoader::load(const AdRequest& request) {
    auto core = mainCore();
    core->record(AdFormat::Native, Kind::Request, unitId_, request.extras);
    const AdBehaviour b = AdSimulation::instance().behaviour(AdNetworkId::First, AdFormat::Native);
    std::shared_ptr<NativeAdLoader> self = shared_from_this();
    core->schedule(b.latency, [self, fill = b.fill] {
        if (!fill || self->unitId_.empty()) {
            self->onFailedToLoad.emit(self->unitId_.empty() ? AdError{1, "Invalid ad unit id."} : kNoFill);
            return;
        }
        self->onLoaded.emit(std::make_shared<NativeAd>(self->unitId_));
    });
}

}  // namespace services
