// Ref<T>: a reference to an object or a component that reads as null once its target is
// destroyed (never a dangling pointer). A component reference names its object's id and the
// component's slot on that object; copying a Ref while Instantiate copies a tree translates a
// reference into the copied tree to the matching place in the copy.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/object_id.h"

namespace Kestrune::Engine {

// Thrown when a null or destroyed Ref is dereferenced. The frame loop catches it around every
// component callback and logs it with the component's name, so a stale reference costs one error
// line, not the process.
class NullRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowNullRef(const std::type_info& type, ObjectId id);

template <class T>
class Ref {
public:
    static constexpr uint32_t kObjectSlot = 0xffffffffu;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(const Ref& other) : id_(TranslateForClone(other.id_)), slot_(other.slot_) {}
    Ref& operator=(const Ref& other) {
        id_ = TranslateForClone(other.id_);
        slot_ = other.slot_;
        return *this;
    }
    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        id_ = {};
        return *this;
    }

    // Upcast: Ref<Derived> converts to Ref<Base>.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return ResolveObject(id_);
        } else {
            return static_cast<T*>(ResolveComponent(id_, slot_));
        }
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }

    ObjectId objectId() const { return id_; }
    uint32_t slot() const { return slot_; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    void Assign(T* target);
    T* Checked() const {
        T* p = Get();
        if (p == nullptr) ThrowNullRef(typeid(T), id_);
        return p;
    }

    ObjectId id_{};
    uint32_t slot_ = kObjectSlot;
};

}  // namespace Kestrune::Engine
