// The HUD over the level and its home screen: the coin and gem balances.
#pragma once

#include "engine/ref.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class Text;
class World;
}  // namespace Engine

class GlobalUI : public Scene {
public:
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Text> gemText;
    void Update() override;  // balances: the profile's plus what the level has earned so far

private:
    int shownCoins_ = -1, shownGems_ = -1;  // the texts are remade only when a balance changes
};

// Builds the HUD's canvas in the scene being loaded (registered by RegisterScreens).
void BuildGlobalUI(Engine::World& world);

}  // namespace Kestrune
