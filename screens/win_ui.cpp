// The win screen's behaviour. The layout is in result_layout.cpp.
#include "screens/win_ui.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "battle/gameplay.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/utility.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "framework/simple_tween.h"
#include "model/data_config.h"
#include "monetisation/ads.h"
#include "screens/home_ui.h"
#include "screens/ref_controls.h"
#include "screens/result_coins.h"
#include "screens/screen_parts.h"

namespace Kestrune {

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

constexpr float kArrowReach = 200.0f;  // canvas units either side of the bar's middle
// Half the way in half the time: 200 units in 0.7 seconds, then 400 per 1.4, so the arrow keeps
// one speed.
constexpr float kArrowFirst = 0.7f;    // seconds to the left end
constexpr float kArrowSweep = 1.4f;    // seconds per sweep after that
constexpr int kChestKeys = 3;          // keys that open the chest
constexpr float kChestDelay = 2.0f;    // seconds of real time before the chest panel
constexpr float kFillSeconds = 0.5f;   // the character picture's fill

// Rows of the new-character table after the one-level rows of levels 2 to 20: first level, step.
struct Row {
    int first;
    int index;
};
constexpr Row kRows[] = {{21, 19}, {23, 20}, {25, 21}, {27, 22}, {29, 23}, {31, 24}, {33, 25},
                         {35, 26}, {37, 27}, {40, 28}, {43, 29}, {47, 30}, {51, 31}, {56, 32},
                         {61, 33}, {67, 34}, {72, 35}, {78, 36}, {87, 37}, {97, 38}, {125, 39}};

}  // namespace

// Finds which character a level works towards and how far along it is. Levels 2 to 20 take one
// level each, with index 0 to 18; the table carries on from 19. Level 41 falls in the row {40,
// 28}, and the next row starts at 43, so the result is index 28, step 2 of 3.
NewCharStep NewCharStepFor(int level) {
    if (level <= 1 || level > WinUI::kLastCharacterLevel) return {};
    if (level <= 20) return {level - 2, 1, 1};
    for (size_t i = 0; i < std::size(kRows); ++i) {
        // A row ends where the next one begins. The last has no successor and runs through
        // kLastCharacterLevel.
        const int next = i + 1 < std::size(kRows) ? kRows[i + 1].first : WinUI::kLastCharacterLevel + 1;
        if (level < next) return {kRows[i].index, level - kRows[i].first + 1, next - kRows[i].first};
    }
    return {};
}

// Distance from the middle decides, so both sides pay alike. A value exactly on an edge belongs to
// the outer zone: 60 gives 2 and 150 gives 1. The drawn zones in result_layout.cpp use the same
// edges, doubled.
int MultiplierAt(float arrowX) {
    const float x = std::abs(arrowX);
    if (x < 60.0f) return 3;
    if (x < 150.0f) return 2;
    return 1;
}

int LevelBonus(int level) {
    // Level 1 gives 0, level 2 gives 200 and level 10 gives 1800. The product is taken in 64 bits
    // so that a high level cannot overflow an int.
    return SaturatedSum(0, int64_t{200} * level - 200);
}

void WinUI::Start() {
    Engine::Ref<WinUI> self = this;
    // Wires a button to a method through a reference to this screen, so a click after the screen
    // is gone does nothing. A layout without the button is passed over.
    auto bind = [self](Engine::Button* button, void (WinUI::*action)()) {
        if (button == nullptr) return;
        button->onClick.AddListener([self, action] {
            if (WinUI* win = self.Get()) (win->*action)();
        });
    };
    bind(btnNoThanks.Get(), &WinUI::Close);
    bind(btnWatchAd.Get(), &WinUI::WatchAd);
    bind(btnContinue.Get(), &WinUI::CloseNewCharPanel);
    // A config that was set beforehand is kept; the installed one is only the fallback.
    if (dataConfigSo == nullptr) dataConfigSo = DataConfigHolder::Installed();
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();

    // 1. The arrow: to the left end, then back and forth for ever.
    if (Engine::GameObject* arrow = arrowXMoney.Get()) {
        // Linear easing makes the time spent in a zone match its width: of each 200 units on one
        // side, 60 pay three times, 90 twice and 50 once.
        tweener = tweens.MoveAxis(arrow->transform(), 0, -kArrowReach, kArrowFirst, /*local=*/true)
                      .SetEase(Engine::Ease::Linear)
                      .OnComplete([self, arrow] {
                          WinUI* win = self.Get();
                          if (win == nullptr) return;
                          win->tweener1 = win->gameObject()
                                              .world()
                                              .Get<Engine::TweenService>()
                                              .MoveAxis(arrow->transform(), 0, kArrowReach, kArrowSweep, true)
                                              .SetEase(Engine::Ease::Linear)
                                              .SetLoops(-1, Engine::LoopType::Yoyo);
                      });
    }
    // 2. The level's keys.
    const PlayerController* runner = PlayerController::Instance();
    // Has to come before ShowKeys and the chest test, which both read the profile's total: one key
    // kept from before and two from this level make three.
    Profile::AddCountKeyCollected(runner ? runner->countKeyCollectOnPlay : 0);
    ShowKeys(/*punch=*/true);
    // 3. Three keys: the chest, once the keys have been seen.
    if (Profile::CountKeyCollected() >= kChestKeys) {
        // Locked so that the player cannot leave or start a video before the chest appears;
        // ShowWinPanel unlocks them on the way back.
        SetResultControls(false);
        tweens
            .DelayedCall(
                kChestDelay,
                [self] {
                    if (WinUI* win = self.Get()) {
                        Show(win->panelOpenChest, true);
                        Show(win->panelWin, false);
                    }
                },
                /*realTime=*/true)
            .SetTarget(*this);
    }
    // 4 .. 7.
    if (Engine::Button* watch = btnWatchAd.Get()) SimpleTween::HeartBeat(watch->transform(), 1.1f, 0.5f);
    const Gameplay* gameplay = Gameplay::Instance();
    SetText(txtMoneyCollect, Utility::Convert(gameplay ? gameplay->CoinsEarned : 0));
    // Worked out here and kept in fields for ShowNewCharPanel, which runs after the player has
    // left the win panel.
    const NewCharStep step = NewCharStepFor(Profile::Level());
    index = step.index;
    lvProgress = step.lvProgress;
    max = step.max;
}

void WinUI::Update() {
    // After a paid video the earned coins have been reset, so recomputing would replace the amount
    // the player chose.
    if (adsCliked) return;
    const Engine::GameObject* arrow = arrowXMoney.Get();
    // Read from the arrow in each frame, so WatchAd only has to stop the arrow to fix the factor.
    // A layout without an arrow counts as x 0 and gets 3.
    multiply = MultiplierAt(arrow ? arrow->transform().localPosition().x : 0.0f);
    const Gameplay* gameplay = Gameplay::Instance();
    // Widened to double before multiplying, so a large amount cannot overflow an int. 1200 coins
    // with the arrow at -100 show as 2400.
    SetText(txtMoneyAds,
            Utility::Convert(static_cast<double>(gameplay ? gameplay->CoinsEarned : 0) * multiply));
}

// Shows the profile's key count on the slots: with two keys, slots 0 and 1 are filled and slot 2
// is not. `punch` adds the bounce for the first showing; the return from the chest goes without
// it.
void WinUI::ShowKeys(bool punch) {
    const int keys = Profile::CountKeyCollected();
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    for (size_t i = 0; i < listKey.size(); ++i) {
        Engine::GameObject* icon = listKey[i].Get();
        if (icon == nullptr || icon->childCount() == 0) continue;
        Engine::GameObject* filled = icon->child(0);
        const bool shown = static_cast<int>(i) < keys;
        filled->SetActive(shown);
        if (!shown || !punch) continue;
        Engine::Transform& t = filled->transform();
        tweens.PunchScale(t, glm::vec3(1.2f), 1.3f, 10, 1.0f).OnComplete([&t] {
            t.SetLocalScale(glm::vec3(1.0f));
        });
    }
    // The count is capped for display, so four keys still read 3/3.
    SetText(txtKeys, fmt::format("{}/{}", std::min(keys, kChestKeys), kChestKeys));
}

void WinUI::SetResultControls(bool interactable) {
    for (Engine::Button* button : {btnWatchAd.Get(), btnNoThanks.Get()}) {
        if (button == nullptr) continue;
        button->interactable = interactable;
        button->ApplyState();
    }
}

void WinUI::WatchAd() {
    // The multiplier the player pressed for is the one paid: the arrow stops where it stands.
    tweener.Kill();
    // Either handle may be the running one: tweener during the first move to the left, tweener1
    // during the endless sweep.
    tweener1.Kill();
    Engine::Ref<WinUI> self = this;
    Ads::ShowRewardedVideo("WinBonusGems", [self](RewardedVideoState state) {
        WinUI* win = self.Get();
        // The answer arrives later, when the screen may be gone or already closed by "No thanks".
        // Without the closed_ test the level's coins would be paid twice.
        if (state != RewardedVideoState::Watched || win == nullptr || win->closed_) return;
        if (Gameplay* gameplay = Gameplay::Instance()) {
            // The factor applies to the earned coins only, and losses come off once: 100 earned,
            // 20 lost and a factor of 3 pay 280.
            Profile::AddCoinAmount(int64_t{win->multiply} * gameplay->CoinsEarned - gameplay->CoinsLost);
            // Cleared before Close, which pays whatever the counters hold: after a video that is
            // the level bonus alone.
            gameplay->CoinsEarned = 0;
            gameplay->CoinsLost = 0;
        }
        win->adsCliked = true;
        win->Close();
    });
}

void WinUI::PayLevelCoins(bool withEffect) {
    ResultCoins::Pay(withEffect);
}

void WinUI::Close() {
    if (closed_) return;
    // Set before anything is paid, so a second click or a late video answer finds the screen
    // closed.
    closed_ = true;
    SetResultControls(false);
    // Past the last character there is no picture to fill: the bonus joins the earned coins,
    // everything is paid and the next level loads at once. The bonus must be added before the
    // payment, which resets the counter.
    if (Profile::Level() > kLastCharacterLevel) {
        levelBonus = LevelBonus(Profile::Level());
        if (Gameplay* gameplay = Gameplay::Instance())
            gameplay->CoinsEarned = SaturatedSum(gameplay->CoinsEarned, levelBonus);
        PayLevelCoins(/*withEffect=*/true);
        LoadNextLevel();
        return;
    }
    Show(panelWin, false);
    ShowNewCharPanel();
}

void WinUI::ShowNewCharPanel() {
    Show(panelNewCard, true);
    // The fill runs from the share before this level to the share after it. Step 2 of 3 goes from
    // 0.33 to 0.67, and a one-level character from 0 to 1. A max of 0 gives 0 instead of a
    // division by zero.
    const float progress = max > 0 ? static_cast<float>(lvProgress) / static_cast<float>(max) : 0.0f;
    const float before = max > 0 ? static_cast<float>(lvProgress - 1) / static_cast<float>(max) : 0.0f;
    const DataConfig* config = dataConfigSo ? &dataConfigSo->DataConfig : nullptr;
    // Guards the card list against an index outside it; both pictures then get an empty sprite.
    const bool known = config != nullptr && index >= 0 && index < static_cast<int>(config->listCard.size());
    const Engine::Sprite picture =
        known ? ScreenParts::AvatarSprite(config->listCard[static_cast<size_t>(index)].avatar)
              : Engine::Sprite{};
    if (Engine::UiImage* locked = lockedChar.Get()) locked->sprite = picture;
    if (Engine::UiImage* image = processUnlockChar.Get()) {
        image->sprite = picture;
        image->fillAmount = before;
        gameObject().world().Get<Engine::TweenService>().To(
            *image, [](Engine::UiImage& i) { return i.fillAmount; },
            [](Engine::UiImage& i, float f) { i.SetFillAmount(f); }, progress, kFillSeconds);
    }
    // Shows the final share at once, while the picture is still filling: 2 of 3 reads 67%.
    SetText(percentNewChar, fmt::format("{}%", std::lround(progress * 100.0f)));
    levelBonus = LevelBonus(Profile::Level());
    SetText(txtBonus, fmt::format("+{}", Utility::Convert(levelBonus)));
    if (Gameplay* gameplay = Gameplay::Instance())
        gameplay->CoinsEarned = SaturatedSum(gameplay->CoinsEarned, levelBonus);
    // Paid as the panel opens, so Continue only has to leave.
    PayLevelCoins(/*withEffect=*/true);
}

void WinUI::CloseNewCharPanel() {
    if (Engine::Button* button = btnContinue.Get()) button->interactable = false;
    LoadNextLevel();
}

void WinUI::LoadNextLevel() {
    // Shared with CloseWinUI: whichever runs first does the leaving, and the other returns here.
    if (leaving_) return;
    leaving_ = true;
    // The arrow's sweep loops without end, so the tweens are stopped before the scenes holding
    // their targets close.
    gameObject().world().Get<Engine::TweenService>().KillAll();
    SceneManager::CloseScene(SceneID::WinUI);
    SceneManager::CloseScene(SceneID::HomeUI);
    SceneManager::CloseScene(SceneID::GlobalUI);
    SceneManager::ReloadScene(SceneID::Gameplay);
}

void WinUI::ShowWinPanel() {
    Show(panelWin, true);
    Show(panelOpenChest, false);
    // Reads the key count afresh, since it may have changed while the chest panel was up.
    ShowKeys(/*punch=*/false);
    // Once the result has been closed the buttons stay locked, even on a return from the chest.
    if (!closed_) SetResultControls(true);
}

void WinUI::CloseWinUI() {
    if (leaving_) return;
    leaving_ = true;
    // Comes after the leaving_ test, so repeated calls raise the level once, and before the reload
    // that starts the gameplay scene again.
    Profile::AddLevel(1);
    gameObject().world().Get<Engine::TweenService>().KillAll();
    SceneManager::CloseScene(SceneID::WinUI);
    SceneManager::ReloadScene(SceneID::Gameplay);
}

}  // namespace Kestrune
