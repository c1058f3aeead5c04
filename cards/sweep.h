// The back-and-forth slide across the track shared by moving gates and saws.
#pragma once

#include "engine/transform.h"

namespace Kestrune {

// Moves `t` along world x by `step` towards -x while `isLeft`, else towards +x, and turns once the
// object is past `edge` on that side (so it overshoots an end by at most one step).
inline void SweepAcross(Engine::Transform& t, float step, float edge, bool& isLeft) {
    if (isLeft) {
        t.Translate({-step, 0, 0}, Engine::Space::World);
        if (t.position().x < -edge) isLeft = false;
    } else {
        t.Translate({step, 0, 0}, Engine::Space::World);
        if (t.position().x > edge) isLeft = true;
    }
}

}  // namespace Kestrune
