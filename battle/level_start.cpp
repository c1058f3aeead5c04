/*
 * Takes a world from content on disk to a level ready to start: LoadGameContent reads the tuning
 * record, installs it globally and builds the templates, BuildLevelNumber turns a level number
 * into a built Level, and the callback registered by RegisterGameplayScene runs both under one
 * root object. LevelSession carries the record, the loaded flag and the outcome between them. It
 * must outlive the scene registration, because the callback keeps a reference to it.
 */
#include "battle/level_start.h"

#include "battle/bullet.h"
#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/level_builder.h"
#include "battle/level_data.h"
#include "battle/player_base.h"
#include "battle/ui_controller.h"
#include "battle/unit_templates.h"
#include "cards/magic_circle_builder.h"
#include "engine/world.h"
#include "framework/level_manager.h"
#include "framework/profile.h"
#include "framework/scene_base.h"
#include "platform/log.h"

namespace Kestrune {

LevelSession::~LevelSession() {
    if (installed_ && DataConfigHolder::Installed() == &config) DataConfigHolder::Install(previousConfig_);
}

bool LoadGameContent(Engine::World& world, const std::string& contentDir, LevelSession& session,
                     std::vector<std::string>& errors) {
    auto config = LoadDataConfig(contentDir, errors);
    if (!config) return false;
    session.config.DataConfig = std::move(*config);
    const DataConfigSO* previous = DataConfigHolder::Install(&session.config);
    // Only the first call keeps the predecessor. On a repeat, Install would normally hand back
    // this session's own record, and the destructor would then put a dying record back.
    if (!session.installed_) session.previousConfig_ = previous;
    session.installed_ = true;
    return LoadGameTemplates(world, contentDir, session.config.DataConfig, errors);
}

Level* BuildLevelNumber(Engine::World& world, const std::string& contentDir, int levelNumber,
                        LevelSession& session, std::vector<std::string>& errors, Engine::GameObject* parent) {
    try {
        session.levelName = LevelManager::LevelName(levelNumber);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return nullptr;
    }
    auto data = LoadLevel(contentDir, session.levelName, errors);
    if (!data) return nullptr;
    session.level = BuildLevel(world, *data, parent);
    return session.level;
}

void RegisterGameplayScene(Engine::World& world, const std::string& contentDir, LevelSession& session) {
    // contentDir is copied because the callback runs long after this function has returned; world
    // and session are held by reference.
    world.scenes().Register("Gameplay", [&world, contentDir, &session](Engine::Scene&) {
        Engine::GameObject* root = world.CreateObject("Gameplay");
        Gameplay* gameplay = root->AddComponent<Gameplay>();
        world.CreateObject("UiController", root)->AddComponent<UiController>();
        // Cleared before anything can fail, so the check at the end cannot mistake an earlier
        // scene's level for this one.
        session.level = nullptr;
        std::vector<std::string> errors;
        // A failed load leaves the flag false, so the next scene build tries again.
        if (!session.contentLoaded)
            session.contentLoaded = LoadGameContent(world, contentDir, session, errors);
        if (session.contentLoaded &&
            BuildLevelNumber(world, contentDir, Profile::Level(), session, errors, root)) {
            world.CreateObject("GameController", root)->AddComponent<GameController>();
            world.CreateObject("BulletPool", root)->AddComponent<BulletPool>();
            BuildMagicCircle(world, root);
            gameplay->level = session.level;
        }
        for (const std::string& e : errors)
            Platform::Log::Error("{}", e);
        if (session.level == nullptr) {
            Platform::Log::Error("the level cannot start (errors above)");
            if (errors.empty()) errors.push_back("the level cannot start");
        } else {
            errors.clear();  // warnings of a level that started are not a failure to start
        }
        session.startErrors = std::move(errors);
    });
}

}  // namespace Kestrune
