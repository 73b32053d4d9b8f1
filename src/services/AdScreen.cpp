// The simulated ad networks' views: banner strips and the full-screen overlay, laid out in screen
// pixels each frame, and the overlay's close button.

#include <limits>

#include "services/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/Text.h"
#include "services/FirstNetworkAds.h"

namespace services {

namespace {

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

const char* formatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial ad";
        case AdFormat::Rewarded: return "Rewarded ad";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial ad";
        case AdFormat::AppOpen: return "App-open ad";
        case AdFormat::Banner: return "Banner ad";
        default: return "Native ad";
    }
}

bool grantsReward(AdFormat format) { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }

engine::Object* element(engine::World& world, const std::string& name, engine::Object* parent, glm::vec2 at, glm::vec2 size) {
    engine::Object* o = world.create(name, parent);
    auto* rect = o->add<engine::RectArea>();
    rect->anchoredPosition = at;
    rect->size = size;
    return o;
}

engine::Text* label(engine::World& world, const std::string& name, engine::Object* parent, glm::vec2 at, glm::vec2 size,
                    const std::string& text, int fontSize) {
    engine::Object* o = element(world, name, parent, at, size);
    auto* t = o->add<engine::Text>();
    t->text = text;
    t->color = kWhite;
    t->fontSize = fontSize;
    return t;
}

}  // namespace

AdScreen::AdScreen(engine::World& world) : world_(world) {
    world.addFrameStep(engine::World::FramePhase::Start, "simulated ad screen", [this](double) { frame(); });
}

AdScreen& AdScreen::of(engine::World& world) { return world.service<AdScreen>(); }

double AdScreen::now() const { return world_.time().realSinceStart; }

// The tree, once: a canvas of screen pixels (its anchor the middle of the screen), the banner strips
// under "Banners", and the overlay after them so that it covers the strips too.
void AdScreen::build() {
    if (root_) return;
    engine::Object* root = world_.create("SimulatedAds");
    world_.keepOnTop(root);
    auto* canvas = root->add<engine::Canvas>();
    canvas->scaleFactor = 1.0f;
    canvas->referenceResolution = {0.0f, 0.0f};
    // Above every scene's canvases, whatever their sort order: an ad covers the whole app.
    canvas->sortOrder = std::numeric_limits<int>::max();
    root->add<engine::RectArea>();
    // It acts only where no scene has an event system of its own, and it hears the paused frames.
    events_ = engine::Ref<engine::EventSystem>(root->add<engine::EventSystem>());
    root_ = engine::Ref<engine::Object>(root);
    element(world_, "Banners", root, {0.0f, 0.0f}, {0.0f, 0.0f});

    engine::Object* full = element(world_, "FullScreen", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    full->add<engine::Image>()->color = engine::Color{0.05f, 0.06f, 0.1f, 1.0f};
    // Takes every press that misses the close button, so nothing under the overlay hears it.
    full->add<engine::Button>();
    label(world_, "Title", full, {0.0f, 120.0f}, {1000.0f, 70.0f}, "Simulated ad - test network", 48);
    heading_ = engine::Ref<engine::Text>(label(world_, "Format", full, {0.0f, 40.0f}, {1000.0f, 50.0f}, "", 32));
    countdown_ = engine::Ref<engine::Text>(label(world_, "Countdown", full, {0.0f, -40.0f}, {1000.0f, 50.0f}, "", 32));
    engine::Object* close = element(world_, "CloseButton", full, {0.0f, 0.0f}, {200.0f, 70.0f});
    close->add<engine::Image>()->color = engine::Color{0.35f, 0.35f, 0.4f, 1.0f};
    close->add<engine::Button>()->onClick.addListener([this](const engine::json&) { clickClose(); });
    label(world_, "Label", close, {0.0f, 0.0f}, {200.0f, 70.0f}, "Close", 30);
    full->setOwnActive(false);
    fullScreen_ = engine::Ref<engine::Object>(full);
}

void AdScreen::addBanner(const std::shared_ptr<BannerView>& banner) {
    for (const Strip& s : strips_)
        if (s.banner.lock() == banner) return;
    build();
    engine::Object* banners = root_->children().front();
    engine::Object* view = element(world_, "Banner", banners, {0.0f, 0.0f}, {0.0f, 0.0f});
    view->add<engine::Image>()->color = engine::Color{0.16f, 0.18f, 0.26f, 1.0f};
    // A tap on the strip is a tap on the banner: its content opens.
    std::weak_ptr<BannerView> weak = banner;
    view->add<engine::Button>()->onClick.addListener([weak](const engine::json&) {
        if (auto b = weak.lock(); b && b->onScreen()) b->click();
    });
    label(world_, "Label", view, {0.0f, 0.0f}, {0.0f, 0.0f}, "Simulated banner - test network", 20);
    view->setOwnActive(false);
    strips_.push_back(Strip{weak, engine::Ref<engine::Object>(view)});
}

void AdScreen::layoutStrip(Strip& strip, const BannerView& banner) {
    const engine::AppServices& app = world_.service<engine::AppServices>();
    const glm::vec2 screen(app.screenWidth, app.screenHeight);
    const glm::vec2 px = banner.size().screenPixels(app);
    const glm::vec2 room = (screen - px) * 0.5f;  // from the middle to the edge the strip touches
    glm::vec2 at(0.0f);
    switch (banner.position()) {
        case BannerPosition::Top: at = {0.0f, room.y}; break;
        case BannerPosition::Bottom: at = {0.0f, -room.y}; break;
        case BannerPosition::TopLeft: at = {-room.x, room.y}; break;
        case BannerPosition::TopRight: at = {room.x, room.y}; break;
        case BannerPosition::BottomLeft: at = {-room.x, -room.y}; break;
        case BannerPosition::BottomRight: at = {room.x, -room.y}; break;
        case BannerPosition::Center: break;
    }
    engine::Object* view = strip.view.get();
    auto* rect = view->get<engine::RectArea>();
    rect->anchoredPosition = at;
    rect->size = px;
    engine::Object* text = view->children().front();
    text->get<engine::RectArea>()->size = px;
    text->get<engine::Text>()->fontSize = std::clamp(static_cast<int>(px.y * 0.4f), 10, 28);
}

int AdScreen::openShow(AdNetworkId network, AdFormat format, double duration, std::function<void(bool)> closed) {
    build();
    shows_.push_back(Show{nextShow_, network, format, now(), duration, std::move(closed)});
    updateOverlay();
    return nextShow_++;
}

void AdScreen::closeShow(int id) {
    shows_.erase(std::remove_if(shows_.begin(), shows_.end(), [id](const Show& s) { return s.id == id; }), shows_.end());
    updateOverlay();
}

void AdScreen::clickClose() {
    if (shows_.empty()) return;
    Show& show = shows_.back();
    // Once: the network ends the show from here.
    std::function<void(bool)> closed = std::move(show.closed);
    show.closed = nullptr;
    const bool watched = now() + 1e-9 >= show.start + show.duration;
    if (closed) closed(watched);
}

void AdScreen::updateOverlay() {
    engine::Object* full = fullScreen_.get();
    if (!full) return;
    full->setOwnActive(!shows_.empty());
    if (shows_.empty()) return;
    const engine::AppServices& app = world_.service<engine::AppServices>();
    const glm::vec2 screen(app.screenWidth, app.screenHeight);
    root_->get<engine::RectArea>()->size = screen;
    full->get<engine::RectArea>()->size = screen;
    // The close button in the top-right corner, as full-screen ads have it.
    for (engine::Object* child : full->children())
        if (child->name() == "CloseButton")
            child->get<engine::RectArea>()->anchoredPosition = screen * 0.5f - glm::vec2(130.0f, 60.0f);

    const Show& show = shows_.back();
    heading_->text = std::string(formatLabel(show.format)) + " - " + networkName(show.network) + " network";
    const double left = show.start + show.duration - now();
    if (left > 1e-9) {
        const int seconds = static_cast<int>(std::ceil(left - 1e-9));
        countdown_->text = std::string(grantsReward(show.format) ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s";
    } else {
        countdown_->text = grantsReward(show.format) ? "Reward earned - close the ad" : "Ad complete - close the ad";
    }
}

void AdScreen::frame() {
    for (auto it = strips_.begin(); it != strips_.end();) {
        std::shared_ptr<BannerView> banner = it->banner.lock();
        engine::Object* view = it->view.get();
        if (!view || !banner || banner->destroyed()) {
            if (view) {
                view->setOwnActive(false);  // at once, also while paused frames destroy nothing
                world_.destroy(view);
            }
            it = strips_.erase(it);
            continue;
        }
        view->setOwnActive(banner->onScreen());
        layoutStrip(*it, *banner);
        ++it;
    }
    updateOverlay();
    // A paused app's frames run no input step: the overlay of an open show hears the pointer alone.
    engine::TouchInput& input = world_.service<engine::TouchInput>();
    if (!shows_.empty() && input.pointersWhilePaused() && events_) {
        const std::vector<engine::PointerInput> changes = input.pointerInputs();
        for (const engine::PointerInput& change : changes)
            if (engine::EventSystem* events = events_.get()) events->deliver(change);
    }
}

}  // namespace services
