// BoxKey: one of the nine boxes of the chest that a won level's keys open. A box holds 10, 20, 30
// or 40 gems, unless it is the box the chest's lucky number points at: that one holds the best
// reward instead, which is the Spider2099 card for a player who has won no best reward yet, the
// SpiderGwen card for the second, and 200 gems for every later one. Opening a box spends one of
// the chest's keys; the box then shows what it paid and stays open.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/ui_image.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class Button;
class Text;
}  // namespace Engine

// What a box asks of the chest that holds it (PanelOpenBox, in the screens over the game).
class BoxKeyPanel : public Engine::Component {
public:
    int countBox = 9;     // boxes still closed
    int luckyNumber = 1;  // the value of countBox, once lowered, at which a box holds the best reward

    // True when a key is left and a box is still closed.
    virtual bool CanOpenChest() const = 0;
    // Spends a key and counts a box as opened.
    virtual void OpenChestEffect() = 0;
    // Whether the key OpenChestEffect spent last was one the player held (the profile's), not
    // one a video gave: only those come off the profile's count.
    virtual bool SpentHeldKey() const = 0;
    // Picture `index` of the tuning record's best rewards (0, 1: the cards; 2: the gems).
    virtual Engine::Sprite RewardPicture(int index) const = 0;
};

class BoxKey : public Engine::Component {
public:
    static constexpr int kBestRewardGems = 200;
    // The cards of the first best rewards, in the order they are won.
    static constexpr CardType kRewardCards[] = {CardType::Spider2099, CardType::SpiderGwen};

    int id = 0;                                // place in the chest, 0 to 8
    int count = 0;                             // gems of an ordinary box
    Engine::Ref<Engine::GameObject> gift;      // an ordinary box opened: its gems
    Engine::Ref<Engine::GameObject> alphabet;  // the best reward's marker
    Engine::Ref<Engine::UiImage> imgBestReward;
    Engine::Ref<Engine::GameObject> chest;  // the closed box
    Engine::Ref<Engine::Text> countTxt;     // "20"
    Engine::Ref<Engine::Text> moreGemTxt;   // "200" when the best reward is gems
    Engine::Ref<BoxKeyPanel> panelOpenBox;

    // Parts of the layout the rules leave to the box.
    Engine::Ref<Engine::Button> button;       // the box itself; opening is its action
    Engine::Ref<Engine::Text> txtRewardName;  // a card reward's name ("Spider 2099")

    // Takes its place and panel and draws its gems.
    void Init(int _id, BoxKeyPanel* _panelOpenBox);
    // The box's button action: opens it when the chest allows.
    void OpenChest();
    // Pays best reward number `index` (0, 1: the cards; from 2 on: 200 gems).
    void ReceiveCard(int index);

    bool opened() const { return opened_; }
    bool bestReward() const { return best_; }

private:
    bool opened_ = false;
    bool best_ = false;
};

}  // namespace Kestrune
