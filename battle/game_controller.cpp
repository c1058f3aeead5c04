/*
 * Drives one battle frame by frame: Update reads the developer keys, then lets currentState choose
 * between moving the runner and testing for the end. The two unit lists, filled and emptied by the
 * units themselves, decide the result. A win sets off a chain of timed calls that raises the level
 * and then opens the win screen. Whatever reloads the scene stops all timed calls first, so
 * nothing pending reaches into the next level.
 */
#include "battle/game_controller.h"

#include "battle/camera_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/player_controller.h"
#include "engine/input.h"
#include "engine/render/particle_burst.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "framework/sound_manager.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::Key;

void GameController::Awake() {
    instance_ = this;
}

void GameController::OnDestroy() {
    // A newer controller may have registered in Awake before this one is destroyed; the test keeps
    // its pointer from being wiped.
    if (instance_ == this) instance_ = nullptr;
}

void GameController::ChangeState(GameState state) {
    // CheckEnd, ChangeToCombat and the C key write currentState directly, so they skip both this
    // test and the entry step.
    if (state == currentState) return;
    currentState = state;
    if (state == GameState::Running) EnterRunning();
}

void GameController::EnterRunning() {
    Gameplay::HudHideSideButtons();
    PlayerController* runner = PlayerController::Instance();
    // Without a runner the phase is already Running, but the chosen cards have not been taken from
    // the profile.
    if (runner == nullptr) return;
    // A copy: dealing may not change the profile's list, but nothing here should depend on that.
    const std::vector<SelectedCardInfo> chosen = Profile::TakeListSelectedCard();
    for (const SelectedCardInfo& card : chosen)
        runner->GetSelectedCardStart(card.cardType);
}

void GameController::Update() {
    DeveloperKeys();
    switch (currentState) {
        case GameState::Running:
            if (PlayerController* runner = PlayerController::Instance()) runner->Movement();
            break;
        case GameState::Strategy:
        case GameState::Combat:
            CheckEnd();
            break;
        default:
            break;
    }
}

// Units must be in the lists before Strategy or Combat begins, since an empty listPlayer loses on
// the first check. With 3 players and 0 enemies the second test wins; with 0 and 0 it fails on
// listPlayer, so only the loss runs.
void GameController::CheckEnd() {
    if (listPlayer.empty()) {
        currentState = GameState::End;
        if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Lose();
        SceneManager::OpenScene(SceneID::LoseUI);
        SoundManager::PlaySfx("lose");
    }
    if (listEnemy.empty() && !listPlayer.empty()) {
        if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Win();
        if (currentState != GameState::End) currentState = GameState::End;
        StartWinSequence();
    }
}

void GameController::StartWinSequence() {
    SoundManager::PlaySfx("castle");
    if (Level* level = Level::Instance()) {
        if (Engine::GameObject* door = level->doorCastle.Get()) door->SetActive(false);
        level->FlyingBoss();
        if (Engine::ParticleBurst* burst = level->explosion.Get()) burst->Play();
        // Both children are needed for the swap from standing to fallen; a castle with fewer stays
        // as it is.
        if (Engine::GameObject* castle = level->castleSelected.Get(); castle && castle->childCount() >= 2) {
            castle->child(0)->SetActive(false);
            castle->child(1)->SetActive(true);
        }
    }
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    // The two calls are nested so that the second wait begins once the level is raised. A Reset in
    // the first second therefore leaves the level number unchanged; one in the second keeps the
    // raised number but drops the win screen and the mission count.
    tweens
        .DelayedCall(1.0f,
                     [&tweens] {
                         Profile::AddLevel(1);
                         tweens.DelayedCall(
                             1.0f,
                             [] {
                                 SoundManager::PlaySfx("win");
                                 SceneManager::OpenScene(SceneID::WinUI);
                                 if (PlayerController* runner = PlayerController::Instance()) {
                                     runner->timeWin += 1;
                                     runner->CalculateDailyMission();
                                 }
                             },
                             /*realTime=*/true);
                     })
        .SetTarget(*this);
}

void GameController::Reset() {
    // This must come before the reload, or a pending win sequence could open the win screen over
    // the fresh level.
    gameObject().world().Get<Engine::TweenService>().KillAll();
    SceneManager::ReloadScene(SceneID::Gameplay);
}

void GameController::ReloadLevel() {
    gameObject().world().Get<Engine::TweenService>().KillAll();
    SceneManager::CloseScene(SceneID::WinUI);
    // Gameplay::Start opens HomeUI and GlobalUI again once the scene has reloaded, so the present
    // ones are closed here.
    SceneManager::CloseScene(SceneID::HomeUI);
    SceneManager::CloseScene(SceneID::GlobalUI);
    SceneManager::ReloadScene(SceneID::Gameplay);
}

void GameController::DeveloperKeys() {
    const Engine::Input& input = gameObject().world().input();
    if (input.keyDown(Key::C)) {
        // A fight started before the runner reached the end would happen off screen: the camera
        // turns to the battlefield as it does at the end of the track.
        const bool onTrack = currentState == GameState::Wait || currentState == GameState::Running;
        // onTrack is read before this write; afterwards its test could no longer be true.
        currentState = GameState::Combat;
        CameraController* camera = CameraController::Instance();
        Level* level = Level::Instance();
        if (onTrack && camera != nullptr && level != nullptr && level->endObj)
            camera->TurnCameratoStragetyStage(level->endObj->transform().position());
    }
    if (input.keyDown(Key::B)) {
        // The new number is stored before the reload, so the scene starts with it.
        Profile::AddLevel(-1);
        ReloadLevel();
    }
    if (input.keyDown(Key::N)) {
        Profile::AddLevel(1);
        ReloadLevel();
    }
    if (input.keyDown(Key::R)) ReloadLevel();
    if (input.keyDown(Key::M)) {
        Profile::AddCoinAmount(40000);
        // False lets the HUD show its effect, where Gameplay::Start passes true to suppress it.
        Gameplay::HudUpdateMoney(false);
        Profile::AddGemAmount(150000);
        Gameplay::HudUpdateGem(false);
    }
    if (input.keyDown(Key::G)) Platform::Log::Error("coins: {}", Profile::CoinAmount());
}

}  // namespace Kestrune
