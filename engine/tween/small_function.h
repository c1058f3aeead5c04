// SmallFunction<R(Args...)>: a move-only callable that keeps small callables (lambdas with a few
// captures) inside itself instead of on the heap, so pooled tween records can be started and
// finished without allocating. A callable larger than the buffer, or one that may throw when
// moved, still works: it goes to the heap (and then allocates).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Kestrune::Engine {

template <class Signature, size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    static constexpr size_t kCapacity = Capacity;  // bytes kept inline, default 48

    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        Emplace<D>(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    R operator()(Args... args) const { return ops_->invoke(Target(), std::forward<Args>(args)...); }

    void Reset() {
        if (ops_ != nullptr) {
            ops_->destroy(Target());
            ops_ = nullptr;
        }
    }

    // Whether a callable of type F would be kept inline (no heap allocation).
    template <class F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);  // move-constructs into `to` and destroys `from`
        void (*destroy)(void*);
        bool inlined;
    };

    template <class F>
    void Emplace(auto&& f) {
        if constexpr (FitsInline<F>()) {
            ::new (static_cast<void*>(buffer_)) F(std::forward<decltype(f)>(f));
            static constexpr Ops ops{
                [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
                [](void* from, void* to) {
                    ::new (to) F(std::move(*static_cast<F*>(from)));
                    static_cast<F*>(from)->~F();
                },
                [](void* p) { static_cast<F*>(p)->~F(); },
                true,
            };
            ops_ = &ops;
        } else {
            heap_ = new F(std::forward<decltype(f)>(f));
            static constexpr Ops ops{
                [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
                nullptr,
                [](void* p) { delete static_cast<F*>(p); },
                false,
            };
            ops_ = &ops;
        }
    }

    void* Target() const {
        return ops_ != nullptr && ops_->inlined ? const_cast<void*>(static_cast<const void*>(buffer_))
                                                : heap_;
    }

    void MoveFrom(SmallFunction& other) noexcept {
        if (other.ops_ == nullptr) return;
        if (other.ops_->inlined) {
            other.ops_->move(other.buffer_, buffer_);
        } else {
            heap_ = other.heap_;
            other.heap_ = nullptr;
        }
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    const Ops* ops_ = nullptr;
    union {
        alignas(std::max_align_t) unsigned char buffer_[Capacity];
        void* heap_;
    };
};

}  // namespace Kestrune::Engine
