// Bullets, blood particles and their pools.
#include "battle/bullet.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/content/content_reader.h"
#include "engine/content/prefab_builder.h"
#include "engine/content/prefab_data.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;

// ---------------------------------------------------------------- ComponentPool

template <class T>
T* ComponentPool<T>::Get() {
    // Takes the newest entry first. An object destroyed while it lay in the list leaves an entry
    // that gives null or is pending destruction, so such entries are dropped until a usable one
    // turns up.
    while (!free_.empty()) {
        T* last = free_.back().Get();
        free_.pop_back();
        if (last == nullptr || last->gameObject().destroyPending()) continue;
        last->gameObject().SetActive(true);
        return last;
    }
    // Before Init, or when the template is missing, the caller gets null and has to cope with it.
    if (owner_ == nullptr || create_ == nullptr) return nullptr;
    T* made = create_(*owner_);
    if (made == nullptr) return nullptr;
    ++created_;
    made->gameObject().SetActive(true);
    return made;
}

template <class T>
void ComponentPool<T>::Keep(T* object) {
    if (object == nullptr || object->gameObject().destroyPending()) return;
    if (free_.size() >= maxSize_) {
        object->gameObject().world().Destroy(&object->gameObject());
        return;
    }
    free_.emplace_back(object);
}

template <class T>
void ComponentPool<T>::Release(T* object) {
    if (object == nullptr) return;
    // Hiding a shown blood effect runs its OnDisable, which calls Keep; keeping it here as well
    // would list it twice and hand one effect to two takers. A bullet's OnDisable leaves the pool
    // alone, so the other branch does both steps.
    if constexpr (std::is_same_v<T, BloodParticles>) {
        // A blood effect returns itself when it is hidden.
        if (object->gameObject().activeSelf()) {
            object->gameObject().SetActive(false);
        } else {
            Keep(object);
        }
    } else {
        object->gameObject().SetActive(false);
        Keep(object);
    }
}

template <class T>
size_t ComponentPool<T>::Warm(size_t count, size_t most, void (*ready)(T&)) {
    if (owner_ == nullptr || create_ == nullptr) return 0;
    size_t made = 0;
    // With 300 wanted, 128 allowed per call and an empty list, three calls make 128, 128 and 44,
    // and a fourth makes none.
    while (made < most && free_.size() < std::min(count, maxSize_)) {
        T* object = create_(*owner_);
        if (object == nullptr) break;
        ++created_;
        ++made;
        if (ready != nullptr) ready(*object);
        // Listed without being hidden first, so create_ has to return a hidden object, as
        // CreateBullet and CreateBlood do.
        free_.emplace_back(object);
    }
    return made;
}

// The member bodies live in this source file, so other files can link only against the types
// instantiated here; a pool of another component needs its own line.
template class ComponentPool<Bullet>;
template class ComponentPool<BloodParticles>;

// ---------------------------------------------------------------- Bullet

void Bullet::Init(int look) {
    GameObject& self = gameObject();
    if (look < 0 || static_cast<size_t>(look) >= self.childCount()) {
        throw std::out_of_range(
            fmt::format("Bullet::Init: look {} of a bullet with {} looks: the bullet template "
                        "needs one child per look (0 arrow, 1 cannon, 2 gun, 3 dragon)",
                        look, self.childCount()));
    }
    for (size_t i = 0; i < self.childCount(); ++i) {
        GameObject* child = self.child(i);
        const bool shown = i == static_cast<size_t>(look);
        if (child->activeSelf() != shown) child->SetActive(shown);
    }
    GameObject* skin = self.child(static_cast<size_t>(look));
    // The searches below the look run only when the look changes; a bullet reused for the same
    // kind of shot keeps its references.
    if (bulletSkin.Get() != skin) {
        bulletSkin = skin;
        trail = skin->GetComponentInChildren<Engine::Trail>(true);
        bulletRender = skin->GetComponentInChildren<Engine::MeshRenderer>(true);
    }
    // CreateBullet calls Init too, so the record has to be installed before the pool makes its
    // first bullet, not just before the first shot.
    const DataConfigSO* holder = DataConfigHolder::Installed();
    if (holder == nullptr) {
        throw std::logic_error(
            "Bullet::Init: no tuning record installed (DataConfigHolder::Install at start-up)");
    }
    lifetime = holder->DataConfig.lifeTime;
    // Range 20 and life time 2 give speed 10. A life time of zero gives speed 0 instead of a
    // division by zero, and the bullet goes back on its first physics step.
    speed = lifetime > 0.0f ? holder->DataConfig.range / lifetime : 0.0f;
}

namespace {

// The gameplay scene's root object, or the top of the bullet's own tree (null: it is the top).
GameObject* FlightParent(GameObject& bullet) {
    if (Gameplay* g = Gameplay::Instance()) return &g->gameObject();
    GameObject* root = &bullet;
    while (root->parent() != nullptr)
        root = root->parent();
    return root == &bullet ? nullptr : root;
}

}  // namespace

// Needs Init first, which picks the look, renderer and trail handled here and sets the speed. A
// reused bullet still holds the last shot's damage, side and direction until this overwrites them.
// Only the look turns to the target; the flight follows dir.
void Bullet::SetScaleAndColor(const glm::vec4& color, const glm::vec3& dir, const glm::vec3& start, int dmg,
                              float scale, bool ownerIsPlayer, const glm::vec3& target) {
    Engine::Transform& t = transform();
    t.SetLocalScale(glm::vec3(scale));
    if (Engine::MeshRenderer* r = bulletRender.Get()) r->SetColor(color);
    // Flies free of the shooter: a child of the gameplay scene's root object.
    GameObject* root = FlightParent(gameObject());
    if (root != nullptr && gameObject().parent() != root) gameObject().SetParent(root, true);
    direction = dir;
    ofPlayer = ownerIsPlayer;
    t.SetPosition(start);
    // The flight in the parent's space: the scene root stands still, so a step is one local move.
    const GameObject* parent = gameObject().parent();
    // The zero fourth component leaves out the parent's translation. Under a parent scaled by 2, a
    // world direction of (0, 0, 1) becomes (0, 0, 0.5), which keeps the world speed unchanged.
    // This must follow the change of parent, because the result holds for that parent alone.
    localStep_ =
        parent != nullptr ? glm::vec3(parent->transform().worldToLocalMatrix() * glm::vec4(dir, 0.0f)) : dir;
    if (GameObject* skin = bulletSkin.Get()) skin->transform().LookAt(target);
    damage = dmg;
    if (Engine::Trail* tr = trail.Get()) {
        tr->startColor = glm::vec4(color.r, color.g, color.b, 0.3f);
        tr->endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        tr->Clear();  // no streak from where the bullet last was
    }
}

// Release hides the bullet, which resets it through OnDisable, and then lists it. With no pool to
// go to, the bullet is only hidden.
void Bullet::ReturnToPool() {
    if (BulletPool* p = pool.Get()) {
        p->bulletPool.Release(this);
    } else {
        gameObject().SetActive(false);
    }
}

// The pool's Get shows the bullet before it has its look or direction. Init and SetScaleAndColor
// must follow before the next physics step, or it flies with the values of its last shot.
void Bullet::OnEnable() {
    fire = true;
}

// Without the time reset, a reused bullet would return early by the seconds it had already flown.
void Bullet::OnDisable() {
    if (Engine::Trail* tr = trail.Get()) tr->Clear();
    timeCount = 0.0f;
    fire = false;
    transform().SetLocalPosition(glm::vec3(0.0f));
}

void Bullet::FixedUpdate() {
    if (!fire) return;
    const float dt = Engine::Time::fixedDeltaTime();
    Engine::Transform& t = transform();
    // At speed 10 a 0.02 s step moves the bullet 0.2, so 100 steps cover 20. The move comes before
    // the time check, so the last step is flown too; a missed check at 1.9999987 would add a 101st
    // step and overshoot by 0.2.
    t.SetLocalPosition(t.localPosition() + localStep_ * speed * dt);
    timeCount += dt;
    // A sum of 0.02 s steps falls a little short of a whole number of seconds (100 steps make
    // 1.9999987 in float): within kStepRounding counts as reached.
    if (timeCount + kStepRounding >= lifetime) ReturnToPool();
}

// ---------------------------------------------------------------- BloodParticles

void BloodParticles::SetColorPar(const glm::vec4& color) {
    for (Engine::ParticleBurst* b : gameObject().GetComponentsInChildren<Engine::ParticleBurst>(true)) {
        b->startColor = color;
    }
}

// A burst that has not started looks the same as one that has ended, so the effect hides itself
// only after it has been seen playing. Hiding it leads through OnDisable back to the free list.
void BloodParticles::Update() {
    Engine::ParticleBurst* burst = system.Get();
    if (burst == nullptr) return;
    if (burst->isPlaying()) {
        seenPlaying_ = true;
    } else if (seenPlaying_) {
        seenPlaying_ = false;
        gameObject().SetActive(false);
    }
}

// Runs both when Update hides a finished effect and when Release hides a shown one. White is
// restored because the next taker may set no colour.
void BloodParticles::OnDisable() {
    seenPlaying_ = false;
    SetColorPar(glm::vec4(1.0f));
    if (BulletPool* p = pool.Get()) p->bloodPool.Keep(this);
}

// ---------------------------------------------------------------- BulletPool

void BulletPool::Awake() {
    // Until this has run, Get on either pool returns null. The two Init calls reserve room but
    // make no objects.
    instance_ = this;
    bulletPool.Init(*this, &CreateBullet, kCapacity, kMaxSize);
    bloodPool.Init(*this, &CreateBlood, kCapacity, kMaxSize);
}

void BulletPool::Update() {
    const GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->currentState == GameState::Combat ||
        controller->currentState == GameState::End)
        return;
    size_t shooters = 0;
    for (const auto* list : {&controller->listPlayer, &controller->listEnemy}) {
        for (const PlayerBase* unit : *list)
            shooters += unit != nullptr && unit->isRanged;
    }
    bulletPool.Warm(shooters, kWarmPerFrame, &ParkForFlight);
}

// CreateBullet leaves a new bullet under the pool object. Moving it now to the parent that
// SetScaleAndColor would choose spares the launch that work.
void BulletPool::ParkForFlight(Bullet& bullet) {
    GameObject* root = FlightParent(bullet.gameObject());
    if (root != nullptr && bullet.gameObject().parent() != root) bullet.gameObject().SetParent(root, true);
}

void BulletPool::OnDestroy() {
    // A newer pool may have taken over instance_ in its Awake; destroying the older one must not
    // clear it.
    if (instance_ == this) instance_ = nullptr;
}

Bullet* BulletPool::CreateBullet(BulletPool& owner) {
    Engine::World& world = owner.gameObject().world();
    GameObject* original = world.FindTemplate(owner.bulletTemplate);
    if (original == nullptr) {
        Platform::Log::Error(
            "BulletPool: no template \"{}\": content/bullets/bullet.json is loaded with the game's "
            "templates (LoadBulletTemplates)",
            owner.bulletTemplate);
        return nullptr;
    }
    GameObject* copy =
        world.Instantiate(*original, &owner.gameObject(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    auto* bullet = copy->GetComponent<Bullet>();
    bullet->pool = &owner;
    bullet->Init(0);
    // The references for look 0 stay filled from Init; the Init of the real shot shows whichever
    // look it needs.
    copy->child(0)->SetActive(false);
    copy->SetActive(false);
    return bullet;
}

BloodParticles* BulletPool::CreateBlood(BulletPool& owner) {
    Engine::World& world = owner.gameObject().world();
    GameObject* original = world.FindTemplate(owner.bloodTemplate);
    if (original == nullptr) {
        Platform::Log::Error(
            "BulletPool: no template \"{}\": content/bullets/blood.json is loaded with the game's "
            "templates (LoadBulletTemplates)",
            owner.bloodTemplate);
        return nullptr;
    }
    GameObject* copy = world.Instantiate(*original, &owner.gameObject());
    auto* blood = copy->GetComponent<BloodParticles>();
    // Update watches this burst alone. Bursts on child objects take the colour but do not decide
    // when the effect ends.
    blood->system = copy->GetComponent<Engine::ParticleBurst>();
    blood->main = blood->system;
    // Hidden until taken, without joining the free list on the way: the pool hands it out as new.
    copy->SetActive(false);
    blood->pool = &owner;
    return blood;
}

// ---------------------------------------------------------------- templates

namespace {

// Reads and validates the bullet file: tag "Bullet", a trigger collider, four looks each with a
// mesh part and a trail.
std::optional<Engine::PrefabData> ReadBulletFile(const std::string& contentDir, const std::string& name,
                                                 std::vector<std::string>& errors) {
    const std::string file = name + ".json";
    const auto json = Engine::ReadContentJson(contentDir + "/" + file, file, errors);
    if (!json) return std::nullopt;
    Engine::ContentReader reader(file, *json);
    const Engine::ContentNode n = reader.root();
    Engine::PrefabData data = Engine::ReadPrefab(n, name);
    const Engine::ContentNode root = n["root"];
    if (root.exists()) {
        if (data.root.tag != "Bullet") root["tag"].Fail("\"Bullet\" (what a unit's hit volume reacts to)");
        if (!data.root.collider || !data.root.collider->trigger) root["collider"].Fail("a trigger collider");
        if (data.root.children.size() != 4) {
            root["children"].Fail("four looks: 0 arrow, 1 cannon ball, 2 gun bullet, 3 dragon fire");
        }
        // A lambda cannot name itself, so it receives itself as self to recurse. The flag picks
        // what is sought, a mesh part (index 0 or more) or a trail, at any depth, just as
        // Bullet::Init searches below the look.
        auto has = [](const Engine::PrefabNode& node, auto&& self, bool mesh) -> bool {
            if (mesh ? node.mesh >= 0 : node.trail.has_value()) return true;
            for (const auto& c : node.children)
                if (self(c, self, mesh)) return true;
            return false;
        };
        for (size_t i = 0; i < data.root.children.size(); ++i) {
            const auto& look = data.root.children[i];
            if (!has(look, has, true) || !has(look, has, false)) {
                root["children"].Elements()[i].Fail("a look with a mesh part and a trail");
            }
        }
    }
    reader.ReportUnknownKeys();
    for (const std::string& e : reader.errors())
        errors.push_back(e);
    // Asks this file's reader, because errors may already hold lines from other files.
    if (!reader.ok()) return std::nullopt;
    return data;
}

GameObject* BuildBulletTemplate(Engine::World& world, const std::string& contentDir, const std::string& name,
                                std::vector<std::string>& errors) {
    const auto data = ReadBulletFile(contentDir, name, errors);
    if (!data) return nullptr;
    GameObject* t = Engine::BuildTemplate(world, *data);
    // Added to the template so that its copies carry one; CreateBullet uses the component of a
    // copy without a null check.
    t->AddComponent<Bullet>();
    return t;
}

// The blood file is an effect file (a particle burst).
std::optional<PrefabDescription> ReadBloodFile(const std::string& contentDir, const std::string& name,
                                               std::vector<std::string>& errors) {
    const std::string file = name + ".json";
    const auto json = Engine::ReadContentJson(contentDir + "/" + file, file, errors);
    if (!json) return std::nullopt;
    return ReadPrefabFile(file, name, PrefabKind::Effect, *json, errors);
}

GameObject* BuildBloodTemplate(Engine::World& world, const std::string& contentDir, const std::string& name,
                               std::vector<std::string>& errors) {
    const auto prefab = ReadBloodFile(contentDir, name, errors);
    if (!prefab) return nullptr;
    GameObject* t = BuildPrefabTemplate(world, *prefab);
    // Pooled: the end of its burst hides it instead of destroying it.
    for (Engine::ParticleBurst* b : t->GetComponentsInChildren<Engine::ParticleBurst>(true))
        b->autoDestroy = false;
    t->AddComponent<BloodParticles>();
    return t;
}

}  // namespace

// Both files are read before the results are combined; calling them inside the && would skip the
// blood file, and its error lines, after a bad bullet file.
bool CheckBulletFiles(const std::string& contentDir, std::vector<std::string>& errors) {
    const bool bullet = ReadBulletFile(contentDir, "bullets/bullet", errors).has_value();
    const bool blood = ReadBloodFile(contentDir, "bullets/blood", errors).has_value();
    return bullet && blood;
}

// A template already in the world is not built again, and a failure of one file does not stop the
// other. The names are the defaults that BulletPool looks up when it makes objects.
bool LoadBulletTemplates(Engine::World& world, const std::string& contentDir,
                         std::vector<std::string>& errors) {
    bool ok = true;
    if (world.FindTemplate("bullets/bullet") == nullptr &&
        BuildBulletTemplate(world, contentDir, "bullets/bullet", errors) == nullptr) {
        ok = false;
    }
    if (world.FindTemplate("bullets/blood") == nullptr &&
        BuildBloodTemplate(world, contentDir, "bullets/blood", errors) == nullptr) {
        ok = false;
    }
    return ok;
}

}  // namespace Kestrune
