// Input state for one frame. The player (or a test) feeds events as they happen; the frame loop
// takes a snapshot at the start of each frame, so every component sees the same state all frame.
// Positions are screen pixels, origin bottom-left, y up.
#pragma once

#include <glm/glm.hpp>

#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/safe_area.h"

namespace Kestrune::Engine {

enum class Key : uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Plus,
    Minus,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

// One fed event as the snapshot applies it: what a replay records and plays back.
struct InputEvent {
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Back, Touch };
    Kind kind = Kind::PointerMove;
    Key key = Key::Unknown;                // KeyDown, KeyUp
    TouchPhase phase = TouchPhase::Began;  // Touch
    int finger = 0;                        // Touch
    glm::vec2 position{0.0f};              // pointer and touch events
    bool operator==(const InputEvent&) const = default;
};

class Input {
public:
    // --- feeding (between frames) ---
    void FeedPointerDown(glm::vec2 position);
    void FeedPointerMove(glm::vec2 position);
    void FeedPointerUp(glm::vec2 position);
    void FeedKeyDown(Key key);
    void FeedKeyUp(Key key);
    // The device's back action (Escape on the desktop).
    void FeedBack();
    void FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position);

    // Called by the frame loop: applies the fed events in order.
    void Snapshot();

    // --- reading (during a frame) ---
    bool pointerDown() const { return pointerDown_; }  // went down this frame
    bool pointerUp() const { return pointerUp_; }      // went up this frame
    bool pointerHeld() const { return pointerHeld_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool keyDown(Key key) const { return keysDown_[Index(key)]; }  // went down this frame
    bool keyUp(Key key) const { return keysUp_[Index(key)]; }
    bool keyHeld(Key key) const { return keysHeld_[Index(key)]; }
    bool backPressed() const { return backPressed_; }

    // Whether the pointer is over an interface element, answered by the UI toolkit.
    bool IsPointerOverUi() const { return overUi_ ? overUi_(pointerPosition_) : false; }
    void SetPointerOverUiQuery(std::function<bool(glm::vec2)> query) { overUi_ = std::move(query); }

    // Releases everything held (on focus loss, so nothing stays pressed while away).
    void ReleaseAll();

    // The part of the screen the game owns (RenderRegistry::SetSafeArea keeps it). A press or a
    // touch that begins outside it belongs to the platform view there (the banner ad): it, its
    // moves and its release are dropped before they are applied or recorded, so nothing of the
    // game sees them. A press that begins inside keeps its moves and release wherever they go.
    void SetSafeArea(SafeArea area) { safeArea_ = area; }
    const SafeArea& safeArea() const { return safeArea_; }

    // --- recording and replaying (below the game: every frame's events as the snapshot applies them) ---
    // Called by each Snapshot with the events it applies, in order (an empty list on a quiet frame).
    void SetRecorder(std::function<void(const std::vector<InputEvent>&)> recorder) {
        recorder_ = std::move(recorder);
    }
    // While set, each Snapshot applies the events it returns instead of the fed ones (which are
    // dropped: the window's and the bot's input do not reach a replayed run). Empty: back to live input.
    void SetScript(std::function<std::vector<InputEvent>()> script) { script_ = std::move(script); }

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void Apply(const InputEvent& e);
    void DropCoveredPresses(std::vector<InputEvent>& events);

    using EventKind = InputEvent::Kind;
    using Event = InputEvent;
    std::vector<Event> pending_;
    std::function<void(const std::vector<InputEvent>&)> recorder_;
    std::function<std::vector<InputEvent>()> script_;

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false, backPressed_ = false;
    glm::vec2 pointerPosition_{0.0f};
    std::bitset<kKeys> keysDown_, keysUp_, keysHeld_;
    std::vector<Touch> touches_;
    std::function<bool(glm::vec2)> overUi_;
    SafeArea safeArea_;
    bool coveredPress_ = false;        // the pointer went down outside the safe area and is still down
    std::vector<int> coveredFingers_;  // touches that began outside it and have not ended
};

}  // namespace Kestrune::Engine
