// LuckyWheel: the five-prize wheel of the HUD's wheel panel. A spin draws r from 1 to 19 (500
// coins 7 in 19, 50 gems 6 in 19, 200 gems 3 in 19, 20000 coins 2 in 19, 50000 coins 1 in 19),
// turns the wheel clockwise by five turns and more over 4 s of game time on a smootherstep curve
// and rests at minus the sector's angle (-300, -240, -180, -120 or -60 degrees), where its
// picture shows that prize under the pointer; the prize panel then offers it, or three times it
// for a video. Free spins are Profile::CheckTimeSpinWheel (2 each new day); a spin after a video
// also counts down, so the count goes below 0.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

namespace Engine {
class Button;
class GameObject;
class RenderAssets;
class Text;
}  // namespace Engine

struct WheelPrize {
    bool isMoney = true;
    int amount = 0;
};

class LuckyWheel : public Engine::Component {
public:
    // The sector of a draw r (1..19) and the prize of a resting angle (none for other angles).
    static int SectorOf(int r);
    static bool PrizeAt(int restingAngle, WheelPrize& prize);
    // Paints the wheel's disc (its five sectors, boundaries and rim) into the atlas once.
    static void PaintPicture(Engine::RenderAssets& assets);
    static constexpr const char* kPictureName = "Hud/LuckyWheel";
    static constexpr std::array<float, 5> kSectorAngles{300, 240, 180, 120, 60};  // degrees

    bool _isStarted = false;
    std::array<float, 5> _sectorsAngles{};
    float _finalAngle = 0.0f;               // degrees, negative: clockwise
    float _startAngle = 0.0f;               // degrees
    float _currentLerpRotationTime = 0.0f;  // seconds of game time, at most 4
    Engine::Ref<Engine::Button> TurnButton, btnTurnAd;
    Engine::Ref<Engine::GameObject> Circle;

    void TurnWheel();
    void TurnWheelAd();
    void CheckButtonFree();
    void GiveAwardByAngle();
    void Reward(bool isMoney, int amount);

    void OnEnable() override;  // the controls for the spins left
    void Start() override;
    void Update() override;
};

}  // namespace Kestrune
