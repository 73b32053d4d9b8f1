#pragma once
// The simulated ad networks on the screen: each banner view as a strip at its position and size, and
// a full-screen show as an overlay that says it is a simulated ad of the test network, with its
// format, a countdown and a close button. Built from the engine's own UI components in the top scene
// (kept across scene changes, after every other scene), so the renderer draws it over the game and
// the UI event system's hit test finds it first. While a show pauses the app, the pointer changes of
// the paused frames go to the overlay through its own event system: the game hears none of them.
// One per world, main thread only; headless runs build the same objects (a scenario clicks the close
// button at "Top:/SimulatedAds/FullScreen/CloseButton").

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "services/AdSimulation.h"

namespace engine {
class EventSystem;
class Object;
class Text;
class World;
}  // namespace engine

namespace services {

class BannerView;

class AdScreen {
public:
    explicit AdScreen(engine::World& world);
    static AdScreen& of(engine::World& world);

    // The banner's strip shows while the view is on screen, and goes with the view.
    void addBanner(const std::shared_ptr<BannerView>& banner);

    // A full-screen show opens now and counts down `duration` seconds of unscaled time. A click on
    // the close button calls `closed` once with whether the show had run to its end; the network ends
    // the show then (or at its own time) with closeShow. Returns the show's id.
    int openShow(AdNetworkId network, AdFormat format, double duration, std::function<void(bool watched)> closed);
    void closeShow(int id);
    bool showing() const { return !shows_.empty(); }

private:
    struct Show {
        int id;
        AdNetworkId network;
        AdFormat format;
        double start;
        double duration;
        std::function<void(bool)> closed;
    };
    struct Strip {
        std::weak_ptr<BannerView> banner;
        engine::Ref<engine::Object> view;
    };
    void frame();
    void build();
    void layoutStrip(Strip& strip, const BannerView& banner);
    void updateOverlay();
    void clickClose();
    double now() const;

    engine::World& world_;
    engine::Ref<engine::Object> root_;
    engine::Ref<engine::Object> fullScreen_;
    engine::Ref<engine::Text> heading_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::EventSystem> events_;
    std::vector<Show> shows_;  // the newest one is on screen
    std::vector<Strip> strips_;
    int nextShow_ = 1;
};

}  // namespace services
