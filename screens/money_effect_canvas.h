// MoneyEffectCanvas: the coin (or gem) fly-in the HUD plays when a balance changes with an effect.
// Its pictures burst out to their positions, then fly to the balance's icon, which swells as each
// lands; 1 s of real time after Init the effect switches itself off. The HUD makes a fresh copy
// of its original for every call (GlobalUI::PlayEffect); the copies go with the HUD.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

class MoneyEffectCanvas : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> listImgMoney;  // the coin pictures
    std::vector<glm::vec2> listPosition;                        // where each bursts to, local units

    // Plays the effect towards `target`, an element of the same canvas.
    void Init(Engine::Transform& target);
};

}  // namespace Kestrune
