// Reading, validating and building the unit, item, castle, king and effect templates.
#include "battle/unit_templates.h"

#include <span>

#include <fmt/format.h>

#include "battle/bullet.h"
#include "battle/player_base.h"
#include "cards/usable_item.h"
#include "engine/animation/animator.h"
#include "engine/content/content_reader.h"
#include "engine/content/prefab_builder.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/world.h"

namespace Kestrune {

namespace {

using Engine::ContentNode;
using Engine::GameObject;
using Engine::PrefabNode;

// The em of a health label on screen, pixels of a 1920-high screen: readable far off, never a wall.
constexpr glm::vec2 kHealthLabelPixels{26.0f, 46.0f};
constexpr std::array<std::string_view, 4> kBodyStates{"Idle", "Run", "Attack", "Dead"};
constexpr std::array<std::string_view, 2> kBowStates{"bow_fire", "None"};
// Indexed by the numeric value of CastleKind, so the order must follow the enum. A castle added to
// kCastleNames needs a stem here too, or the .at() in the two name functions throws
// std::out_of_range.
constexpr std::array<std::string_view, 7> kCastleStems{"yellow", "gray",  "purple", "brown",
                                                       "red",    "black", "blue"};

// Reads {"part", entry, states, transitions}; checks the part exists, every track names a part
// below it and every state in `required` exists.
PartAnimator ReadPartAnimator(const ContentNode& n, const PrefabNode& root,
                              std::span<const std::string_view> required) {
    PartAnimator a;
    const ContentNode part = n["part"];
    a.part = part.String();
    a.controller = Engine::ReadAnimator(n);
    const PrefabNode* owner = root.Find(a.part);
    // A path that is present but names no part ends the checks, since the tracks cannot be
    // resolved without an owner. An absent key adds no path error here and still lets the required
    // states be checked.
    if (part.exists() && owner == nullptr) {
        part.Fail("the path of a part of this model");
        return a;
    }
    for (std::string_view state : required) {
        if (a.controller->FindState(state) == nullptr) {
            n["states"].Report(fmt::format("expected a state named \"{}\"", state));
        }
    }
    if (owner == nullptr) return a;
    const std::vector<ContentNode> states = n["states"].Elements();
    // The controller's states and the JSON elements are walked side by side by index: the first
    // gives the parsed track path, the second the node the error is pinned to. The extra bound
    // stops the walk at the shorter list.
    for (size_t s = 0; s < a.controller->states.size() && s < states.size(); ++s) {
        const auto& tracks = a.controller->states[s].clip.tracks;
        for (size_t t = 0; t < tracks.size(); ++t) {
            // Track paths start at the animator's part, not at the model root: with part "Dino", a
            // track "Body" means the root's "Dino/Body".
            if (owner->Find(tracks[t].path) == nullptr) {
                states[s]["tracks"].Elements()[t]["path"].Fail(
                    "the path of a part below the animator's part");
            }
        }
    }
    return a;
}

// Takes one name off the path per round and steps into that child. "HealthBar/Text" splits at 9,
// so "HealthBar" is looked up first and "Text" next; with no slash left, the rest becomes empty
// and the loop ends. A missing child gives null, and an empty path gives `root` itself.
GameObject* FindPath(GameObject* root, std::string_view path) {
    GameObject* at = root;
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// `name` carries its folder, so "units/dino_player" reads units/dino_player.json below
// `contentDir`, while error lines show the path without that directory.
std::optional<nlohmann::json> ReadFile(const std::string& contentDir, const std::string& name,
                                       std::vector<std::string>& errors) {
    return Engine::ReadContentJson(contentDir + "/" + name + ".json", name + ".json", errors);
}

// The three checks are independent, so one read can report a wrong tag, a wrong collider and a
// missing body together. The collider's presence is tested before its shape and trigger flag are
// read.
void CheckRootBody(const ContentNode& rootNode, const PrefabNode& root, std::string_view tag) {
    if (root.tag != tag) rootNode["tag"].Fail(fmt::format("\"{}\" (the tag of this side)", tag));
    if (!root.collider || root.collider->shape != Engine::PrefabCollider::Shape::Capsule ||
        !root.collider->trigger) {
        rootNode["collider"].Fail("a capsule collider with \"trigger\": true (the unit's hit volume)");
    }
    if (!root.rigidBody) rootNode["rigidBody"].Fail("a rigid body (combat sets its velocity)");
}

}  // namespace

// Reading goes on past a bad value so that one pass collects as many errors as it can; the partly
// filled description is dropped at the end if there was one. Checks that compare two keys
// therefore first ask whether the keys exist.
std::optional<UnitDescription> ReadUnitFile(const std::string& file, const std::string& name,
                                            const nlohmann::json& json, std::vector<std::string>& errors) {
    Engine::ContentReader reader(file, json);
    const ContentNode n = reader.root();
    UnitDescription u;
    u.name = name;
    // The position of the matched name is cast straight to TypeChar, so kTypeCharNames must keep
    // the enum's order.
    u.typeChar = static_cast<TypeChar>(n["typeChar"].Choice(kTypeCharNames));
    u.isBot = n["isBot"].Bool();
    u.atkBase = n["atkBase"].Float(0.0f, 1e9f);
    u.hpBase = n["hpBase"].Float(0.0f, 1e9f);
    u.speed = n["speed"].Float(0.0f, 1000.0f, 1.0f);
    // The lower bound keeps the cooldown above zero; the other stats may be zero.
    u.attackCoolDown = n["attackCoolDown"].Float(0.01f, 3600.0f, 1.0f);
    u.attackRange = n["attackRange"].Float(0.0f, 1000.0f, 1.0f);
    const ContentNode ranged = n["isRanged"];
    u.isRanged = ranged.Bool();
    // The field's own initial value is passed in as the fallback, so a file without this key keeps
    // the default highlight.
    u.holdColor = n.Optional("holdColor").Color(u.holdColor);
    u.root = Engine::ReadPrefabNode(n["root"]);

    const bool shoots = BulletLookIndex(u.typeChar).has_value();
    // The kind decides whether a unit shoots, and the flag in the file must agree. Without both
    // keys there is nothing to compare: a missing typeChar would be judged by a fallback kind. A
    // shooting kind marked false gets the message that true was expected.
    if (ranged.exists() && n["typeChar"].exists() && u.isRanged != shoots) {
        ranged.Fail(fmt::format("{} (only the six shooting kinds are ranged)", shoots ? "true" : "false"));
    }
    if (n["root"].exists()) CheckRootBody(n["root"], u.root, u.isBot ? "Enemy" : "Player");

    const ContentNode parts = n["parts"];
    // The index of a name in kUnitPartNames is also its index in `parts`, and BuildUnitTemplate
    // reads the slots by number: 0 to 4 are renderers, 5 is the muzzle, 6 to 15 are equipment and
    // armour. Reordering the names means changing those numbers too.
    for (size_t i = 0; i < kUnitPartNames.size(); ++i) {
        const ContentNode p = parts.Optional(kUnitPartNames[i]);
        if (!p.exists()) continue;
        u.parts[i] = p.Name();
        const PrefabNode* node = u.root.Find(u.parts[i]);
        // The five names that start with "renderer" must also lead to a node with a mesh, because
        // the build step takes a MeshRenderer from them; the other names accept any part.
        if (node == nullptr) {
            p.Fail("the path of a part of this model");
        } else if (kUnitPartNames[i].starts_with("renderer") && node->mesh < 0) {
            p.Fail("the path of a part with a mesh");
        }
    }
    const ContentNode text = parts["healthText"];
    u.healthText = text.Name();
    if (text.exists()) {
        // The label needs a text and a part above it: "HealthBar/Text" passes, while a bare "Text"
        // has no slash and is refused.
        const PrefabNode* node = u.root.Find(u.healthText);
        if (node == nullptr || !node->text)
            text.Fail("the path of a text part (the health label)");
        else if (u.healthText.find('/') == std::string::npos)
            text.Fail("a text part below a health-bar part");
    }
    // Slot 5 is "firePos". It is optional in the loop above because units that don't shoot have
    // none, so the demand for it is made here, once the kind is known.
    if (shoots && parts.exists() && u.parts[5].empty()) {
        parts.Report("expected a \"firePos\" part: the muzzle of a shooting kind");
    }

    // Needs u.root already read, since the animator's part and its tracks are looked up in it.
    u.anim = ReadPartAnimator(n["anim"], u.root, kBodyStates);
    if (HasBowAnimation(u.typeChar)) {
        u.animBow = ReadPartAnimator(n["animBow"], u.root, kBowStates);
    } else if (n.Has("animBow")) {
        // A bow animator on another kind is an error rather than ignored; `animBow` stays empty,
        // which is how the build step knows to add no second animator.
        n["animBow"].Report("expected no bow animator: only ArcherWood and Archer have one");
    }
    // Must follow all the reads above: a key counts as known once it has been asked for.
    reader.ReportUnknownKeys();
    for (const std::string& e : reader.errors())
        errors.push_back(e);
    if (!reader.ok()) return std::nullopt;
    return u;
}

// Expects a description that ReadUnitFile accepted. The body part, the bow part and the health
// label are looked up again in the built objects and used without a null test, relying on the
// paths having been checked against the same tree.
GameObject* BuildUnitTemplate(Engine::World& world, const UnitDescription& u) {
    Engine::PrefabData data;
    data.name = u.name;
    data.root = u.root;
    GameObject* root = Engine::BuildTemplate(world, data);
    GameObject* model = FindPath(root, u.anim.part);
    model->AddComponent<Engine::Animator>(u.anim.controller);

    auto* unit = root->AddComponent<PlayerBase>();
    unit->typeChar = u.typeChar;
    unit->isBot = u.isBot;
    unit->atkBase = u.atkBase;
    unit->hpBase = u.hpBase;
    unit->speed = u.speed;
    unit->attackCoolDown = u.attackCoolDown;
    unit->attackRange = u.attackRange;
    unit->isRanged = u.isRanged;
    unit->anim = model->GetComponent<Engine::Animator>();
    if (u.animBow) {
        GameObject* bow = FindPath(root, u.animBow->part);
        unit->animBow = bow->AddComponent<Engine::Animator>(u.animBow->controller);
    }
    unit->rb = root->GetComponent<Engine::RigidBody>();

    // An unbound part must give null. Without the empty test, FindPath would return the root, and
    // the loop below would then switch off the whole unit as if it were equipment.
    auto part = [&](size_t i) { return u.parts[i].empty() ? nullptr : FindPath(root, u.parts[i]); };
    auto meshOf = [&](size_t i) -> Engine::MeshRenderer* {
        GameObject* go = part(i);
        return go != nullptr ? go->GetComponent<Engine::MeshRenderer>() : nullptr;
    };
    unit->renderer = meshOf(0);
    unit->rendererLeather = meshOf(1);
    unit->rendererIron = meshOf(2);
    unit->rendererGold = meshOf(3);
    unit->rendererDiamond = meshOf(4);
    unit->firePos = part(5);
    // The order must match slots 6 to 15 of kUnitPartNames: entry 0 is the shield, taken from slot
    // 6, and entry 9 is the diamond armour, taken from slot 15.
    Engine::Ref<GameObject>* objects[] = {
        &unit->shield,  &unit->sword,        &unit->axe,       &unit->hammer,    &unit->scythe,
        &unit->trident, &unit->leatherArmor, &unit->ironArmor, &unit->goldArmor, &unit->diamondArmor};
    for (size_t i = 0; i < std::size(objects); ++i) {
        *objects[i] = part(6 + i);
        // Equipment shows only when its card is received.
        if (GameObject* go = objects[i]->Get()) go->SetActive(false);
    }
    unit->healthText = FindPath(root, u.healthText)->GetComponent<Engine::WorldText>();
    if (Engine::WorldText* label = unit->healthText.Get()) {
        // Readable at every distance; in a crowd the nearest numbers are drawn, the others give
        // way (their bars stay).
        label->screenPixels = kHealthLabelPixels;
        label->givesWay = true;
    }

    // Highlight: unlit, so the held unit stands out in its own colours.
    auto hold = Engine::Material::Create(u.name + "/hold", u.holdColor);
    hold->lit = false;
    // One material object is shared by the body and the four armour slots, so a change to it shows
    // on all five.
    unit->holdMaterial = unit->leatherHold = unit->ironHold = unit->goldHold = unit->diamondHold = hold;

    // The rest of the body model highlights with the body renderer; equipment and armour keep theirs.
    for (Engine::MeshRenderer* r : model->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        // The body renderer already has its own field, so listing it among the body parts would
        // handle it twice.
        if (r == unit->renderer.Get()) continue;
        bool equipment = false;
        // A renderer counts as equipment when it sits on a bound object or anywhere below it, so a
        // sword's child meshes are left out along with the sword. Unbound slots are null and match
        // nothing.
        for (const auto* o : objects) {
            if (GameObject* go = o->Get();
                go != nullptr && (&r->gameObject() == go || r->gameObject().IsDescendantOf(*go))) {
                equipment = true;
            }
        }
        if (!equipment) unit->bodyParts.emplace_back(r);
    }
    return root;
}

// Works like ReadUnitFile: a common model read, then the demands of the kind, with the errors
// gathered and the result dropped if there are any.
std::optional<PrefabDescription> ReadPrefabFile(const std::string& file, const std::string& name,
                                                PrefabKind kind, const nlohmann::json& json,
                                                std::vector<std::string>& errors) {
    Engine::ContentReader reader(file, json);
    const ContentNode n = reader.root();
    PrefabDescription p;
    p.kind = kind;
    p.data = Engine::ReadPrefab(n, name);
    const ContentNode root = n["root"];
    switch (kind) {
        case PrefabKind::Item:
            if (root.exists() && p.data.root.tag != "Disaster")
                root["tag"].Fail("\"Disaster\" (the tag of item objects)");
            // The presence test comes first because the trigger flag can only be read from a
            // collider that exists.
            if (root.exists() && (!p.data.root.collider || !p.data.root.collider->trigger)) {
                root["collider"].Fail("a trigger collider (what the item strikes)");
            }
            break;
        case PrefabKind::Castle: {
            const auto& c = p.data.root.children;
            // The children are checked by position as well as by name, so "Fallen" before
            // "Standing" fails. The size test first keeps both index reads within the list.
            if (root.exists() && (c.size() < 2 || c[0].name != "Standing" || c[1].name != "Fallen")) {
                root["children"].Fail("a first child \"Standing\" and a second child \"Fallen\"");
            }
            break;
        }
        case PrefabKind::King:
            // A missing animator and a missing state are reported apart, and the state is looked
            // up only when there is an animator to search.
            if (!p.data.animator) {
                n["animator"].Fail("an animator with a \"Dead\" state");
            } else if (p.data.animator->FindState("Dead") == nullptr) {
                n["animator"]["states"].Report("expected a state named \"Dead\"");
            }
            break;
        case PrefabKind::Effect: {
            const ContentNode b = n["burst"];
            // The burst is rebuilt as a new object of range-checked values with the optional
            // settings filled in, so the build step can read each key without testing for it. The
            // key names here and in BuildPrefabTemplate must stay the same.
            nlohmann::json s = nlohmann::json::object();
            s["count"] = b["count"].Int(1, 10000, 30);
            s["lifetime"] = b["lifetime"].Float(0.01f, 60.0f, 1.0f);
            s["speed"] = b.Optional("speed").Float(0.0f, 1000.0f, 4.0f);
            const glm::vec4 c0 = b["startColor"].Color(glm::vec4(1.0f));
            // The fallback end colour is white with zero alpha.
            const glm::vec4 c1 = b["endColor"].Color(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
            // Colours are stored as four numbers in the order r, g, b, a, which the `colour`
            // lambda in BuildPrefabTemplate reads back by index.
            s["startColor"] = {c0.r, c0.g, c0.b, c0.a};
            s["endColor"] = {c1.r, c1.g, c1.b, c1.a};
            s["size"] = b.Optional("size").Float(0.001f, 100.0f, 0.25f);
            s["endSize"] = b.Optional("endSize").Float(0.0f, 100.0f, 0.05f);
            s["gravity"] = b.Optional("gravity").Float(-1000.0f, 1000.0f, 0.0f);
            p.burst = s;
            break;
        }
    }
    reader.ReportUnknownKeys();
    for (const std::string& e : reader.errors())
        errors.push_back(e);
    if (!reader.ok()) return std::nullopt;
    return p;
}

// Castles and kings need nothing beyond the engine template; items and effects get one more
// component on the root.
GameObject* BuildPrefabTemplate(Engine::World& world, const PrefabDescription& p) {
    GameObject* root = Engine::BuildTemplate(world, p.data);
    // The item's behaviour is chosen by the name of the root node inside the file, not by the
    // template name, so renaming that node affects what is attached.
    if (p.kind == PrefabKind::Item) AttachUsableItem(*root, p.data.root.name);
    if (p.kind == PrefabKind::Effect) {
        auto* burst = root->AddComponent<Engine::ParticleBurst>();
        // Reading a const nlohmann::json with [] requires the key to exist, so an effect's burst
        // must hold all eight settings that ReadPrefabFile writes.
        const nlohmann::json& s = p.burst;
        burst->count = s["count"].get<int>();
        burst->lifetime = s["lifetime"].get<float>();
        burst->speed = s["speed"].get<float>();
        const auto colour = [](const nlohmann::json& c) {
            return glm::vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
        };
        burst->startColor = colour(s["startColor"]);
        burst->endColor = colour(s["endColor"]);
        burst->size = s["size"].get<float>();
        burst->endSize = s["endSize"].get<float>();
        burst->gravity = s["gravity"].get<float>();
        burst->playOnAwake = true;
        burst->autoDestroy = true;  // an effect cleans up after itself
    }
    return root;
}

std::string CastleTemplateName(CastleKind castle) {
    return fmt::format("castles/{}_castle", kCastleStems.at(static_cast<size_t>(castle)));
}

std::string KingTemplateName(CastleKind castle) {
    return fmt::format("kings/{}_king", kCastleStems.at(static_cast<size_t>(castle)));
}

GameObject* LoadTemplate(Engine::World& world, const std::string& contentDir, const std::string& name,
                         std::vector<std::string>& errors) {
    // A template that is already built is returned without touching the file, so a name that
    // several config fields share is read and built once.
    if (GameObject* built = world.FindTemplate(name)) return built;
    const auto json = ReadFile(contentDir, name, errors);
    if (!json) return nullptr;
    const std::string file = name + ".json";
    // The folder in the name alone chooses the reader; nothing inside the file says which kind it
    // is.
    if (name.starts_with("units/")) {
        const auto unit = ReadUnitFile(file, name, *json, errors);
        return unit ? BuildUnitTemplate(world, *unit) : nullptr;
    }
    // Item is the starting value, so the last branch of the chain only has to refuse names outside
    // items/. A name from an unlisted folder ends with an error instead of being read as an item.
    PrefabKind kind = PrefabKind::Item;
    if (name.starts_with("castles/"))
        kind = PrefabKind::Castle;
    else if (name.starts_with("kings/"))
        kind = PrefabKind::King;
    else if (name.starts_with("effects/"))
        kind = PrefabKind::Effect;
    else if (!name.starts_with("items/")) {
        errors.push_back(
            fmt::format("{}: expected a template under units/, items/, castles/, kings/ or effects/", file));
        return nullptr;
    }
    const auto prefab = ReadPrefabFile(file, name, kind, *json, errors);
    return prefab ? BuildPrefabTemplate(world, *prefab) : nullptr;
}

// Lists the player and enemy template of each unit entry, then items and effects, then all castles
// and after them all kings. Repeated names are kept, as LoadTemplate copes with them.
std::vector<std::string> GameTemplateNames(const DataConfig& config) {
    std::vector<std::string> names;
    for (const UnitTemplates& t : config.unitTemplates) {
        names.push_back(t.player);
        names.push_back(t.enemy);
    }
    for (const std::string* s :
         {&config.itemTnt, &config.itemMeteor, &config.itemPoison, &config.itemUfo, &config.effectEnemyDead,
          &config.effectCollectCard, &config.effectUpgrade, &config.effectHit, &config.effectHit2,
          &config.effectPoison, &config.effectMeteor, &config.effectUfo, &config.effectTnt,
          &config.effectDestroyObstacle, &config.effectUnitChange}) {
        names.push_back(*s);
    }
    for (size_t c = 0; c < kCastleNames.size(); ++c)
        names.push_back(CastleTemplateName(static_cast<CastleKind>(c)));
    for (size_t c = 0; c < kCastleNames.size(); ++c)
        names.push_back(KingTemplateName(static_cast<CastleKind>(c)));
    return names;
}

bool LoadGameTemplates(Engine::World& world, const std::string& contentDir, const DataConfig& config,
                       std::vector<std::string>& errors) {
    bool ok = true;
    for (const std::string& name : GameTemplateNames(config)) {
        // A failure only clears the flag and the loop goes on, so one run gathers the errors of
        // all the files instead of stopping at the first bad one.
        if (LoadTemplate(world, contentDir, name, errors) == nullptr) ok = false;
    }
    // The bullet templates are loaded even when an earlier template failed, so their errors join
    // the same list.
    if (!LoadBulletTemplates(world, contentDir, errors)) ok = false;
    return ok;
}

}  // namespace Kestrune
