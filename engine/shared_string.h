// An immutable string held by one pointer and shared by its copies: a copy adds to a count instead
// of copying the text. For the texts that many objects hold the same of: every copy of a template
// has its template's name and tag, and a battle holds a hundred thousand objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Kestrune::Engine {

class SharedString {
public:
    SharedString() noexcept = default;  // the empty string
    explicit SharedString(std::string text)
        : node_(text.empty() ? nullptr : new Node{{1}, std::move(text)}) {}
    SharedString(const SharedString& other) noexcept : node_(other.node_) {
        if (node_ != nullptr) node_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedString(SharedString&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    SharedString& operator=(SharedString other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~SharedString() {
        if (node_ != nullptr && node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
    }

    const std::string& str() const noexcept { return node_ != nullptr ? node_->text : Empty(); }
    bool operator==(std::string_view text) const noexcept { return str() == text; }

private:
    struct Node {
        std::atomic<uint32_t> refs;
        std::string text;
    };
    // Never destroyed: objects may still be freed, and their names read, while statics are torn
    // down at exit.
    static const std::string& Empty() noexcept {
        static const std::string* empty = new std::string;
        return *empty;
    }
    Node* node_ = nullptr;
};

}  // namespace Kestrune::Engine
