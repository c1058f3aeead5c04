// Short-lived words over the field that answer a player's action: a hit's damage, what a card
// did where it landed, the coins of a kill, a card lost from the hand. Each pops in, rises and
// fades, then is destroyed; past kMaxLive the oldest goes first, so a long fight stays light.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/subsystem.h"
#include "model/game_types.h"

namespace Kestrune::Engine {
class GameObject;
class World;
class WorldText;
}  // namespace Kestrune::Engine

namespace Kestrune {

struct FloatingStyle {
    glm::vec4 color{1.0f};
    float size = 0.5f;       // world units of the em, before the on-screen limits
    glm::vec2 screenPixels;  // the em's limits on screen (pixels of a 1920-high screen)
    float rise = 1.0f;       // world units risen over its life
    float seconds = 0.8f;
    bool givesWay = true;   // hidden where it would cover a nearer label (a heap of hits)
    bool replaces = false;  // a new one ends the ones of its style still showing (card effects)
};

class FloatingTexts : public Engine::Subsystem {
public:
    static constexpr size_t kMaxLive = 48;
    static const FloatingStyle kDamage, kEffect, kCoins, kLost;

    explicit FloatingTexts(Engine::World& world) : world_(world) {}

    // Shows `text` at `at` (world position, or local to `parent` when one is given: it then moves
    // with it, as "-1" does with the hand).
    Engine::WorldText* Show(const glm::vec3& at, std::string text, const FloatingStyle& style,
                            Engine::GameObject* parent = nullptr);
    // Rises, pops and fades the live texts; destroys the ones whose time is up.
    void FrameStep(float deltaTime, float unscaledDeltaTime) override;
    size_t live() const { return live_.size(); }

private:
    struct Live {
        Engine::Ref<Engine::WorldText> text;
        glm::vec3 from{0.0f};
        float age = 0.0f;
        FloatingStyle style;
    };
    Engine::World& world_;
    std::vector<Live> live_;
};

// "−12": a hit of 12 (rounded, at least 1).
std::string DamageText(float amount);
// What a card did where it landed: "+5", "−1" (army size), "×2", "−2" (xN below 0, which
// divides), otherwise the card's name with its words apart ("Iron Armor").
std::string CardEffectText(CardType kind, float amount);

}  // namespace Kestrune
