#pragma once
// The simulated first ad network's formats: banner views, full-screen ads (interstitial, rewarded,
// rewarded interstitial, app-open) and native ads. Loads and shows are asked for on the main thread;
// every answer (load completion, loaded, failed, opened, impression, paid, reward, closed, failed to
// open) comes on the network's worker thread.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "services/AdSimulation.h"
#include "services/AdValue.h"
#include "services/Signal.h"

namespace engine {
class AppServices;
}

namespace services {

class FirstNetworkCore;

struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const;  // "Code: N, Message: TEXT"
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

struct AdSize {
    static constexpr int kFullWidth = -1;  // the whole width of the screen
    int width = 320;
    int height = 50;
    // The anchored adaptive size for landscape at `width` density-independent pixels (kFullWidth:
    // the screen's width).
    static AdSize anchoredAdaptiveLandscape(int width);
    static AdSize smartBanner();
    // The size in pixels on the app's screen: 160 dots per inch is one pixel per unit (a density
    // that is not known counts as 160), kFullWidth is the screen's width, and never more than the screen.
    glm::vec2 screenPixels(const engine::AppServices& app) const;
};

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What one loaded ad shares: its unit, age, the show-once rule and destroy.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    Signal<AdValue> onPaid;
    Signal<> onImpression;
    Signal<> onClicked;
    Signal<> onOpened;
    Signal<> onClosed;
    Signal<AdError> onFailedToOpen;

    // Loaded, not yet shown, not destroyed and younger than the format's expiry.
    bool canShow() const;
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }
    std::string responseInfo() const;
    AdFormat format() const { return format_; }

    // Made by the network when a load fills.
    FullScreenAd(std::weak_ptr<FirstNetworkCore> core, AdFormat format, std::string unitId, double loadedAt);

protected:
    // Shows the ad as the behaviour table says; `reward` (rewarded formats) hears a completed show.
    void showWith(std::function<void(AdReward)> reward);

private:
    std::weak_ptr<FirstNetworkCore> core_;
    AdFormat format_;
    std::string unitId_;
    double loadedAt_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};

template <class T>
using LoadCompletion = std::function<void(std::shared_ptr<T> ad, std::optional<AdError> error)>;

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& unitId, const AdRequest& request, LoadCompletion<InterstitialAd> completion);
    void show() { showWith({}); }
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& unitId, const AdRequest& request, LoadCompletion<RewardedAd> completion);
    void show(std::function<void(AdReward)> reward) { showWith(std::move(reward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& unitId, const AdRequest& request,
                     LoadCompletion<RewardedInterstitialAd> completion);
    void show(std::function<void(AdReward)> reward) { showWith(std::move(reward)); }
};

class AppOpenAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    static void load(const std::string& unitId, const AdRequest& request, LoadCompletion<AppOpenAd> completion);
    void show() { showWith({}); }
};

// A banner view: made on the main thread, on screen once its load fills, until destroyed.
// Shared: the network's answers keep the view they belong to.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, BannerPosition position);
    Signal<> onLoaded;
    Signal<AdError> onFailedToLoad;
    Signal<> onOpened;  // its click-through content covers the app
    Signal<> onClosed;  // that content is gone again
    Signal<AdValue> onPaid;

    void load(const AdRequest& request);
    void destroy();
    bool onScreen() const { return onScreen_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    // A person taps the banner: its content opens now and closes after the banner's show duration.
    void click();

private:
    std::string unitId_;
    AdSize size_;
    BannerPosition position_;
    std::atomic<bool> onScreen_{false};
    std::atomic<bool> destroyed_{false};
    BannerView(std::string unitId, AdSize size, BannerPosition position);
};

// A loaded native ad: its image and text assets, and the views the app registers for them.
class NativeAd {
public:
    explicit NativeAd(std::string unitId) : unitId_(std::move(unitId)) {}
    std::string iconImage() const { return "images/native_icon.png"; }
    std::string adChoicesImage() const { return "images/native_choices.png"; }
    std::string headline() const { return "Sample headline"; }
    std::string advertiser() const { return "Sample advertiser"; }
    std::string callToAction() const { return "Install"; }
    void registerIconImageView(engine::Ref<engine::Object> view) { views_["icon"] = view; }
    void registerAdChoicesView(engine::Ref<engine::Object> view) { views_["adChoices"] = view; }
    void registerHeadlineView(engine::Ref<engine::Object> view) { views_["headline"] = view; }
    void registerCallToActionView(engine::Ref<engine::Object> view) { views_["callToAction"] = view; }
    void registerAdvertiserView(engine::Ref<engine::Object> view) { views_["advertiser"] = view; }
    // Main thread only, like the registrations.
    engine::Ref<engine::Object> registeredView(const std::string& asset) const;
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }

private:
    std::string unitId_;
    std::map<std::string, engine::Ref<engine::Object>> views_;
    std::atomic<bool> destroyed_{false};
};

// Shared, like banner views: the answer keeps the loader and its handlers.
class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
public:
    static std::shared_ptr<NativeAdLoader> create(std::string unitId);
    Signal<std::shared_ptr<NativeAd>> onLoaded;
    Signal<AdError> onFailedToLoad;
    void load(const AdRequest& request);

private:
    explicit NativeAdLoader(std::string unitId) : unitId_(std::move(unitId)) {}
    std::string unitId_;
};

}  // namespace services
