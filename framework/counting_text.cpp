// Counting numbers: an out-quad ease from the shown value to the target, in real time (a count
// over a paused game still lands).
#include "framework/counting_text.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/text.h"

namespace Kestrune {

// Animates a number towards a target and writes it, grouped by commas, to the object's Text.
// CountTo records the start and target, Update moves shown_ between them each frame, and Show
// writes the result. The count is over when shown_ equals target_, which is also what makes Update
// return early.
std::string CountingText::Format(int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 12345, at i = 2 three
        // remain, giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

void CountingText::CountTo(int64_t target) {
    // A count interrupted midway goes on from the number on screen, without a jump.
    from_ = shown_;
    target_ = target;
    elapsed_ = 0.0f;
    // Landing at once also keeps Update from dividing by a zero duration.
    if (duration <= 0.0f) shown_ = target_;
    Show();
}

void CountingText::Set(int64_t value) {
    from_ = shown_ = target_ = value;
    Show();
}

void CountingText::Start() {
    Show();
}

void CountingText::Update() {
    if (shown_ == target_) return;
    elapsed_ += Engine::Time::unscaledDeltaTime();
    const float u = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);  // out-quad
    // From 100 to 200 at half the duration, eased is 0.75 and 175 is shown. The end assigns
    // target_ itself, so rounding cannot miss it.
    shown_ = u >= 1.0f
                 ? target_
                 : from_ + static_cast<int64_t>(std::llround(static_cast<double>(target_ - from_) * eased));
    Show();
}

void CountingText::Show() {
    if (auto* text = gameObject().GetComponent<Engine::Text>()) text->SetText(prefix + Format(shown_));
}

}  // namespace Kestrune
