// The win screen: pays out the level's coins, offers to multiply them with a rewarded video (the
// multiplier is where a sweeping arrow stands: x3 in the middle, x2 either side, x1 at the ends),
// adds the level's keys and hands over to the chest at three keys, then shows the progress
// towards the next character with the level bonus and starts the next level. When it opens the
// profile's level is already the next level's number.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/tween/tween_service.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class Button;
class Text;
class UiImage;
class World;
}  // namespace Engine

struct DataConfigSO;

// The object name of every result screen's button that goes on (the win screen's "No thanks",
// its character panel's and chest panel's continue, the lose screen's "Try again"): one is
// pressable at a time, so tests and the bot press it by this name.
inline constexpr const char* kResultButtonName = "ContinueButton";
inline constexpr const char* kWatchAdButtonName = "WatchAd";

// A step of the new-character table for the next level's number: the step (an index into the
// tuning record's listCard), the levels done within it and the levels it has. All 0 at level 1 or
// below and above 146, where no progress is shown.
struct NewCharStep {
    int index = 0;
    int lvProgress = 0;
    int max = 0;
    bool operator==(const NewCharStep&) const = default;
};
NewCharStep NewCharStepFor(int level);

// The coin multiplier at the arrow's local x: 3 below 60 either side of the middle, 2 below 150,
// else 1.
int MultiplierAt(float arrowX);

// The level bonus for reaching `level` (the number of the next level): 200 coins times the number
// of the level just won.
int LevelBonus(int level);

class WinUI : public Scene {
public:
    static constexpr int kLastCharacterLevel = 146;

    Engine::Ref<Engine::GameObject> panelWin, panelNewCard, panelOpenChest;
    Engine::Ref<Engine::Button> btnWatchAd, btnNoThanks;
    Engine::Ref<Engine::Text> txtMoneyAds, txtMoneyCollect;
    Engine::Ref<Engine::GameObject> arrowXMoney;
    Engine::Ref<Engine::UiImage> processUnlockChar;
    Engine::Ref<Engine::Text> percentNewChar;
    const DataConfigSO* dataConfigSo = nullptr;  // default: the installed tuning record
    int index = 0, lvProgress = 0, max = 0;
    std::vector<Engine::Ref<Engine::GameObject>> listKey;  // child 0 of each: the filled mark
    int multiply = 1;
    bool adsCliked = false;  // the video was watched: the multiplier stays
    Engine::Tween tweener, tweener1;

    // Parts of the layout the rules leave to the screen.
    Engine::Ref<Engine::Button> btnContinue;  // the character panel's
    Engine::Ref<Engine::Text> txtKeys;        // "2/3"
    Engine::Ref<Engine::Text> txtBonus;       // "+400"
    Engine::Ref<Engine::UiImage> lockedChar;  // the next character's picture behind the fill
    int levelBonus = 0;                       // coins of the level bonus, once paid

    // "No thanks", and after a watched video: above the last character's level the bonus and the
    // next level at once, otherwise the character panel.
    void Close();
    // The multiplier video (btnWatchAd's action).
    void WatchAd();
    // The progress panel; pays the level bonus and the level's coins into the balance.
    void ShowNewCharPanel();
    // The progress panel's continue: the next level.
    void CloseNewCharPanel();
    // Back from the chest: the main panel with the keys left, its controls pressable again.
    void ShowWinPanel();
    // One level more, then the next level (no behaviour of the game uses it).
    void CloseWinUI();

    void Start() override;
    void Update() override;

private:
    void ShowKeys(bool punch);
    void SetResultControls(bool interactable);
    void PayLevelCoins(bool withEffect);
    void LoadNextLevel();
    bool closed_ = false;   // Close has run: a second press pays nothing
    bool leaving_ = false;  // the next level is on its way
};

// Builds the win screen's canvas in the scene being loaded.
void BuildWinUI(Engine::World& world);

}  // namespace Kestrune
