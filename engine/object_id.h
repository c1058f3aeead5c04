// Validated object ids: an index into the world's object table plus a generation, so an id of a
// destroyed object never resolves to the object that later takes its slot.
#pragma once

#include <cstdint>
#include <functional>

namespace Kestrune::Engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
    uint64_t Packed() const { return (static_cast<uint64_t>(generation) << 32) | index; }
};

class GameObject;
class Component;

// Resolve an id through the current world's object table (null when destroyed or no world).
GameObject* ResolveObject(ObjectId id);
// The component in `slot` of the object `id`, or null.
Component* ResolveComponent(ObjectId id, uint32_t slot);

// While an Instantiate copies components, references into the copied tree are translated.
// Returns the id unchanged when no copy is in progress or the id is outside the copied tree.
ObjectId TranslateForClone(ObjectId id);
bool CloneInProgress();

}  // namespace Kestrune::Engine

template <>
struct std::hash<Kestrune::Engine::ObjectId> {
    size_t operator()(const Kestrune::Engine::ObjectId& id) const noexcept {
        return std::hash<uint64_t>{}(id.Packed());
    }
};
