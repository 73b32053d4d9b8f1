#pragma once
// Watches one prank video for its end: the menu, the audio, an interstitial and an event come back.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/video/VideoPlayer.h"

class VideoCompleteChecker : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;

    // Every showing subscribes once more to the loop point (hiding removes none), then hides the call
    // popup and the menu's canvas.
    void onEnable() override;
    // Removes one subscription.
    void onDestroy() override;

    // The video reached its end.
    void OnVideoEnd(engine::VideoPlayer& vp);
    // Leaves the video early: the canvas comes back, nothing else does.
    void QuitVideoCall();

private:
    std::vector<int> subscriptions_;
};
