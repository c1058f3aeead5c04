// What must hold of a running game after every frame, whatever the player does: checked with
// KESTRUNE_ASSERT in Debug and sanitizer builds (the soak, scripts/soak.sh, runs the bot under
// them), a no-op in Release. Balances and keys never below 0, the level 1 or more, each side's
// list in GameController holding only live units of that side, each once, no component of a
// destroyed object running (World::CheckDestroyedStopped) and no tween on a destroyed target
// (TweenService::CheckTargetsAlive).
#pragma once

namespace Kestrune::Engine {
class World;
}

namespace Kestrune::Player {

void CheckFrameInvariants(const Engine::World& world);

}  // namespace Kestrune::Player
