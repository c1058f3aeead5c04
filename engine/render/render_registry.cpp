// Registry bookkeeping: swap-remove keeps each list dense, the moved component learns its new place.
#include "engine/render/render_registry.h"

#include <algorithm>
#include <type_traits>

#include "engine/render/crowd_lod.h"
#include "engine/render/render_components.h"
#include "engine/time.h"
#include "engine/world.h"

namespace Kestrune::Engine {

// The area is taken by value so that the corrected copy, not the caller's, goes both to safeArea_
// and to the input. Drawing and press filtering therefore work from the same inset.
void RenderRegistry::SetSafeArea(SafeArea area) {
    // A negative inset becomes 0. With 0.0f as the first argument a NaN also gives 0, since
    // std::max returns its first argument when the comparison is false.
    area.bottom = std::max(0.0f, area.bottom);
    safeArea_ = area;
    world_.input().SetSafeArea(area);
}

// These specialisations map a component type to its vector, which lets Add and Remove be written
// once. They must stand above those templates' instantiations, and a type without one has no list
// to link against.
template <>
std::vector<Camera*>& RenderRegistry::List<Camera>() {
    return cameras_;
}
template <>
std::vector<DirectionalLight*>& RenderRegistry::List<DirectionalLight>() {
    return lights_;
}
template <>
std::vector<MeshRenderer*>& RenderRegistry::List<MeshRenderer>() {
    return meshes_;
}
template <>
std::vector<SpriteRenderer*>& RenderRegistry::List<SpriteRenderer>() {
    return sprites_;
}
template <>
std::vector<WorldText*>& RenderRegistry::List<WorldText>() {
    return texts_;
}
template <>
std::vector<ParticleBurst*>& RenderRegistry::List<ParticleBurst>() {
    return particles_;
}
template <>
std::vector<Trail*>& RenderRegistry::List<Trail>() {
    return trails_;
}

template <>
std::vector<CrowdLod*>& RenderRegistry::List<CrowdLod>() {
    return crowds_;
}

void RenderRegistry::LateStep() {
    Trail::SampleAll(trails_, Time::time());
}

template <class T>
void RenderRegistry::Add(T* c, RegistrySlot& slot) {
    std::vector<T*>& list = List<T>();
    // An index of 0 or more means already listed, so a second Add leaves the list without a
    // duplicate.
    if (slot.index >= 0) return;
    // The size before the push is the position the component is about to take: with 3 entries it
    // gets index 3.
    slot.index = static_cast<int32_t>(list.size());
    list.push_back(c);
    // meshEntries_ must grow and shrink in step with meshes_, because readers use one index for
    // both. The entry holds a plain pointer to the material, so Refresh has to run when the
    // renderer's material changes.
    if constexpr (std::is_same_v<T, MeshRenderer>) meshEntries_.push_back({c->crowd(), c->material().get()});
}

void RenderRegistry::Refresh(const MeshRenderer* renderer, const RegistrySlot& slot) {
    if (slot.index < 0 || slot.world == nullptr) return;
    RenderRegistry* registry = slot.world->TryGet<RenderRegistry>();
    if (registry == nullptr) return;
    const auto i = static_cast<size_t>(slot.index);
    // The slot's index is trusted only if that place really holds this renderer; otherwise another
    // renderer's entry would be overwritten.
    if (i < registry->meshes_.size() && registry->meshes_[i] == renderer)
        registry->meshEntries_[i] = {renderer->crowd(), renderer->material().get()};
}

template <class T>
void RenderRegistry::Remove(T* c, RegistrySlot& slot) {
    std::vector<T*>& list = List<T>();
    const int32_t i = slot.index;
    // A slot that does not point at this component is only reset, and the list stays untouched.
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)] != c) {
        slot.index = -1;
        return;
    }
    // Removing A from [A, B, C] puts C in place 0, sets C's index to 0 and pops the end, leaving
    // [C, B]. This takes constant time but does not keep the list's order.
    T* last = list.back();
    list[static_cast<size_t>(i)] = last;
    last->registrySlot().index = i;
    list.pop_back();
    if constexpr (std::is_same_v<T, MeshRenderer>) {
        meshEntries_[static_cast<size_t>(i)] = meshEntries_.back();
        meshEntries_.pop_back();
    }
    // This has to come last: when c is itself the last element, the step above has just written i
    // back into its own slot.
    slot.index = -1;
}

template <class T>
void RenderRegistry::Enable(T* c, RegistrySlot& slot) {
    World* world = World::Current();
    if (world == nullptr) return;
    // Remembered so that Disable and Refresh reach this same world later, whichever one is current
    // by then.
    slot.world = world;
    world->Get<RenderRegistry>().Add(c, slot);
}

template <class T>
void RenderRegistry::Disable(T* c, RegistrySlot& slot) {
    // The world it registered with, even if another world is current now.
    World* world = slot.world != nullptr ? slot.world : World::Current();
    if (world == nullptr) return;
    if (RenderRegistry* registry = world->TryGet<RenderRegistry>()) registry->Remove(c, slot);
    // Also covers a world whose registry is gone: the slot must still read as unregistered, or a
    // later Add would return early.
    slot.index = -1;
}

// The template bodies live in this .cpp, so each component type needs its instantiations here. A
// new type needs a line below as well as a List specialisation.
#define KESTRUNE_REGISTRY_TYPE(T)                                \
    template void RenderRegistry::Enable<T>(T*, RegistrySlot&);  \
    template void RenderRegistry::Disable<T>(T*, RegistrySlot&); \
    template void RenderRegistry::Add<T>(T*, RegistrySlot&);     \
    template void RenderRegistry::Remove<T>(T*, RegistrySlot&);
KESTRUNE_REGISTRY_TYPE(Camera)
KESTRUNE_REGISTRY_TYPE(DirectionalLight)
KESTRUNE_REGISTRY_TYPE(MeshRenderer)
KESTRUNE_REGISTRY_TYPE(SpriteRenderer)
KESTRUNE_REGISTRY_TYPE(WorldText)
KESTRUNE_REGISTRY_TYPE(ParticleBurst)
KESTRUNE_REGISTRY_TYPE(Trail)
KESTRUNE_REGISTRY_TYPE(CrowdLod)
#undef KESTRUNE_REGISTRY_TYPE

Camera* RenderRegistry::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        // The strict comparison keeps the camera nearer the front of the list when depths are
        // equal. With no cameras the result stays null.
        if (best == nullptr || c->depth > best->depth) best = c;
    }
    return best;
}

}  // namespace Kestrune::Engine
