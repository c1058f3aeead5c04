// The checks look things up without making them: a singleton asked for here would be created
// earlier than the game creates it, and the checked run would differ from the unchecked one.
#include "player/frame_invariants.h"

#include <set>
#include <vector>

#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "platform/assert.h"

namespace Kestrune::Player {

#if defined(KESTRUNE_ASSERTS)

namespace {

// Checks one side's list against the set of units the world holds. The lookup in live compares
// pointer values only and comes first, because the checks after it read the unit and must not
// touch one that is gone.
void CheckSide(const std::vector<PlayerBase*>& side, const std::set<const PlayerBase*>& live, bool bots) {
    std::set<const PlayerBase*> seen;
    for (const PlayerBase* unit : side) {
        KESTRUNE_ASSERT(live.count(unit) != 0,
                        "a side's unit list holds a unit that no longer exists: a unit destroyed without "
                        "leaving its list (leave it in OnDestroy or where it dies)");
        KESTRUNE_ASSERT(!unit->destroyed(), "a side's unit list holds a unit being destroyed");
        KESTRUNE_ASSERT(unit->isBot == bots,
                        "a unit is in the other side's list (check isBot where it joins)");
        // insert reports false in second when the pointer is already in the set, so the second
        // copy of a unit trips this check.
        KESTRUNE_ASSERT(seen.insert(unit).second, "a unit is twice in its side's list (it joined twice)");
    }
}

}  // namespace

void CheckFrameInvariants(const Engine::World& world) {
    world.CheckDestroyedStopped();
    if (const auto* tweens = world.TryGet<Engine::TweenService>()) tweens->CheckTargetsAlive();
    // Balances are read only when a Profile already exists in the world; before that there is
    // nothing to check and Data() is not called.
    if (world.FindObjectOfType<Profile>(true) != nullptr) {
        const UserData& d = *Profile::Data();
        KESTRUNE_ASSERT(d.nCoins >= 0, "the coin balance went below 0: a price taken without checking it");
        KESTRUNE_ASSERT(d.nGems >= 0, "the gem balance went below 0: a price taken without checking it");
        KESTRUNE_ASSERT(d.countKeyCollected >= 0, "the profile's key count went below 0");
        KESTRUNE_ASSERT(d.level >= 1, "the level number went below 1");
    }
    if (const PlayerController* runner = PlayerController::Instance())
        KESTRUNE_ASSERT(runner->countKeyCollectOnPlay >= 0, "the keys collected in this level went below 0");
    if (const GameController* game = GameController::Instance()) {
        std::set<const PlayerBase*> live;
        // The set comes from the world itself and not from the lists, otherwise a stale entry
        // would vouch for itself. One scan serves both sides.
        for (const PlayerBase* unit : world.FindObjectsOfType<PlayerBase>(true))
            live.insert(unit);
        CheckSide(game->listPlayer, live, false);
        CheckSide(game->listEnemy, live, true);
    }
}

#else

// The empty body lets callers run the check after each frame without testing the build type
// themselves.
void CheckFrameInvariants(const Engine::World&) {}

#endif

}  // namespace Kestrune::Player
