// DailyReward: one cell of the seven-day calendar of the HUD's daily panel (day 1 first). What a
// cell pays is fixed by its day (days 1 and 4 coins, 3 and 6 gems, 2, 5 and 7 a card); its
// amount, card and picture are content (content/daily_rewards.json, read by LoadDailyRewardCells,
// which refuses a cell whose typeReward disagrees with its day).
#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/tween/tween_service.h"
#include "framework/scene_base.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class Text;
class UiImage;
}  // namespace Engine

class GlobalUI;

// One cell as authored.
struct DailyRewardCell {
    int typeReward = 0;  // DailyReward::TypeReward
    float amountIncome = 0.0f;
    CardType cardRewardType = CardType::PlusN;
    std::string picture;  // an icon name (Coin, Gem, Chest ...) shown on coin and gem days
};

struct DailyRewardCells {
    std::vector<DailyRewardCell> cells;  // seven, day 1 first, when errors is empty
    std::vector<std::string> errors;     // one line each: file, place, what was expected
};

// Reads the seven cells from JSON text; `file` names the source in the errors.
DailyRewardCells ParseDailyRewardCells(const std::string& file, const std::string& text);
// The cells of the content folder (TextResources), else of the build's content folder.
DailyRewardCells LoadDailyRewardCells();

class DailyReward : public Engine::Component {
public:
    enum class TypeReward : int32_t { Money = 0, Gem = 1, Card = 2 };

    int id = 0;  // 0..6: day 1..7
    TypeReward typeReward = TypeReward::Money;
    Engine::Ref<Engine::Text> txtMoney, txtGem, txtDay;
    float amountIncome = 0.0f;
    CardType cardRewardType = CardType::PlusN;
    Engine::Ref<Engine::GameObject> imgCollected, imgBorder;
    Engine::Ref<Engine::GameObject> imgRewardCard, imgRewardMoney, imgRewardGem;
    Engine::Ref<Engine::UiImage> imgRewardCardPicture;  // on imgRewardCard: the card's face

    // The day pays a card (days 2, 5 and 7).
    static bool IsCardDay(int id) { return id == 1 || id == 4 || id == 6; }
    // The type of reward a day pays, which its authored typeReward must equal.
    static TypeReward DayReward(int id);

    // Claims the cell, paying its reward multiBonus times.
    void OnClickDailyReward(int multiBonus = 1);
    // Pays the cell's reward once: coins, gems or the card unlocked at its level.
    void RewardCheck();
    // Marks this cell as tomorrow's: its border shows, the claim is off, the countdown shows.
    void NextDayReward();

    // Refreshes the cell each time the daily panel is shown.
    void OnEnable() override;

private:
    Engine::Tween becomeCurrent_;
};

}  // namespace Kestrune
