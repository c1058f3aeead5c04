/*
 * Turns fed events into the input state that is read during a frame. The Feed calls only append to
 * one queue, and nothing readable changes until Snapshot runs. Snapshot clears the one-frame
 * flags, ages the touches, takes either the script's events or the queue without its covered
 * presses, hands that list to the recorder and applies it in order. The recorder therefore sees
 * the same events that change the state.
 */
#include "engine/input.h"

#include <algorithm>

namespace Kestrune::Engine {

void Input::FeedPointerDown(glm::vec2 p) {
    pending_.push_back({EventKind::PointerDown, Key::Unknown, {}, 0, p});
}
void Input::FeedPointerMove(glm::vec2 p) {
    pending_.push_back({EventKind::PointerMove, Key::Unknown, {}, 0, p});
}
void Input::FeedPointerUp(glm::vec2 p) {
    pending_.push_back({EventKind::PointerUp, Key::Unknown, {}, 0, p});
}
void Input::FeedKeyDown(Key key) {
    pending_.push_back({EventKind::KeyDown, key, {}, 0, {}});
}
void Input::FeedKeyUp(Key key) {
    pending_.push_back({EventKind::KeyUp, key, {}, 0, {}});
}
void Input::FeedBack() {
    pending_.push_back({EventKind::Back, Key::Unknown, {}, 0, {}});
}
void Input::FeedTouch(int fingerId, TouchPhase phase, glm::vec2 p) {
    pending_.push_back({EventKind::Touch, Key::Unknown, phase, fingerId, p});
}

// Queues releases instead of clearing the state, so the next Snapshot records them and readers
// still see the key-up and pointer-up flags. Held state stays set until then.
void Input::ReleaseAll() {
    if (pointerHeld_) FeedPointerUp(pointerPosition_);
    for (size_t i = 0; i < kKeys; ++i) {
        if (keysHeld_[i]) FeedKeyUp(static_cast<Key>(i));
    }
    for (const Touch& t : touches_) {
        // Finished touches stay listed for a frame, but the next Snapshot erases them before
        // applying events. A cancel queued for one would find no entry, and Apply would add it as
        // a new touch.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            FeedTouch(t.fingerId, TouchPhase::Canceled, t.position);
        }
    }
}

void Input::Snapshot() {
    // Only the one-frame flags are reset; pointerHeld_ and keysHeld_ carry over until a release
    // event arrives.
    pointerDown_ = pointerUp_ = backPressed_ = false;
    keysDown_.reset();
    keysUp_.reset();
    // Touches that ended last frame are gone; the others are stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }

    // A replay's events were recorded after this filter, so they are applied as they come.
    if (script_) {
        // Replaces the whole queue, so events fed since the last frame are lost here.
        pending_ = script_();
    } else {
        DropCoveredPresses(pending_);
    }
    if (recorder_) recorder_(pending_);
    for (const Event& e : pending_)
        Apply(e);
    pending_.clear();
}

// A press is judged once, where it begins. The verdict is kept in members because its moves and
// release may arrive several frames later.
void Input::DropCoveredPresses(std::vector<InputEvent>& events) {
    std::erase_if(events, [this](const InputEvent& e) {
        switch (e.kind) {
            case EventKind::PointerDown:
                coveredPress_ = !safeArea_.Contains(e.position);
                return coveredPress_;
            case EventKind::PointerMove:
                return coveredPress_;
            case EventKind::PointerUp: {
                // Read before the reset, so the release is dropped with its press while later
                // moves without a press pass again.
                const bool covered = coveredPress_;
                coveredPress_ = false;
                return covered;
            }
            case EventKind::Touch: {
                const auto it = std::find(coveredFingers_.begin(), coveredFingers_.end(), e.finger);
                // A new touch is judged afresh even if its finger id is still listed: a listed
                // finger 3 that begins inside the area is taken off the list and kept.
                if (e.phase == TouchPhase::Began) {
                    const bool covered = !safeArea_.Contains(e.position);
                    if (covered && it == coveredFingers_.end()) coveredFingers_.push_back(e.finger);
                    if (!covered && it != coveredFingers_.end()) coveredFingers_.erase(it);
                    return covered;
                }
                if (it == coveredFingers_.end()) return false;
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                    coveredFingers_.erase(it);
                return true;
            }
            default:
                return false;
        }
    });
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case EventKind::PointerDown:
            pointerDown_ = true;
            pointerHeld_ = true;
            pointerPosition_ = e.position;
            break;
        case EventKind::PointerMove:
            pointerPosition_ = e.position;
            break;
        case EventKind::PointerUp:
            // A press and release between two frames shows as both "went down" and "went up".
            pointerUp_ = true;
            pointerHeld_ = false;
            pointerPosition_ = e.position;
            break;
        case EventKind::KeyDown:
            // Only the change from up to down counts, so a repeated key-down while the key is held
            // does not set the flag again.
            if (!keysHeld_[Index(e.key)]) keysDown_[Index(e.key)] = true;
            keysHeld_[Index(e.key)] = true;
            if (e.key == Key::Escape) backPressed_ = true;
            break;
        case EventKind::KeyUp:
            if (keysHeld_[Index(e.key)]) keysUp_[Index(e.key)] = true;
            keysHeld_[Index(e.key)] = false;
            break;
        case EventKind::Back:
            backPressed_ = true;
            break;
        case EventKind::Touch: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.finger; });
            // An unknown finger starts as Began whatever phase its event has, which also keeps the
            // code below from using an end iterator.
            if (e.phase == TouchPhase::Began || it == touches_.end()) {
                if (it == touches_.end()) {
                    touches_.push_back({e.finger, TouchPhase::Began, e.position, {0.0f, 0.0f}});
                } else {
                    *it = {e.finger, TouchPhase::Began, e.position, {0.0f, 0.0f}};
                }
                break;
            }
            // Adds up all moves of a frame, and must run before the position is overwritten: x
            // going 10, 14, 19 gives 4 + 5 = 9.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A touch that began this frame stays "Began" through its moves.
            if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended ||
                e.phase == TouchPhase::Canceled) {
                it->phase = e.phase;
            }
            break;
        }
    }
}

}  // namespace Kestrune::Engine
