// PanelOpenBox: the chest of the win screen, shown when a won level leaves the player with three
// keys or more. Nine closed boxes (BoxKey) and three keys; each key opens one box. The best reward
// (shown at the top) lies in the box opened when the closed boxes come down to the lucky number,
// 1 or 2: the eighth or the seventh box. When the keys run out with boxes left, three more keys
// are offered for a rewarded video, and a second later the player may decline; once every box is
// open, Continue. Both go back to the win panel.
//
// Keys: the panel's first three keys are the player's own and come off the profile's count as
// they are spent; the three of a video were never on the profile and are spent from the panel
// alone, so the count never goes below 0 and keys beyond three stay for the next win.
#pragma once

#include <vector>

#include "cards/box_key.h"
#include "engine/ref.h"
#include "engine/tween/tween_service.h"

namespace Kestrune {

namespace Engine {
class Button;
class GameObject;
class Text;
class UiBuilder;
}  // namespace Engine

class WinUI;
struct DataConfigSO;

// Object names of the chest's controls (tests and the bot press them by name); the continue is
// kResultButtonName, as on the win screen's other panels.
inline constexpr const char* kChestMoreKeysButtonName = "ChestMoreKeys";
inline constexpr const char* kChestDeclineButtonName = "ChestNoThanks";
// Box i is named kChestBoxName + i ("Box0" .. "Box8").
inline constexpr const char* kChestBoxName = "Box";

class PanelOpenBox : public BoxKeyPanel {
public:
    static constexpr int kBoxes = 9;
    static constexpr int kKeys = 3;               // keys of the panel, and of a video
    static constexpr float kDeclineDelay = 1.0f;  // seconds of real time before the decline shows

    Engine::Ref<WinUI> winUI;
    Engine::Ref<Engine::GameObject> boxPref;  // an inactive box, copied nine times
    std::vector<Engine::Ref<BoxKey>> listBoxKey;
    Engine::Ref<Engine::GameObject> content;               // the boxes' grid
    std::vector<Engine::Ref<Engine::GameObject>> listKey;  // child 0 of each: the filled mark
    int keyCount = 0;
    Engine::Ref<Engine::GameObject> getMore, notks, goNext;
    Engine::Ref<Engine::UiImage> imgBestReward;
    int indexReward = 0;
    const DataConfigSO* dataConfig = nullptr;  // default: the installed tuning record

    // Parts of the layout the rules leave to the panel.
    Engine::Ref<Engine::Text> txtKeys;        // "2 keys left"
    Engine::Ref<Engine::Text> txtBestReward;  // the best reward's name under its picture
    float boxSpacing = 290.0f;                // canvas units between the grid's box centres

    bool CanOpenChest() const override;
    void OpenChestEffect() override;
    bool SpentHeldKey() const override { return spentHeldKey_; }
    Engine::Sprite RewardPicture(int index) const override;

    // The three-more-keys offer's action: a rewarded video ("Add3Key"); watched, three keys more.
    void Add3Key();
    // The decline and the continue: back to the win panel.
    void Notks();
    void Next();

    // Keys the panel still holds that are the player's own (the rest came from videos).
    int heldKeys() const { return heldKeys_; }

    void Start() override;

private:
    void ShowKeys();
    int heldKeys_ = 0;
    bool spentHeldKey_ = false;
    Engine::Tween declineCall_;  // the decline's 1 s wait
};

// Builds the chest panel (hidden) into the win screen's canvas; win.panelOpenChest is its object.
void BuildChestPanel(Engine::UiBuilder& ui, WinUI& win);

}  // namespace Kestrune
