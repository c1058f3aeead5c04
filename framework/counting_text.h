// CountingText: a balance or amount that counts up (or down) to its new value over a short time,
// as when a coin fly-in lands on it, shown with thousands separators on the Text of its object.
// The font draws digits at one width (tabular figures), so the number does not wobble as it counts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace Kestrune {

class CountingText : public Engine::Component {
public:
    float duration = 0.6f;  // seconds of real time per count, default 0.6
    std::string prefix;     // before the number ("+", "x"), default none

    // Counts from the value shown now to `target`.
    void CountTo(int64_t target);
    // Shows `value` at once (no count).
    void Set(int64_t value);
    int64_t shown() const { return shown_; }
    int64_t target() const { return target_; }
    bool counting() const { return shown_ != target_; }

    void Start() override;
    void Update() override;

    // "12,345": the number with a comma between each group of three digits.
    static std::string Format(int64_t value);

private:
    void Show();
    int64_t from_ = 0, shown_ = 0, target_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace Kestrune
