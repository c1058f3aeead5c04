/*
 * Keeps the game objects of a world, runs their components' lifecycle and drives the frame.
 * Objects live in scene and parent lists, while a slot table turns ids with generations into
 * pointers, so stale ids resolve to null. Activation awakens components and puts them on a waiting
 * list; RunStarts moves them to the per-hook lists that Frame walks. Destroy only queues, and
 * FlushDestruction frees after the frame's hooks have run. Leaving a hook list writes a null in
 * place, so a running loop keeps its positions until CompactRunning closes the gaps.
 */
#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "platform/assert.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using Platform::Log;

namespace {

// The hook loops' read-ahead. The components lie all over object memory and a light hook (a
// standing unit's Update) is short, so while one runs the loop asks for the vtable and first
// lines of the component kAhead places on, and, for FixedUpdate (a physics step moves and turns
// objects), a third line and the transform of the one half as far on.
constexpr size_t kAhead = 16;

// The first argument may be null, as the lists have holes. Prefetches are only hints, so asking
// for a line past the component's end does no harm.
void ReadAhead(const Component* ahead, const Component* near, bool pose) {
    if (ahead != nullptr) {
        const char* lines = reinterpret_cast<const char*>(ahead);
        __builtin_prefetch(lines);
        __builtin_prefetch(lines + 64);
        if (pose) __builtin_prefetch(lines + 128);
    }
    // Every component in a hook list has its object: it leaves the lists before its object.
    if (pose && near != nullptr) __builtin_prefetch(&near->gameObject().transform());
}

// The id translation of the Instantiate in progress (old object id -> copy's id).
struct CloneMap {
    std::unordered_map<ObjectId, ObjectId> ids;
};
// Set only while CopyTree copies components; otherwise it is null and ids pass through
// TranslateForClone unchanged. Being thread-local, a copy on one thread does not alter references
// on another.
thread_local CloneMap* g_cloneMap = nullptr;

}  // namespace

GameObject* ResolveObject(ObjectId id) {
    return World::Current() ? World::Current()->Resolve(id) : nullptr;
}

Component* ResolveComponent(ObjectId id, uint32_t slot) {
    return World::Current() ? World::Current()->ResolveComponent(id, slot) : nullptr;
}

ObjectId TranslateForClone(ObjectId id) {
    if (g_cloneMap == nullptr || id.IsNull()) return id;
    auto it = g_cloneMap->ids.find(id);
    // An id outside the copied tree is kept, so a copy refers to its own children but shares
    // outside objects with the original.
    return it == g_cloneMap->ids.end() ? id : it->second;
}

bool CloneInProgress() {
    return g_cloneMap != nullptr;
}

void ThrowNullRef(const std::type_info& type, ObjectId id) {
    // Tells a reference that was never set from one whose object is gone, since the two need
    // different remedies; the second message also looks up the object's last name.
    if (id.IsNull()) {
        throw NullRefError(
            fmt::format("a null reference to a {} was used: assign it, or check it with if (ref) first",
                        DemangledName(type)));
    }
    std::string last = World::Current() ? World::Current()->LastNameOf(id) : std::string();
    throw NullRefError(
        fmt::format("a reference to a {} of '{}' was used after it was destroyed: check the "
                    "reference with if (ref) before use",
                    DemangledName(type), last.empty() ? std::string("?") : last));
}

uint32_t Detail::NextSubsystemKey() {
    static std::atomic<uint32_t> next{0};
    // Relaxed order is enough, because the keys need only be distinct and publish no other data.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The world becomes the current one and remembers the one before it. The destructor puts that one
// back, so nested worlds must end in the reverse order of their making.
World::World() : scenes_(std::make_unique<SceneSystem>(*this)), previous_(current_) {
    current_ = this;
    slots_.reserve(1024);
    // slots_ and lastNames_ share their indices and have to grow together, here and in Register.
    slots_.push_back({});  // index 0 stays unused so that a zeroed id is never valid
    lastNames_.emplace_back();
}

World::~World() {
    // Objects first (their OnDisable/OnDestroy may still talk to subsystems), then the subsystems.
    scenes_->ForEachLiveScene([&](Scene& scene) {
        // The list is asked again after each root, so a root that an OnDestroy adds to this scene
        // is destroyed as well.
        while (!scene.roots_.empty())
            DestroyNow(*scene.roots_.back());
    });
    // This second pass takes the objects of scenes that ForEachLiveScene did not visit, while the
    // subsystems still exist.
    for (auto& s : scenes_->scenes_) {
        while (!s->roots_.empty())
            DestroyNow(*s->roots_.back());
    }
    scenes_.reset();
    subsystemsByKey_.clear();
    subsystems_.clear();
    current_ = previous_;
}

// ---------------------------------------------------------------- object table

ObjectId World::Register(GameObject* object) {
    uint32_t index;
    // Freed slots are used again, last freed first. The generation was raised when the slot was
    // freed, so the new object's id differs from the old one though the index is the same.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        lastNames_.emplace_back();
    }
    slots_[index].object = object;
    slots_[index].components = nullptr;
    slots_[index].componentCount = 0;
    return {index, slots_[index].generation};
}

void World::Unregister(GameObject& object) {
    Slot& slot = slots_[object.id_.index];
    // Makes a second call for the same object harmless: without the test the slot would enter
    // freeSlots_ twice and be given to two objects.
    if (slot.object != &object) return;
    slot.object = nullptr;
    slot.components = nullptr;
    slot.componentCount = 0;
    std::unique_ptr<FreedName>& freed = lastNames_[object.id_.index];
    if (freed == nullptr) freed = std::make_unique<FreedName>();
    // The name is stored under the generation being retired. If slot 5 is freed at generation 3,
    // the id {5, 3} still finds its name here, while the slot goes on to generation 4.
    freed->generation = slot.generation;
    freed->name = object.name_;
    // Wrapping round skips 0, so a slot that has been freed does not return to the generation of a
    // zeroed id.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(object.id_.index);
}

GameObject* World::Resolve(ObjectId id) const {
    // The bounds test comes first because an id can be stale or made up. A matching index is not
    // enough: the generation must match too, or a reused slot would give out a different object.
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::string World::LastNameOf(ObjectId id) const {
    if (id.index >= slots_.size()) return {};
    const Slot& slot = slots_[id.index];
    if (slot.object != nullptr && slot.generation == id.generation) return slot.object->name();
    const FreedName* freed = lastNames_[id.index].get();
    // Each slot remembers only its latest freed object, so an older id gets an empty string once
    // the slot has been reused and freed again.
    return freed != nullptr && freed->generation == id.generation ? freed->name.str() : std::string();
}

// ---------------------------------------------------------------- making objects

GameObject* World::NewObject(std::string name, GameObject* parent, Scene* scene) {
    // The object gets its id and its place in the tree before RefreshActive, because the callbacks
    // that activation starts may look up both. The parent's or scene's list owns it; the returned
    // pointer does not.
    std::unique_ptr<GameObject> made(new GameObject(*this, SharedString(std::move(name))));
    GameObject* raw = made.get();
    raw->id_ = Register(raw);
    if (parent != nullptr) {
        raw->LinkParent(parent);
        parent->children_.push_back(std::move(made));
    } else {
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(made));
    }
    raw->RefreshActive();
    return raw;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, parent ? nullptr : &scenes_->target());
}

GameObject* World::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, &scenes_->templates());
}

GameObject* World::FindTemplate(std::string_view name) const {
    for (const auto& root : scenes_->templates().roots_) {
        // Objects already marked for destruction are passed over, though they stay in the list
        // until the flush.
        if (root->name() == name && !root->destroyPending()) return root.get();
    }
    return nullptr;
}

// Works in two passes because a component may refer to an object later in the tree: every new id
// must be in the map before the first component is copied. The copy is left inactive and the
// caller must call RefreshActive.
GameObject* World::CopyTree(const GameObject& original, GameObject* parent, Scene* scene) {
    // 1. The object tree, detached (so nothing runs yet), with the id of every copy known.
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    auto copyObject = [&](auto& self, const GameObject& src,
                          GameObject* dstParent) -> std::unique_ptr<GameObject> {
        std::unique_ptr<GameObject> dst(new GameObject(*this, src.name_));
        dst->id_ = Register(dst.get());
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        dst->LinkParent(dstParent);
        dst->transform_.SetLocalPose(src.transform_.localPosition(), src.transform_.localRotation(),
                                     src.transform_.localScale());
        map.ids.emplace(src.id_, dst->id_);
        pairs.emplace_back(&src, dst.get());
        for (const auto& child : src.children_)
            dst->children_.push_back(self(self, *child, dst.get()));
        return dst;
    };
    std::unique_ptr<GameObject> root = copyObject(copyObject, original, nullptr);

    // 2. Components, copy-constructed while the map translates every Ref that is copied.
    g_cloneMap = &map;
    for (auto& [src, dst] : pairs) {
        dst->components_.reserve(src->components_.size());
        for (const auto& c : src->components_) {
            std::unique_ptr<Component> copy;
            if (c && !c->destroyPending_) {
                if (c->type_->clone != nullptr) {
                    try {
                        copy = c->type_->clone(*c);
                    } catch (const std::exception& e) {
                        // A failed copy is logged and leaves an empty slot; the rest of the tree
                        // is still copied.
                        Log::Error("copying {} of '{}' failed: {}", c->TypeName(), src->name(), e.what());
                    }
                } else {
                    Log::Error("{} of '{}' cannot be copied by Instantiate: give it a copy constructor",
                               c->TypeName(), src->name());
                }
            }
            if (copy) {
                copy->owner_ = dst;
                copy->type_ = c->type_;
                copy->slot_ = static_cast<uint32_t>(dst->components_.size());
            }
            // Empty slots are copied too. A reference names a component by object id and slot, so
            // closing the gap would make translated references point at the wrong component.
            dst->components_.push_back(std::move(copy));
        }
        NoteComponents(*dst);
    }
    g_cloneMap = nullptr;

    // 3. Into its place; activation runs Awake/OnEnable on the copy when it is active.
    GameObject* raw = root.get();
    if (parent != nullptr) {
        raw->LinkParent(parent);
        parent->children_.push_back(std::move(root));
    } else {
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(root));
    }
    // The local pose was set while the copy was detached, so anything worked out from it has to be
    // worked out again under the new parent.
    raw->transform_.MarkDirty();
    return raw;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = CopyTree(original, parent, parent ? nullptr : &scenes_->target());
    copy->RefreshActive();
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent, const glm::vec3& position,
                               const glm::quat& rotation) {
    GameObject* copy = CopyTree(original, parent, parent ? nullptr : &scenes_->target());
    // Placed before activation, so Awake and OnEnable see the final position and not the
    // original's.
    copy->transform_.SetPositionAndRotation(position, rotation);
    copy->RefreshActive();
    return copy;
}

void World::KeepAcrossLoads(GameObject* object) {
    if (object == nullptr) return;
    if (object->parent_ != nullptr) {
        Log::Warning("'{}' is kept across loads only as a root object: call KeepAcrossLoads on its root",
                     object->name());
        return;
    }
    Scene* from = object->scene_;
    Scene& to = scenes_->persistent();
    if (from == &to) return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
        if (it->get() == object) {
            // Ownership moves to the persistent scene's list before the emptied entry is erased,
            // so the object survives the erase. The loop must stop there, since the erase has
            // invalidated the iterator.
            to.roots_.push_back(std::move(*it));
            from->roots_.erase(it);
            break;
        }
    }
    object->scene_ = &to;
    object->RefreshActive();
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    scenes_->ForEachLiveScene([&](Scene& scene) {
        for (const auto& root : scene.roots_) {
            // The scene walk cannot be stopped from inside, so after a match the remaining calls
            // return at once.
            if (found) return;
            root->ForEachInTree([&](GameObject& go) {
                if (found || !go.activeInHierarchy()) return false;
                if (go.name() == name) found = &go;
                return true;
            });
        }
    });
    return found;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object, float delay) {
    // An object already marked is ignored, so it is queued only once. A delay counts in scaled
    // game time: 2 seconds asked for at time 10 is due at 12, and a time scale of 0 holds it back.
    if (object == nullptr || object->destroyPending_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({object->id_, Ref<GameObject>::kObjectSlot, time_.time + delay});
        return;
    }
    object->destroyPending_ = true;
    destroyQueue_.push_back({object->id_, Ref<GameObject>::kObjectSlot, 0.0});
}

void World::Destroy(Component* component, float delay) {
    // The request stores object id and slot instead of a pointer, so it can be dropped later if
    // the object has gone in the meantime.
    if (component == nullptr || component->destroyPending_ || component->owner_ == nullptr) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({component->owner_->id_, component->slot_, time_.time + delay});
        return;
    }
    destroyQueue_.push_back({component->owner_->id_, component->slot_, 0.0});
}

// The order matters: OnDisable first, then OnDestroy through the subtree, then the subsystems, all
// while the objects can still be used. Only then is the memory freed.
void World::DestroyNow(GameObject& object) {
    object.destroyPending_ = true;
    object.freeing_ = true;
    object.RefreshActive();  // OnDisable for everything running in the subtree
    object.ForEachInTree([&](GameObject& go) {
        go.destroyPending_ = true;
        // Walked by index with the size read each time, since an OnDestroy may add a component and
        // move the vector's storage.
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            if (c == nullptr) continue;
            c->destroyPending_ = true;
            // A component that was never awoken gets no OnDestroy, so the two calls come in pairs.
            if (c->awoken_) Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    });
    for (auto& system : subsystems_)
        system->OnObjectFreed(object);
    // Searched from the back: the newest objects (bullets, effects) die first, and a teardown that
    // frees from the back costs nothing to find.
    auto& owner = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    for (auto it = owner.rbegin(); it != owner.rend(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> doomed = std::move(*it);
            // A reverse iterator's base lies one place behind its element, so std::next(it).base()
            // is the element itself. The object is moved out first, so its destructor runs when
            // the list no longer contains it.
            owner.erase(std::next(it).base());
            doomed.reset();
            break;
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.running_) DisableComponent(c);
    c.destroyPending_ = true;
    if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    GameObject& owner = *c.owner_;
    // Has to come before the reset, or the hook lists would keep a pointer to freed memory. It
    // also covers an OnDestroy that switched the component on again.
    ForgetComponent(c);
    // The slot is emptied, not erased, so the components after it keep the slot numbers that
    // references use.
    owner.components_[c.slot_].reset();
}

void World::FlushDestruction() {
    if (!delayedDestroys_.empty()) {
        // Requests still waiting move to the front in their old order and the due ones to the
        // back. At time 12, dues of 15, 11, 13 become 15, 13, 11, and only the last is acted on.
        auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                         [&](const DestroyRequest& r) { return r.due > time_.time; });
        for (auto it = due; it != delayedDestroys_.end(); ++it) {
            if (GameObject* go = Resolve(it->object)) {
                if (it->slot == Ref<GameObject>::kObjectSlot) {
                    Destroy(go);
                } else if (Component* c = go->componentAt(it->slot)) {
                    Destroy(c);
                }
            }
        }
        delayedDestroys_.erase(due, delayedDestroys_.end());
    }
    // OnDestroy handlers may destroy more; those go in the same flush, a bounded number of rounds.
    for (int round = 0; !destroyQueue_.empty(); ++round) {
        if (round == 64) {
            Log::Error(
                "destruction did not settle after 64 rounds (OnDestroy handlers keep destroying): "
                "the rest waits for the next frame");
            break;
        }
        std::vector<DestroyRequest> batch;
        // The queue is swapped out because the handlers below may add to it; those additions form
        // the next round.
        batch.swap(destroyQueue_);
        for (const DestroyRequest& r : batch) {
            GameObject* go = Resolve(r.object);
            if (go == nullptr) continue;  // went with its parent
            if (r.slot == Ref<GameObject>::kObjectSlot) {
                DestroyNow(*go);
            } else if (Component* c = go->componentAt(r.slot)) {
                DestroyComponentNow(*c);
            }
        }
    }
    CompactRunning();
    scenes_->FinishUnloads();
}

// ---------------------------------------------------------------- invariants

bool World::DestroyedButPresent(const GameObject& object) const {
    // The ancestors count too: a marked object is in order only while its own request is still
    // queued. Marked without a request means its destruction has already run, yet it is still
    // here.
    for (const GameObject* o = &object; o != nullptr; o = o->parent_) {
        if (!o->destroyPending_) continue;
        const bool waiting =
            std::any_of(destroyQueue_.begin(), destroyQueue_.end(), [&](const DestroyRequest& r) {
                return r.slot == Ref<GameObject>::kObjectSlot && r.object == o->id_;
            });
        if (!waiting) return true;
    }
    return false;
}

#if defined(KESTRUNE_ASSERTS)
void World::CheckDestroyedStopped() const {
    auto check = [&](const Component& c) {
        KESTRUNE_ASSERT(c.owner_ != nullptr && Resolve(c.owner_->id_) == c.owner_,
                        "a component of a freed object is still in the frame's lists: it must leave them "
                        "before its object goes (World::ForgetComponent)");
        KESTRUNE_ASSERT(!c.destroyPending_, "a destroyed component is still in the frame's lists");
        KESTRUNE_ASSERT(!DestroyedButPresent(*c.owner_),
                        "a component of a destroyed object is running: the object outlived its "
                        "destruction (moved out of the tree being destroyed, by SetParent in an OnDestroy?)");
    };
    for (size_t h = 0; h < kLoopHooks; ++h) {
        const std::vector<Component*>& list = loops_[h];
        for (size_t i = 0; i < list.size(); ++i) {
            const Component* c = list[i];
            if (c == nullptr) continue;
            check(*c);
            // Checks the link in both directions: the list holds the component, and the
            // component's stored index leads back to this entry. Unschedule relies on that index
            // to clear the right one.
            KESTRUNE_ASSERT(c->running_ && c->loopIndex_[h] == static_cast<int32_t>(i),
                            "a hook list holds a component that is not running there: it was switched off "
                            "without leaving the list (World::Unschedule)");
        }
    }
    for (const Component* c : starting_)
        if (c != nullptr) check(*c);
}
#endif

// ---------------------------------------------------------------- lifecycle

void World::ReportException(Component& c, const char* hook, const char* what) {
    Log::Error("{}.{} on '{}' failed: {}", c.TypeName(), hook, c.owner_ ? c.owner_->name() : "?", what);
}

void World::ActivateComponents(GameObject& object) {
    // By index, since Awake or OnEnable may add components. The active and destroy flags are
    // tested again after Awake, which can change either.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a callback switched the object off again
        Component* c = object.components_[i].get();
        if (c == nullptr || c->destroyPending_) continue;
        if (!c->awoken_) {
            // Set before the call, so an Awake that leads back here does not run twice. A disabled
            // component is awoken as well, but not enabled.
            c->awoken_ = true;
            Call(*c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->running_ && object.activeInHierarchy_ && !c->destroyPending_)
            EnableComponent(*c);
    }
}

void World::DeactivateComponents(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c != nullptr && c->running_) DisableComponent(*c);
    }
}

void World::EnableComponent(Component& c) {
    if (c.running_) return;
    // Marked and scheduled before OnEnable, so a component that switches itself off inside it is
    // taken out properly by DisableComponent.
    c.running_ = true;
    Schedule(c);
    Call(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    if (!c.running_) return;
    // Cleared and unscheduled before OnDisable, so the hook runs once even if it triggers another
    // disable.
    c.running_ = false;
    Unschedule(c);
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::Schedule(Component& c) {
    // A component sits either in the waiting list or in the hook lists, not in both. One enabled
    // again after its Start skips the waiting list, so Start runs only once.
    if (c.started_) {
        AddToLoops(c);
    } else {
        c.startIndex_ = static_cast<int32_t>(starting_.size());
        starting_.push_back(&c);
    }
}

void World::AddToLoops(Component& c) {
    for (size_t h = 0; h < kLoopHooks; ++h) {
        // Only hooks that the type has get an entry, so a component with just an Update costs the
        // other loops nothing.
        if (!c.type_->Has(static_cast<LoopHook>(h))) continue;
        c.loopIndex_[h] = static_cast<int32_t>(loops_[h].size());
        loops_[h].push_back(&c);
    }
}

void World::Unschedule(Component& c) {
    for (size_t h = 0; h < kLoopHooks; ++h) {
        if (c.loopIndex_[h] < 0) continue;
        // Emptied in place because a loop may be walking this list; erasing would shift the later
        // components and make the loop miss one.
        loops_[h][static_cast<size_t>(c.loopIndex_[h])] = nullptr;
        ++loopHoles_[h];
        c.loopIndex_[h] = -1;
    }
    if (c.startIndex_ >= 0) {
        starting_[static_cast<size_t>(c.startIndex_)] = nullptr;
        c.startIndex_ = -1;
    }
}

void World::ForgetComponent(Component& c) {
    Unschedule(c);
    c.running_ = false;
}

void World::RunStarts() {
    // The count is fixed up front, as Start can enable more components, which are added behind it.
    const size_t n = starting_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = starting_[i];
        if (c == nullptr) continue;
        // Leaves the waiting list and joins the hook lists before Start runs, so a Start that
        // disables its own component finds the right entries to clear, and Update can follow in
        // the same frame.
        starting_[i] = nullptr;
        c->startIndex_ = -1;
        c->started_ = true;
        AddToLoops(*c);
        Call(*c, "Start", [&] { c->Start(); });
    }
    // Components enabled during Start wait for the next frame.
    starting_.erase(starting_.begin(), starting_.begin() + static_cast<std::ptrdiff_t>(n));
    // The erase moved the remaining entries forward, so their stored indices must be written again
    // or Unschedule would clear someone else's entry.
    for (size_t i = 0; i < starting_.size(); ++i) {
        if (starting_[i]) starting_[i]->startIndex_ = static_cast<int32_t>(i);
    }
}

void World::CompactRunning() {
    for (size_t h = 0; h < kLoopHooks; ++h) {
        // A hole costs the loops one null test; closing them writes the place of every component
        // behind the first hole, a cache miss each. So a list is closed up only once a good share
        // of it is holes (the order of the live components is the same either way).
        if (loopHoles_[h] == 0 || loopHoles_[h] * 8 < loops_[h].size()) continue;
        std::vector<Component*>& list = loops_[h];
        size_t out = 0;
        for (Component* c : list) {
            if (c == nullptr) continue;
            c->loopIndex_[h] = static_cast<int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        loopHoles_[h] = 0;
    }
}

// Runs `f` on every component of the hook's list, over a snapshot: added ones wait for the next
// pass, removed ones are skipped.
template <class F>
void World::ForEachRunning(LoopHook list, const char* hook, F&& f) {
    const std::vector<Component*>& running = loops_[static_cast<size_t>(list)];
    // The list may grow while f runs, so entries are read by index and the walk ends at the old
    // size; an iterator could be left dangling.
    const size_t n = running.size();
    const bool pose = list == LoopHook::FixedUpdate;
    // Split where the read-ahead reaches the end, so that the long part tests only the entries.
    const size_t steady = n > kAhead ? n - kAhead : 0;
    size_t i = 0;
    for (; i < steady; ++i) {
        ReadAhead(running[i + kAhead], running[i + kAhead / 2], pose);
        if (Component* c = running[i]) {
            KESTRUNE_ASSERT(c->owner_ != nullptr,
                            "a component in a hook list has no object: it must leave the lists "
                            "before its object (World::ForgetComponent)");
            Call(*c, hook, [&] { f(*c); });
        }
    }
    for (; i < n; ++i) {
        if (Component* c = running[i]) Call(*c, hook, [&] { f(*c); });
    }
}

void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    const std::vector<Component*>& running = loops_[static_cast<size_t>(LoopHook::ApplicationPause)];
    std::vector<Component*> all;
    all.reserve(running.size() + starting_.size());
    for (Component* c : running)
        if (c) all.push_back(c);
    // Components still waiting for Start are in no hook list yet, but they are enabled and need to
    // hear of the pause as well.
    for (Component* c : starting_)
        if (c && c->type_->Has(LoopHook::ApplicationPause)) all.push_back(c);
    // Kept as ids and slots, since a handler may switch off or free a component further on; each
    // one is looked up again and called only if it is still running.
    std::vector<std::pair<ObjectId, uint32_t>> refs;
    refs.reserve(all.size());
    for (Component* c : all)
        refs.emplace_back(c->owner_->id_, c->slot_);
    for (auto [id, slot] : refs) {
        if (Component* c = ResolveComponent(id, slot); c && c->running_) {
            Call(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
    }
}

// ---------------------------------------------------------------- the frame

void World::Frame(double realDeltaSeconds) {
    // The first test is negated so that NaN is caught along with negative values; the second
    // catches infinity. Such a frame still runs, with no time passing.
    if (!(realDeltaSeconds >= 0.0) || !std::isfinite(realDeltaSeconds)) realDeltaSeconds = 0.0;

    // 1. Scene loads asked for during the last frame complete first, so their objects exist and
    //    their loaded notifications have run before anything reads input or steps.
    scenes_->FinishPendingLoads();

    // 2. One input snapshot for the whole frame.
    input_.Snapshot();

    // Time of this frame: real time capped, then scaled.
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.realtimeSinceStartup += realDeltaSeconds;
    // After a long stall, game time advances by the maximum at most, which also limits how many
    // physics steps follow. The real-time clock above keeps the full amount.
    const double capped = std::min(realDeltaSeconds, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.time += t.deltaTime;
    t.unscaledTime += capped;
    // Each frame moves a fifth of the way to the new value: from 0.016 with a frame of 0.026 it
    // becomes 0.018. The first frame has nothing to blend with and sets it directly.
    t.smoothDeltaTime =
        t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + 0.2f * (t.deltaTime - t.smoothDeltaTime);

    // 3. Physics steps for the game time that has accumulated: FixedUpdate, then the physics
    //    subsystem (integrate velocities, update trigger overlaps, send enter/exit).
    fixedAccumulator_ += t.deltaTime;
    const double step = t.fixedDeltaTime;
    // With a step of 0.02 and 0.05 seconds gathered, two steps run and 0.01 is carried over. The
    // small tolerance keeps rounding from putting off a step that is due, and a step of 0 or less
    // runs none, since it would loop forever.
    while (step > 0.0 && fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        t.inFixedStep = true;
        t.fixedTime += step;
        ForEachRunning(LoopHook::FixedUpdate, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        // By index with the size read each time, because a subsystem may be added while another
        // one runs.
        for (size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 4. Start for components enabled since the last frame, then Update; both see the physics
    //    results of this frame.
    RunStarts();
    ForEachRunning(LoopHook::Update, "Update", [](Component& c) { c.Update(); });

    // 5. Tweens and timed calls, after Update so that what Update started moves this frame.
    for (size_t i = 0; i < subsystems_.size(); ++i) {
        subsystems_[i]->FrameStep(t.deltaTime, static_cast<float>(realDeltaSeconds));
    }

    // 6. LateUpdate: followers (cameras, labels) see where everything ended up; then the
    //    subsystems' late step (trails lay their points where their objects are now).
    ForEachRunning(LoopHook::LateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->LateStep();

    // 7. Deferred destruction, so nothing above saw an object vanish mid-frame.
    FlushDestruction();

    // 8. Render (the player only).
    if (render_) render_();
}

// ---------------------------------------------------------------- Time

float Time::deltaTime() {
    const TimeState& t = World::Current()->time();
    // Inside a physics step this gives the fixed step, so code shared by Update and FixedUpdate
    // can use one call. Like the other functions here, it needs a current world.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current()->time().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return World::Current()->time().smoothDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::Current()->time().fixedDeltaTime;
}
float Time::timeScale() {
    return World::Current()->time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negated so that NaN is refused too. A scale of 0 is allowed and pauses the game: game time
    // and physics steps stop while the unscaled clocks go on.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Error("time scale {} refused: it must be a finite number of 0 or more", scale);
        return;
    }
    World::Current()->time().timeScale = scale;
}
double Time::time() {
    return World::Current()->time().time;
}
double Time::unscaledTime() {
    return World::Current()->time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return World::Current()->time().realtimeSinceStartup;
}
int64_t Time::frameCount() {
    return World::Current()->time().frameCount;
}
int Time::targetFrameRate() {
    return World::Current()->time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    World::Current()->time().targetFrameRate = fps;
}

}  // namespace Kestrune::Engine
