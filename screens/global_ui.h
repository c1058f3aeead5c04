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

    // The open HUD, or null while none is open.
    static GlobalUI* Instance() { return instance_; }

    // The coin balance as the player counts it during a level: the profile's plus what the level
    // has earned less what it has lost; also hands the level's part to HomeUI::amountMoney, which
    // the result screens pay in. notShowEff: no fly-in.
    void UpdateMoney(bool notShowEff = false);
    // The gem balance. notShowEff: no fly-in.
    void UpdateGem(bool notShowEff = false);

    void Awake() override { instance_ = this; }
    void OnDestroy() override;
    void Update() override;  // balances: the profile's plus what the level has earned so far

private:
    static inline GlobalUI* instance_ = nullptr;
    int shownCoins_ = -1, shownGems_ = -1;  // the texts are remade only when a balance changes
};

// Builds the HUD's canvas in the scene being loaded (registered by RegisterScreens).
void BuildGlobalUI(Engine::World& world);

}  // namespace Kestrune
