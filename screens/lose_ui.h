// The lose screen: pays the coins earned so far, counts the loss for the daily missions and plays
// the same level again (the profile's level does not move; a loss has no level bonus).
#pragma once

#include "engine/ref.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class Button;
class Text;
class World;
}  // namespace Engine

class LoseUI : public Scene {
public:
    Engine::Ref<Engine::Button> btnNoThanks;    // "Try again"
    Engine::Ref<Engine::Text> txtMoneyCollect;  // the coins the level pays

    // btnNoThanks's action: pays, counts the loss, reloads the level. Runs once: the button is
    // no longer pressable after the first press.
    void CloseLoseUI();

    void Start() override;

private:
    bool closed_ = false;
};

// Builds the lose screen's canvas in the scene being loaded.
void BuildLoseUI(Engine::World& world);

}  // namespace Kestrune
