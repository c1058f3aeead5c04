/*
 * Runs the strike of an item launched by a card, from its template set-up to the moment its object
 * is switched off. AttachUsableItem prepares a template by name: kind, blinking body, closed
 * strike volume. On enabling, the item copies the tuning record of its card kind and fixes its
 * damage, so typeItem has to be set by then. ItemEffect then picks one of three sequences, which
 * share the strike volume and run on real-time delayed calls. Each delayed call holds a Ref to the
 * item and looks it up again, because the item may be gone when the call fires.
 */
#include "cards/usable_item.h"

#include <stdexcept>
#include <string>

#include "cards/unit_changes.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/sound_manager.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::Ref;

namespace {

// Every wait of a strike counts real time, so a slowed game does not stretch the blast.
constexpr bool kRealTime = true;
constexpr float kStrikeOpen = 0.2f;     // seconds the poison and the meteor strike
constexpr float kBlink = 0.5f;          // seconds of one blink
constexpr float kSecondBlink = 1.0f;    // seconds after the strike call
// Counted from the strike call, like kSecondBlink, not from the second blink. The blinks start at
// 0, 1.0 and 1.7 s, and each gap is longer than kBlink; with a shorter gap, the restore of one
// blink would cut the next one short.
constexpr float kTntBlast = 1.7f;       // the third blink and the blast
constexpr float kTntAfterBlast = 0.5f;  // the blast's strike volume stays open this long
constexpr float kUfoHover = 1.0f;       // seconds the saucer hovers with its volume open
constexpr float kUfoLeave = 1.0f;       // seconds it takes to fly 20 units away
constexpr float kBeamHeight = 3.0f;     // the saucer hovers this far over its target's feet
constexpr glm::vec4 kBeamColour{0.5f, 0.95f, 1.0f, 0.32f};
constexpr glm::vec4 kHoldColour{2.4f, 2.4f, 2.4f, 1.0f};  // the blink: the body's colour, much brighter

Engine::TweenService& Tweens(const Engine::Component& c) {
    return c.gameObject().world().Get<Engine::TweenService>();
}

// Spawns an effect template at a world position under `parent` (null: a root); a missing template
// costs one error line and no effect.
GameObject* SpawnEffect(Engine::World& world, const std::string& name, GameObject* parent,
                        const glm::vec3& position) {
    const GameObject* original = world.FindTemplate(name);
    if (original == nullptr) {
        Platform::Log::Error(
            "the effect template '{}' is not loaded: check data_config.json and content/effects", name);
        return nullptr;
    }
    return world.Instantiate(*original, parent, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

// The switch has no default, so the throw is reached only by a value outside the four enumerators,
// such as a bad cast.
CardType CardTypeOf(TypeItem item) {
    switch (item) {
        case TypeItem::Poison:
            return CardType::Poison;
        case TypeItem::Tnt:
            return CardType::Tnt;
        case TypeItem::Meteor:
            return CardType::Meteor;
        case TypeItem::Ufo:
            return CardType::Ufo;
    }
    throw std::out_of_range("item kind " + std::to_string(static_cast<int32_t>(item)) +
                            " is out of range (0 to 3)");
}

// The index of the matching name is cast straight to the enum, so kTypeItemNames must keep the
// order of TypeItem's values. The match is exact, case included: "tnt" gives nullopt.
std::optional<TypeItem> TypeItemFromName(std::string_view name) {
    for (size_t i = 0; i < kTypeItemNames.size(); ++i) {
        if (kTypeItemNames[i] == name) return static_cast<TypeItem>(i);
    }
    return std::nullopt;
}

// Level 1 deals atkBase and each further level adds a fifth of it: with atkBase 50, level 3 gives
// (2 * 0.2 + 1) * 50 = 70. The level is not clamped, so level 0 would give 0.8 of atkBase.
float ItemDamage(float atkBase, int level) {
    return ((static_cast<float>(level) - 1.0f) * 0.2f + 1.0f) * atkBase;
}

const DataConfig& UsableItem::dataConfig() const {
    return UnitChanges::TuningRecord();
}

Engine::BoxCollider* UsableItem::strikeVolume() const {
    return gameObject().GetComponent<Engine::BoxCollider>();
}

void UsableItem::OnEnable() {
    const CardType kind = CardTypeOf(typeItem);
    const CardData* record = dataConfig().FindCardData(kind);
    if (record == nullptr) {
        Platform::Log::Error(
            "the collection of data_config.json has no record of {}: the {} item strikes with 0 damage",
            Name(kind), Name(kind));
        // Resets data to defaults but keeps the card kind, so an item enabled again does not carry
        // over an earlier record or damage.
        data = CardData{};
        data.cardType = kind;
        damage = 0.0f;
        return;
    }
    // A copy, so data and damage stay as they were at enabling; a later change of level or of
    // typeItem counts only when the item is enabled again.
    data = *record;
    damage = ItemDamage(data.atkBase, Profile::TakeDataCharacter(data.cardType));
}

// Returns at once when there is no body to blink. DetonateTnt calls it three times, and the
// sequence goes on without the blinks in that case.
void UsableItem::FlashTnt() {
    Engine::MeshRenderer* body = renderer.Get();
    if (body == nullptr) return;
    body->SetMaterial(matHold);
    Ref<UsableItem> self(this);
    Tweens(*this)
        .DelayedCall(
            kBlink,
            [self] {
                UsableItem* item = self.Get();
                if (item != nullptr && item->renderer) item->renderer->SetMaterial(item->matDefault);
            },
            kRealTime)
        .SetTarget(*this);
}

void UsableItem::ItemEffect(TypeItem item) {
    switch (item) {
        case TypeItem::Poison:
        case TypeItem::Meteor:
            Strike(item);
            return;
        case TypeItem::Tnt:
            DetonateTnt();
            return;
        case TypeItem::Ufo:
            BeamUfo();
            return;
    }
    throw std::out_of_range("ItemEffect: item kind " + std::to_string(static_cast<int32_t>(item)) +
                            " is out of range (0 to 3)");
}

// An item without a box collider is passed over silently: its effect and sound still play, but no
// volume opens.
void UsableItem::OpenStrike(bool open) {
    if (Engine::BoxCollider* box = strikeVolume()) box->SetEnabled(open);
}

// This is how the poison, meteor and explosive strikes end: the whole object goes inactive and the
// box itself is not closed. The saucer closes its box separately, because it stays visible while
// it leaves.
void UsableItem::SwitchOffAfter(float seconds) {
    Ref<UsableItem> self(this);
    Tweens(*this)
        .DelayedCall(
            seconds,
            [self] {
                if (UsableItem* u = self.Get()) u->gameObject().SetActive(false);
            },
            kRealTime)
        .SetTarget(*this);
}

void UsableItem::Strike(TypeItem item) {
    const DataConfig& config = dataConfig();
    OpenStrike(true);
    // The effect goes under the item's parent, not the item, because the item is switched off
    // after 0.2 s and the effect should not depend on it.
    SpawnEffect(gameObject().world(), item == TypeItem::Poison ? config.effectPoison : config.effectMeteor,
                gameObject().parent(), transform().position());
    SoundManager::PlaySfx("TNT bomb");
    SwitchOffAfter(kStrikeOpen);
}

// Timeline from the call: blinks at 0 and 1.0 s, then at 1.7 s the third blink together with the
// open volume, effect and sound. The object goes off at 1.7 + 0.5 = 2.2 s, just as the third blink
// ends.
void UsableItem::DetonateTnt() {
    Engine::TweenService& tweens = Tweens(*this);
    Ref<UsableItem> self(this);
    FlashTnt();
    tweens
        .DelayedCall(
            kSecondBlink,
            [self] {
                if (UsableItem* u = self.Get()) u->FlashTnt();
            },
            kRealTime)
        .SetTarget(*this);
    tweens
        .DelayedCall(
            kTntBlast,
            [self] {
                UsableItem* u = self.Get();
                if (u == nullptr) return;
                u->FlashTnt();
                u->OpenStrike(true);
                SpawnEffect(u->gameObject().world(), u->dataConfig().effectTnt, u->gameObject().parent(),
                            u->transform().position());
                SoundManager::PlaySfx("TNT bomb");
                u->SwitchOffAfter(kTntAfterBlast);
            },
            kRealTime)
        .SetTarget(*this);
}

// The volume and the cone last 1 s, then the saucer flies off for another 1 s and is switched off
// about 2 s after the call. Here the effect is a child of the saucer, unlike in the other strikes,
// so it belongs to the saucer and not to the level around it.
void UsableItem::BeamUfo() {
    Engine::TweenService& tweens = Tweens(*this);
    Ref<UsableItem> self(this);
    OpenStrike(true);
    const glm::vec3 at = transform().position();
    if (GameObject* beam = SpawnEffect(gameObject().world(), dataConfig().effectUfo, &gameObject(), at)) {
        // A move of zero duration: it sets the effect 2 units below the saucer rather than
        // animating it there.
        tweens.Move(beam->transform(), at - glm::vec3(0.0f, 2.0f, 0.0f), 0.0f);
    }
    // The beam: a see-through cone from the saucer down to its target's feet, shown while the
    // saucer's volume is open, so the player sees where it takes its units.
    static const Engine::MaterialPtr beamMaterial = [] {
        Engine::MaterialPtr m =
            Engine::Material::Create("ufo beam", kBeamColour, Engine::BlendMode::Transparent);
        m->lit = false;
        return m;
    }();
    GameObject* light = gameObject().world().CreateObject("Beam", &gameObject());
    // The pose is local to the saucer: the centre lies half the beam's height below it, at -1.5,
    // so a cone 3 units high reaches from 0 down to -3.
    light->transform().SetLocalPose({0.0f, -0.5f * kBeamHeight, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                    {2.6f, kBeamHeight, 2.6f});
    light->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveMesh::Cone, beamMaterial);
    Ref<GameObject> beamRef = light->ref();
    tweens
        .DelayedCall(
            kUfoHover,
            [self, beamRef] {
                UsableItem* u = self.Get();
                if (u == nullptr) return;
                u->OpenStrike(false);
                // The cone is a child of the saucer, so it has to go before the flight starts or
                // it would be carried along. Its own Ref covers the case that it has already been
                // destroyed.
                if (GameObject* b = beamRef.Get()) u->gameObject().world().Destroy(b);
                Engine::Transform& t = u->transform();
                Tweens(*u)
                    .Move(t, t.position() + glm::vec3(20.0f, 0.0f, 0.0f), kUfoLeave)
                    .SetRealTime(kRealTime)
                    .OnComplete([self] {
                        if (UsableItem* v = self.Get()) v->gameObject().SetActive(false);
                    });
            },
            kRealTime)
        .SetTarget(*this);
}

// The name is checked before anything is touched, so a root with an unknown name is left
// unchanged. A UsableItem already on the root is reused, not doubled.
bool AttachUsableItem(GameObject& root, std::string_view kindName) {
    const std::optional<TypeItem> kind = TypeItemFromName(kindName);
    if (!kind) {
        Platform::Log::Error(
            "item template '{}': its root is named '{}'; name it after its item kind (Poison, Tnt, "
            "Meteor or Ufo) to say what it does",
            root.name(), kindName);
        return false;
    }
    UsableItem* item = root.GetComponent<UsableItem>();
    if (item == nullptr) item = root.AddComponent<UsableItem>();
    item->typeItem = *kind;
    Engine::MeshRenderer* body = nullptr;
    if (GameObject* named = root.FindChild("Body")) body = named->GetComponent<Engine::MeshRenderer>();
    // Also reached when "Body" exists but has no mesh renderer of its own. If this finds nothing
    // either, the materials stay unset and FlashTnt does nothing.
    if (body == nullptr) body = root.GetComponentInChildren<Engine::MeshRenderer>(true);
    item->renderer = body;
    if (body != nullptr) {
        item->matDefault = body->material();
        item->matHold = Engine::Material::Create(root.name() + "/hold", kHoldColour);
        // Unlit, so the bright hold colour does not depend on the scene's lighting.
        item->matHold->lit = false;
    }
    // The strike volume opens only at the strike.
    if (Engine::BoxCollider* box = root.GetComponent<Engine::BoxCollider>()) box->SetEnabled(false);
    return true;
}

}  // namespace Kestrune
