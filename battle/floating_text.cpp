#include "battle/floating_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace Kestrune {

namespace {

constexpr const char* kMinus = "\u2212";  // a real minus sign, as wide as the plus
constexpr float kPopSeconds = 0.15f;      // grows past its size and settles
constexpr float kFadeFrom = 0.6f;         // of its life: fades out after this

std::string Whole(float amount) {
    return std::to_string(static_cast<long>(std::lround(std::abs(amount))));
}

}  // namespace

const FloatingStyle FloatingTexts::kDamage{
    {1.0f, 0.35f, 0.3f, 1.0f}, 0.45f, {26.0f, 44.0f}, 1.0f, 0.7f, true};
const FloatingStyle FloatingTexts::kEffect{
    {1.0f, 0.95f, 0.4f, 1.0f}, 0.8f, {44.0f, 84.0f}, 1.6f, 1.2f, false, true};
const FloatingStyle FloatingTexts::kCoins{{1.0f, 0.82f, 0.2f, 1.0f}, 0.5f, {28.0f, 48.0f}, 1.4f, 0.9f, true};
const FloatingStyle FloatingTexts::kLost{{1.0f, 0.3f, 0.3f, 1.0f}, 0.45f, {48.0f, 72.0f}, 0.9f, 0.9f, false};

Engine::WorldText* FloatingTexts::Show(const glm::vec3& at, std::string text, const FloatingStyle& style,
                                       Engine::GameObject* parent) {
    if (style.replaces) {
        // The newest word of its style is the one to read: the earlier ones go at once.
        for (Live& l : live_) {
            if (!l.style.replaces) continue;
            if (Engine::WorldText* earlier = l.text.Get()) world_.Destroy(&earlier->gameObject());
            l.text = Engine::Ref<Engine::WorldText>();
        }
        std::erase_if(live_, [](const Live& l) { return l.text.Get() == nullptr; });
    }
    if (live_.size() >= kMaxLive) {
        if (Engine::WorldText* oldest = live_.front().text.Get()) world_.Destroy(&oldest->gameObject());
        live_.erase(live_.begin());
    }
    Engine::GameObject* go = world_.CreateObject("FloatingText", parent);
    go->transform().SetLocalPosition(at);
    auto* label = go->AddComponent<Engine::WorldText>();
    label->text = std::move(text);
    label->color = style.color;
    label->size = 0.0f;  // pops in from nothing on its first step
    label->screenPixels = style.screenPixels;
    label->givesWay = style.givesWay;
    label->sortingOrder = 10;  // over the health labels and bars
    label->outlineColor = {0.0f, 0.0f, 0.0f, 0.8f};
    live_.push_back({label, at, 0.0f, style});
    return label;
}

void FloatingTexts::FrameStep(float deltaTime, float /*unscaledDeltaTime*/) {
    size_t kept = 0;
    for (Live& l : live_) {
        Engine::WorldText* label = l.text.Get();
        if (label == nullptr) continue;  // destroyed with what it stood on
        l.age += deltaTime;
        const float t = l.age / l.style.seconds;
        if (t >= 1.0f) {
            world_.Destroy(&label->gameObject());
            continue;
        }
        const float pop = l.age < kPopSeconds
                              ? 1.3f * l.age / kPopSeconds
                              : 1.0f + 0.3f * std::max(0.0f, 1.0f - (l.age - kPopSeconds) / kPopSeconds);
        label->size = l.style.size * std::min(pop, 1.3f);
        // Out-quad rise: quick at first, slowing as it fades.
        const float rise = 1.0f - (1.0f - t) * (1.0f - t);
        label->transform().SetLocalPosition(l.from + glm::vec3(0.0f, l.style.rise * rise, 0.0f));
        const float alpha = t < kFadeFrom ? 1.0f : 1.0f - (t - kFadeFrom) / (1.0f - kFadeFrom);
        label->color.a = l.style.color.a * alpha;
        label->outlineColor.a = 0.8f * alpha;
        live_[kept++] = l;
    }
    live_.resize(kept);
}

std::string DamageText(float amount) {
    return kMinus + Whole(std::max(amount, 1.0f));
}

std::string CardEffectText(CardType kind, float amount) {
    if (kind == CardType::PlusN) return (amount < 0.0f ? kMinus : "+") + Whole(amount);
    if (kind == CardType::xN) return (amount < 0.0f ? kMinus : "\u00d7") + Whole(amount);
    // "IronArmor" -> "Iron Armor", "xN" stays as it is.
    const std::string_view name = Name(kind);
    std::string words;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i])) != 0;
        if (i > 0 && upper && std::islower(static_cast<unsigned char>(name[i - 1])) != 0) words += ' ';
        words += name[i];
    }
    return words;
}

}  // namespace Kestrune
