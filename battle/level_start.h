// Starting a level outside the full start-up: reads the tuning record, builds every template,
// picks the level the level table names for a level number, builds it and places its units.
// The gameplay scene does the same once the framework has started; the player's --scene level
// and the tools use it directly.
#pragma once

#include <string>
#include <vector>

#include "model/data_config.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class Level;

struct LevelSession {
    DataConfigSO config;  // installed as the game's tuning record while the session lives
    bool contentLoaded = false;
    Level* level = nullptr;
    std::string levelName;
    // The errors of the last gameplay scene build, one line each; empty when its level started.
    std::vector<std::string> startErrors;

    LevelSession() = default;
    // The installed record is this session's own: a copy would install or free it twice.
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;
    // Puts back the record installed before LoadGameContent installed this one (if this one still
    // is), so no one reads the record of a session that has ended.
    ~LevelSession();

private:
    friend bool LoadGameContent(Engine::World&, const std::string&, LevelSession&, std::vector<std::string>&);
    const DataConfigSO* previousConfig_ = nullptr;
    bool installed_ = false;
};

// Loads the content once (tuning record and templates) into `session`; false with error lines.
bool LoadGameContent(Engine::World& world, const std::string& contentDir, LevelSession& session,
                     std::vector<std::string>& errors);
// Builds the level for `levelNumber` (1 = the first line of the level table, cycling) under the
// target scene and returns its Level, not yet initialised; null with error lines.
Level* BuildLevelNumber(Engine::World& world, const std::string& contentDir, int levelNumber,
                        LevelSession& session, std::vector<std::string>& errors,
                        Engine::GameObject* parent = nullptr);

// Registers the engine scene "Gameplay": a screen the scene manager holds (so reloads and the
// developer keys work) with the level of Profile.Level and its GameController under it; the
// content is read on the first build only, and the level initialises when the framework has
// started (Gameplay::Start asks GameManager::Init to run Gameplay::Init).
// Open it with SceneManager::OpenScene(SceneID::Gameplay).
void RegisterGameplayScene(Engine::World& world, const std::string& contentDir, LevelSession& session);

}  // namespace Kestrune
