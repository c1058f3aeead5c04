// Level: the root of one loaded level. It holds the level's authored pieces that the battle flow
// uses: the sky choice, the castle kind, the castle and king in use, the end marker, the castle
// door and the win explosion. One per gameplay scene, reachable as Level::Instance().
#pragma once

#include <glm/glm.hpp>

#include "battle/level_data.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class ParticleBurst;
}  // namespace Engine

class SaveBossData;
struct SkyMaterial;

// The ground's colour under a sky: under a dark sky it takes the sky's hue at its own lightness
// (a bright green field under a night sky glares, and a darker one would swallow the units), under
// a bright sky it stays as authored.
glm::vec4 GroundUnderSky(const glm::vec4& ground, const SkyMaterial& sky);
// A night sky (a dark zenith): the dark HUD plates would sink into it.
bool NightSky(const SkyMaterial& sky);
// Whether the loaded level's sky is a night sky (false with no level or no tuning record).
bool LevelUnderNightSky();

class Level : public Engine::Component {
public:
    static constexpr bool kDisallowMultiple = true;
    static Level* Instance() { return instance_; }

    SkyBox skyBox = SkyBox::Cloud;
    CastleKind castle = CastleKind::YellowCastle;
    Engine::Ref<Engine::GameObject> modelKing;       // the king in use
    Engine::Ref<Engine::GameObject> castleSelected;  // first child standing, second child fallen
    Engine::Ref<Engine::GameObject> endObj;          // marker at the end of the track
    Engine::Ref<Engine::GameObject> doorCastle;      // hidden when the level is won
    Engine::Ref<Engine::ParticleBurst> explosion;    // played when the level is won
    Engine::Ref<SaveBossData> saveBossData;          // the placed units

    // Sets the sky (and tints the child "Ground" to it, see GroundUnderSky), places the recorded units (squad
    // bases with the record's bases, side and pose), and shows the castle and king of the level's castle
    // kind. False, with an error line, for an authoring error (no tuning record, no CastleManager, a castle
    // kind beyond its lists).
    bool Init();

    // The king's defeat: "Dead" on the animator below it, one jump of height 6.8 over 1 s to
    // (x, 0, z - 10) in local space, then the sound "dead".
    void FlyingBoss();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Level* instance_ = nullptr;
};

}  // namespace Kestrune
