#pragma once
// A trigger volume of a level: what happens when the player's character walks into it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace engine {
class Character;
}

// What a volume does when the player enters it. The numbers are the values data and stored keys use.
enum class NameType : std::int32_t {
    WinPoint = 0,            // the level is won
    Fail = 1,                // a trap: the character dies where it stands
    EnableAnimator = 2,      // a scare that starts an animation
    EnableObject = 3,        // a scare that shows an object
    ScaryPicture = 4,        // a picture flashed over the screen
    DisableAnimator = 5,     // lights stop flickering and change their intensity
    MoveAroundTutorial = 6,  // the move hint of the tutorial
};

// Only the player's character counts: an object tagged "Player" that carries a Character. The
// win point, traps and the tutorial hint stay armed; the scares and the light change fire once.
class TriggerDetector : public engine::Component {
public:
    NameType Name = NameType::WinPoint;
    engine::Ref<engine::Animator> objectAnimator;       // EnableAnimator: enabled on entry
    engine::Ref<engine::Object> jumpScareObject;        // EnableObject: shown on entry
    engine::List<engine::Ref<engine::Animator>> Light;  // DisableAnimator: each one's object carries its light

    // DisableAnimator volumes change their lights when the level starts already.
    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The trap's death road, called by name 3 s after the contact: texts, event, fail panel.
    void Death();
    // Ends a scary picture, called by name 3.5 s after it appeared; the volume goes with it.
    void DisableScaryPicture();

private:
    void trapRoad(engine::Character& character);
    void showScaryPicture();
    void changeLights();
    engine::Routine ActiveRetryAndMenuButtonOnFailPopUp();

    bool scaryPicture = false;  // this volume's picture has been shown
};
