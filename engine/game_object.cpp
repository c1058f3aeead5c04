/*
 * Keeps the object tree consistent: who owns whom, which objects count as active, and which
 * components hear about it. An object is owned by its parent's child list or, for a root, by its
 * scene's root list, and SetParent and SetSiblingIndex move that ownership between or within
 * lists. Switching, reparenting and attaching all test the cached activeInHierarchy_ flag, which
 * RefreshActive recomputes from the top down. The world runs the resulting component callbacks,
 * and since these may change the tree again, state is stored before they run and read again
 * afterwards.
 */
#include "engine/game_object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using Platform::Log;

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw != nullptr) ? raw : info.name();
    // __cxa_demangle returns a malloc'ed buffer, so it is released with free once its text is
    // copied into name; free accepts the null of a failed call.
    std::free(raw);
    // "Kestrune::Engine::Collider" reads better as "Collider" in one-line messages.
    if (auto pos = name.rfind("::"); pos != std::string::npos && name.find('<') == std::string::npos) {
        // Names with template arguments are left whole, because the last "::" may lie inside the
        // brackets: "A::Pool<B::Shot>" would be cut to "Shot>".
        name = name.substr(pos + 2);
    }
    return name;
}

std::string_view Component::TypeName() const {
    // type_ is set by AttachComponent, so a component asked from its own constructor answers
    // "Component".
    return type_ ? std::string_view(type_->name) : "Component";
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag is stored even when the object is inactive; only the call to the world is skipped
    // then.
    enabled_ = enabled;
    if (owner_ == nullptr || !owner_->activeInHierarchy() || destroyPending_) return;
    if (enabled) {
        owner_->world_->EnableComponent(*this);
    } else {
        owner_->world_->DisableComponent(*this);
    }
}

namespace {
// Never destroyed, like the objects' names (see SharedString::Empty).
const SharedString& Untagged() {
    static const SharedString* untagged = new SharedString(std::string("Untagged"));
    return *untagged;
}
}  // namespace

GameObject::GameObject(World& world, SharedString name)
    : transform_(*this), world_(&world), name_(std::move(name)), tag_(Untagged()) {}

GameObject::~GameObject() {
    // Children first, then components: each leaves the world's lists and the object table.
    children_.clear();
    // The world is told of each component while it still exists; clear() then frees them.
    for (auto& c : components_) {
        if (c) world_->ForgetComponent(*c);
    }
    components_.clear();
    world_->NoteComponents(*this);
    world_->Unregister(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} of '{}' is out of range: layers are 0 to 31", layer, name());
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->live_);
    // A child that is switched on under an inactive parent stays inactive, and a root follows its
    // scene's live_ flag.
    const bool now = activeSelf_ && parentActive && !freeing_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) {
            world_->ActivateComponents(*this);
        } else {
            world_->DeactivateComponents(*this);
        }
    }
    // Index loop: a callback above may add or remove children.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActive();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

size_t GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const size_t from = siblingIndex();
    // The index is the final place, counted after removal: in A B C D, moving A to 2 gives B C A
    // D. Larger values mean the last place.
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    auto moved = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    // The walk starts at the parent, so an object is not its own descendant; SetParent tests that
    // case separately.
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    return root->scene_;
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
        Log::Error("cannot make '{}' a child of '{}': it is that object itself or inside its own subtree",
                   name(), parent->name());
        return false;
    }
    // The world pose must be read before LinkParent changes the parent it is derived from.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves to self before the erase, which would otherwise destroy this object.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    // scene() climbs the parent links, so it has to run while the old one is in place; below a
    // root, scene_ is null.
    Scene* oldScene = scene();
    LinkParent(parent);
    if (parent != nullptr) {
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        scene_ = oldScene;
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        // World scale 6 under a parent scale of 2 becomes local 3; a parent axis of 0 gives 0
        // instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        transform_.SetLocalScale(local);
    } else {
        transform_.MarkDirty();
    }
    RefreshActive();
    return true;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    c->owner_ = this;
    c->type_ = &type;
    if (type.triggerHooks != 0) triggerHearersAttached_.fetch_add(1, std::memory_order_relaxed);
    // The slot is the list size before the push, so a third component gets slot 2.
    c->slot_ = static_cast<uint32_t>(components_.size());
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->NoteComponents(*this);
    if (activeInHierarchy_) {
        world_->Call(*raw, "Awake", [&] {
            raw->awoken_ = true;
            raw->Awake();
        });
        // Awake may have disabled or destroyed the component or switched the object off, so all
        // three are checked again.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyPending_) world_->EnableComponent(*raw);
    }
    return raw;
}

uint8_t GameObject::TriggerHooks() const {
    uint8_t hooks = 0;
    for (const auto& c : components_) {
        if (c) hooks = static_cast<uint8_t>(hooks | c->triggerHooks());
    }
    return hooks;
}

void GameObject::RefuseDuplicate(const ComponentType& type) const {
    Log::Error("'{}' already has a {} and only one is allowed per object: use GetComponent to reach it",
               name(), type.name);
}

}  // namespace Kestrune::Engine
