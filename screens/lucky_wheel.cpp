/*
 * Runs a prize wheel from the draw to the prize panel. TurnWheel picks a weighted sector and
 * stores an end angle; Update eases the disc towards it and, on the last frame, reduces it to the
 * resting angle, from which GiveAwardByAngle finds the prize that Reward hands to the HUD. While
 * _isStarted is set, another TurnWheel does nothing. kSectorAngles, the cases of PrizeAt and the
 * sectors drawn by PaintPicture describe one layout and have to change together.
 */
#include "screens/lucky_wheel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/utility.h"
#include "engine/game_object.h"
#include "engine/render/painter.h"
#include "engine/render/render_assets.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "monetisation/analytics.h"
#include "platform/random.h"
#include "platform/services.h"
#include "screens/global_ui.h"
#include "screens/ref_controls.h"

namespace Kestrune {

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

constexpr float kSpinSeconds = 4.0f;    // game time
// Has to stay a multiple of 360: Update drops whole turns with fmod, and a remainder would move
// the resting angle off the cases of PrizeAt.
constexpr float kExtraTurns = 1800.0f;  // five full turns before the sector's own angle
constexpr float kPi = 3.14159265f;

}  // namespace

// The thresholds carry the odds: 13 to 19 is seven draws for sector 0, 7 to 12 six, 4 to 6 three,
// 2 and 3 two, and 1 alone gives sector 4. The result indexes kSectorAngles.
int LuckyWheel::SectorOf(int r) {
    if (r >= 13) return 0;
    if (r >= 7) return 1;
    if (r >= 4) return 2;
    if (r >= 2) return 3;
    return 4;
}

// Matches whole degrees exactly, and leaves prize as it was when it returns false.
bool LuckyWheel::PrizeAt(int restingAngle, WheelPrize& prize) {
    switch (restingAngle) {
        case -300:
            prize = {true, 500};
            return true;
        case -240:
            prize = {false, 50};
            return true;
        case -180:
            prize = {false, 200};
            return true;
        case -120:
            prize = {true, 20000};
            return true;
        case -60:
            prize = {true, 50000};
            return true;
        default:
            return false;
    }
}

void LuckyWheel::OnEnable() {
    if (!TurnButton) return;  // being built: its controls come after it
    CheckButtonFree();
}

void LuckyWheel::Start() {
    Engine::Ref<LuckyWheel> self(this);
    if (Engine::Button* ad = btnTurnAd.Get()) {
        ad->onClick.AddListener([self] {
            if (LuckyWheel* wheel = self.Get()) wheel->TurnWheelAd();
        });
    }
}

// Offers one button or the other: the free spin while the count is above 0, the video at 0 or
// below. The buttons are set before the HUD is looked up, so they are right without one too.
void LuckyWheel::CheckButtonFree() {
    const int spins = Profile::CheckTimeSpinWheel();
    Show(TurnButton, spins > 0);
    Show(btnTurnAd, spins <= 0);
    GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr) return;
    hud->CheckFreeSpin();
    if (spins <= 0) {
        if (Engine::Text* countdown = hud->txtCountdownTimeLucky.Get()) {
            if (Engine::GameObject* holder = countdown->gameObject().parent()) holder->SetActive(true);
        }
    }
}

void LuckyWheel::TurnWheelAd() {
    Engine::Ref<LuckyWheel> self(this);
    // The answer can come after the wheel is gone, so the callback tests a Ref. A video not
    // watched to the end leaves the wheel and the count alone.
    Ads::ShowRewardedVideo("btnSpinAd", [self](RewardedVideoState state) {
        LuckyWheel* wheel = self.Get();
        if (wheel == nullptr || state != RewardedVideoState::Watched) return;
        wheel->TurnWheel();
        Analytics::LogEvent(fmt::format("level_{}_click_button_spin_ad", Profile::Level()));
    });
}

void LuckyWheel::TurnWheel() {
    if (_isStarted) return;  // one spin at a time: its controls are off until it ends
    _currentLerpRotationTime = 0.0f;
    _sectorsAngles = kSectorAngles;
    const int r = Platform::Service<Platform::Random>::Get().Range(1, 19);
    // An absolute angle, not added to where the disc rests now: draw 13 gives sector 0 and -(300 +
    // 1800) = -2100, which is reduced to -300 when the spin ends.
    _finalAngle = -(_sectorsAngles[static_cast<size_t>(SectorOf(r))] + kExtraTurns);
    _isStarted = true;
    SetInteractable(TurnButton, false);
    SetInteractable(btnTurnAd, false);
    // Counted as the spin starts; the swap between the two buttons waits for CheckButtonFree at
    // its end.
    Profile::AddCheckTimeSpinWheel(-1);
}

void LuckyWheel::Update() {
    if (Profile::CheckTimeSpinWheel() <= 0) {
        if (GlobalUI* hud = GlobalUI::Instance(); hud && hud->txtCountdownTimeLucky) {
            const Platform::DateTime now = Platform::Service<Platform::Clock>::Get().Now();
            // Counts to one day after the stored login time: an hour after it, 86400 - 3600 =
            // 82800 seconds are left.
            const int64_t left = Profile::TakeTimeLoginToday().AddDays(1).seconds - now.seconds;
            hud->txtCountdownTimeLucky->SetText("Free spins in " + CountdownText(left));
        }
    }
    // Taken before the block below clears _isStarted, so the frame that ends the spin still turns
    // the disc to its final angle instead of leaving it a little short.
    const bool spinning = _isStarted;
    if (_isStarted) {
        _currentLerpRotationTime += Engine::Time::deltaTime();
        if (_currentLerpRotationTime > kSpinSeconds) {
            _currentLerpRotationTime = kSpinSeconds;
            _isStarted = false;
            SetInteractable(TurnButton, true);
            SetInteractable(btnTurnAd, true);
            CheckButtonFree();
            _startAngle = std::fmod(_finalAngle, 360.0f);  // keeps the sign: -300 ... -60
            // Reads _startAngle, so it has to follow the line above.
            GiveAwardByAngle();
        }
    }
    if (!spinning) return;
    const float u = _currentLerpRotationTime / kSpinSeconds;
    // Slow at both ends: u = 0.25 gives about 0.10 and u = 0.5 gives 0.5. At u = 1 it is exactly
    // 1, so the sum below is _finalAngle although _startAngle has just been replaced.
    const float e = std::clamp(u * u * u * (u * (6.0f * u - 15.0f) + 10.0f), 0.0f, 1.0f);
    if (Engine::GameObject* circle = Circle.Get()) {
        circle->transform().SetLocalEulerAngles({0.0f, 0.0f, _startAngle + (_finalAngle - _startAngle) * e});
    }
}

void LuckyWheel::GiveAwardByAngle() {
    WheelPrize prize;
    if (PrizeAt(static_cast<int>(_startAngle), prize)) Reward(prize.isMoney, prize.amount);
}

// Credits no balance here: it leaves the kind and the single, not tripled, amount on the HUD and
// opens the prize panel.
void LuckyWheel::Reward(bool isMoney, int amount) {
    GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr) return;
    if (Engine::GameObject* o = hud->imgMoneyLucky.Get()) o->SetActive(isMoney);
    if (Engine::GameObject* o = hud->imgGemLucky.Get()) o->SetActive(!isMoney);
    hud->isMoneySpinWheel = isMoney;
    hud->amountLuckey = amount;
    const std::string text = Utility::Convert(amount);
    if (Engine::Text* t = (isMoney ? hud->txtMoneyLucky : hud->txtGemLucky).Get()) t->SetText(text);
    if (Engine::Button* ad = hud->btnClaimBonusLuckyAd.Get()) {
        if (Engine::Text* caption = ad->gameObject().GetComponentInChildren<Engine::Text>(true))
            caption->SetText("Watch a video: x3");
    }
    GlobalUI::ShowPanel(hud->panelRewardLucky.Get());
}

void LuckyWheel::PaintPicture(Engine::RenderAssets& assets) {
    if (assets.atlas().Has(kPictureName)) return;
    constexpr int kSize = 560;
    assets.atlas().Add(kPictureName, kSize, kSize, [](Engine::Painter& p) {
        const float c = kSize * 0.5f, r = c - 12.0f;
        // Sector k spans these angles, degrees counter-clockwise from the top of the unturned
        // wheel; its prize sits at its resting angle (kSectorAngles), which lies inside.
        struct Span {
            float from, to;
            Engine::Colour colour;
        };
        // In the order of kSectorAngles. Turning the disc clockwise by 300 brings the point
        // painted at 300, in the first span, to the top.
        const Span spans[] = {{270, 360, Palette::kBlue},
                              {210, 270, Palette::kGreen},
                              {150, 210, Palette::kPurple},
                              {90, 150, {0.85f, 0.42f, 0.08f, 1}},
                              {0, 90, Palette::kRed}};
        // Image space is y down: the direction at angle a counter-clockwise from the top.
        const auto at = [c](float a, float radius) {
            // Angle 0 gives the top (c, c - radius), and 90 the left side (c - radius, c).
            const float rad = a * kPi / 180.0f;
            return glm::vec2(c - radius * std::sin(rad), c - radius * std::cos(rad));
        };
        p.FillCircle(c, c + 8, r + 8, {0, 0, 0, 0.3f});
        p.FillCircle(c, c, r + 6, Palette::kOutline);
        p.FillCircle(c, c, r - 2, Palette::kGold);
        for (const Span& s : spans) {
            std::vector<glm::vec2> wedge = {glm::vec2(c, c)};
            for (int k = 0; k <= 24; ++k)
                wedge.push_back(at(s.from + (s.to - s.from) * static_cast<float>(k) / 24.0f, r - 20));
            p.FillPolygon(wedge, s.colour);
            // One line a sector is enough: each span ends where another starts, with 360 meeting
            // 0.
            p.StrokeLine(glm::vec2(c, c), at(s.from, r - 20), 6, Palette::kOutline);
        }
        for (int i = 0; i < 20; ++i)
            p.FillCircle(at(static_cast<float>(i) * 18.0f, r - 9).x,
                         at(static_cast<float>(i) * 18.0f, r - 9).y, 5, Palette::kWhite);
        p.FillCircle(c, c, 52, Palette::kOutline);
        p.FillCircle(c, c, 45, Palette::kGold);
        p.FillCircle(c, c - 8, 24, {1.0f, 0.9f, 0.6f, 1});
    });
}

}  // namespace Kestrune
