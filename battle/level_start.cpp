#include "battle/level_start.h"

#include "battle/level.h"
#include "battle/level_builder.h"
#include "battle/level_data.h"
#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/world.h"
#include "framework/level_manager.h"

namespace Kestrune {

bool LoadGameContent(Engine::World& world, const std::string& contentDir, LevelSession& session,
                     std::vector<std::string>& errors) {
    auto config = LoadDataConfig(contentDir, errors);
    if (!config) return false;
    session.config.DataConfig = std::move(*config);
    DataConfigHolder::Install(&session.config);
    return LoadGameTemplates(world, contentDir, session.config.DataConfig, errors);
}

Level* BuildLevelNumber(Engine::World& world, const std::string& contentDir, int levelNumber,
                        LevelSession& session, std::vector<std::string>& errors) {
    try {
        session.levelName = LevelManager::LevelName(levelNumber);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return nullptr;
    }
    auto data = LoadLevel(contentDir, session.levelName, errors);
    if (!data) return nullptr;
    session.level = BuildLevel(world, *data);
    return session.level;
}

}  // namespace Kestrune
