// TweenDemo: a sample scene that shows the tween presets of SimpleTween: three objects that
// wobble (Idle), bob (UpDown 0.3 over 0.5 s) and pulse (HeartBeat 1.2 over 0.5 s) on their own,
// and four buttons that pop a fourth object in and out (0.4 s), slow the game to 0.3 for two real
// seconds, and shake the camera. It is not part of the game's screens.
//
// RegisterTweenDemoScene(world) registers its builder as the engine scene kSceneName; open it with
// world.scenes().LoadAdditive(TweenDemo::kSceneName).
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/world.h"

namespace Kestrune {

class TweenDemo final : public Engine::Component {
public:
    static constexpr std::string_view kSceneName = "TweenDemo";
    static constexpr float kPopSeconds = 0.4f;
    static constexpr float kSlomoScale = 0.3f;    // game time per real time while slowed
    static constexpr float kSlomoSeconds = 2.0f;  // real seconds

    Engine::Ref<Engine::GameObject> idleObject;
    Engine::Ref<Engine::GameObject> upDownObject;
    Engine::Ref<Engine::GameObject> heartBeatObject;
    Engine::Ref<Engine::GameObject> popObject;
    Engine::Ref<Engine::Camera> shakeCamera;
    Engine::Ref<Engine::Button> popInButton;
    Engine::Ref<Engine::Button> popOutButton;
    Engine::Ref<Engine::Button> slomoButton;
    Engine::Ref<Engine::Button> shakeButton;

    // Starts the three endless looks and wires the four buttons (a missing reference is skipped).
    void Start() override;

    void PopIn();
    void PopOut();
    void Slomo();
    void Shake();
};

void RegisterTweenDemoScene(Engine::World& world);

}  // namespace Kestrune
