/*
 * Loads the seven-day reward calendar from JSON and runs the cell of a single day. Each entry is
 * checked against the fixed schedule in DayReward, and any error empties the whole calendar. When
 * shown, a cell compares its zero-based id with the profile's reward index to mark itself
 * collected or current, and the current one registers with the HUD half a second later. A claim
 * advances that index, pays by id and, while days remain, locks the claim button and shows the
 * countdown.
 */
#include "screens/daily_reward.h"

#include <fmt/format.h>

#include <array>

#include "battle/utility.h"
#include "engine/content/content_reader.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/skin.h"
#include "framework/text_resources.h"
#include "screens/global_ui.h"

namespace Kestrune {

namespace {

// Indexed by the numeric value of DailyReward::TypeReward, so the order has to follow that enum:
// ReadCell compares and prints through these positions.
constexpr std::array<std::string_view, 3> kRewardNames{"Money", "Gem", "Card"};

// The parameter counts from 0 while the file counts from 1: the third entry arrives as day 2 and
// must say 3. A failed check is recorded and reading goes on, so one pass can report several
// mistakes.
DailyRewardCell ReadCell(Engine::ContentNode node, int day) {
    DailyRewardCell cell;
    const int dayRead = node["day"].Int(1, 7, day + 1);
    if (dayRead != day + 1) node["day"].Fail(fmt::format("{} (the cells are listed day 1 first)", day + 1));
    const Engine::ContentNode type = node["typeReward"];
    cell.typeReward = type.Choice(kRewardNames);
    const auto wanted = static_cast<int>(DailyReward::DayReward(day));
    // For the third entry DayReward gives Gem, so "Money" there is reported. A missing type is not
    // reported as a mismatch as well.
    if (type.exists() && cell.typeReward != wanted) {
        // The picture and the doubling offer follow typeReward while the payment follows the day.
        type.Fail(fmt::format("\"{}\" (day {} pays {})", kRewardNames[static_cast<size_t>(wanted)], day + 1,
                              kRewardNames[static_cast<size_t>(wanted)]));
    }
    if (DailyReward::IsCardDay(day)) {
        const Engine::ContentNode card = node["cardRewardType"];
        cell.cardRewardType = static_cast<CardType>(card.Choice(kCardTypeNames));
        cell.picture = node.Optional("picture").String();
    } else {
        // Whole amounts up to 1,000,000 are exact in a float, so the cast back to int in
        // RewardCheck loses nothing.
        cell.amountIncome = static_cast<float>(node["amountIncome"].Int(1, 1000000, 1));
        cell.picture = node["picture"].Name();
    }
    if (!cell.picture.empty()) {
        bool known = false;
        for (int i = 0; i < static_cast<int>(IconKind::Count); ++i)
            known = known || IconName(static_cast<IconKind>(i)) == cell.picture;
        if (!known) node["picture"].Fail("an icon name such as \"Coin\", \"Gem\" or \"Chest\"");
    }
    return cell;
}

}  // namespace

DailyRewardCells ParseDailyRewardCells(const std::string& file, const std::string& text) {
    DailyRewardCells out;
    const std::optional<nlohmann::json> json = Engine::ParseContentJson(file, text, out.errors);
    if (!json) return out;
    Engine::ContentReader reader(file, *json);
    const std::vector<Engine::ContentNode> cells = reader.root()["cells"].Elements();
    if (cells.size() != 7) reader.root()["cells"].Fail(fmt::format("7 cells, found {}", cells.size()));
    // With a wrong count the first seven entries are still read, so their own errors show up in
    // the same pass; an eighth is ignored.
    for (size_t i = 0; i < cells.size() && i < 7; ++i)
        out.cells.push_back(ReadCell(cells[i], static_cast<int>(i)));
    reader.ReportUnknownKeys();
    out.errors.insert(out.errors.end(), reader.errors().begin(), reader.errors().end());
    // All or nothing: a caller gets either seven checked cells and no errors, or errors and no
    // cells.
    if (!out.errors.empty()) out.cells.clear();
    return out;
}

DailyRewardCells LoadDailyRewardCells() {
    std::optional<TextResources::Text> text = TextResources::Load("daily_rewards");
    if (!text) {
        // A content folder of levels only (--content) keeps the game's own calendar.
        const std::string path = std::string(KESTRUNE_CONTENT_DIR) + "/daily_rewards.json";
        std::string error;
        const std::optional<nlohmann::json> json = Engine::ReadContentJson(path, "daily_rewards.json", error);
        if (!json) return DailyRewardCells{{}, {error}};
        // The value is turned back into text so that this file passes through the same checks as
        // any other calendar.
        return ParseDailyRewardCells("daily_rewards.json", json->dump());
    }
    return ParseDailyRewardCells(text->path, text->text);
}

// Ids 2 and 5, the third and sixth days, pay gems. RewardCheck repeats this schedule in its
// switch, so both must change together.
DailyReward::TypeReward DailyReward::DayReward(int id) {
    if (IsCardDay(id)) return TypeReward::Card;
    return id == 2 || id == 5 ? TypeReward::Gem : TypeReward::Money;
}

void DailyReward::OnEnable() {
    const int index = Profile::IndexDailyReward();
    if (Engine::Text* day = txtDay.Get()) day->SetText("Day " + std::to_string(id + 1));
    if (Engine::GameObject* o = imgCollected.Get()) o->SetActive(id < index);
    if (Engine::GameObject* o = imgBorder.Get()) o->SetActive(id == index);
    if (id == index) {
        // Drops a call still pending from an earlier showing, so enabling the cell twice within
        // half a second leaves only one.
        becomeCurrent_.Kill();
        Engine::Ref<DailyReward> self(this);
        becomeCurrent_ = gameObject()
                             .world()
                             .Get<Engine::TweenService>()
                             .DelayedCall(
                                 0.5f,
                                 [self] {
                                     GlobalUI* hud = GlobalUI::Instance();
                                     if (hud != nullptr && self) hud->currentDailyReward = self;
                                 },
                                 /*realTime=*/true)
                             .SetTarget(*this);
    }
    const auto show = [](const Engine::Ref<Engine::GameObject>& o, bool on) {
        if (Engine::GameObject* g = o.Get()) g->SetActive(on);
    };
    // The seventh cell pays a card too but leaves this picture off.
    show(imgRewardCard, typeReward == TypeReward::Card && id != 6);
    show(imgRewardGem, typeReward == TypeReward::Gem);
    show(imgRewardMoney, typeReward == TypeReward::Money);
    const std::string amount = Utility::Convert(amountIncome);
    if (typeReward == TypeReward::Gem && txtGem) txtGem->SetText(amount);
    if (typeReward == TypeReward::Money && txtMoney) txtMoney->SetText(amount);
}

// The whole reward is paid multiBonus times: 100 coins with 3 give 300. The index moves by one day
// whatever the multiplier.
void DailyReward::OnClickDailyReward(int multiBonus) {
    Profile::AddIndexDailyReward(1);
    for (int i = 0; i < multiBonus; ++i)
        RewardCheck();
    if (Engine::GameObject* o = imgBorder.Get()) o->SetActive(true);
    if (Engine::GameObject* o = imgCollected.Get()) o->SetActive(true);
    if (Profile::MaxIndexDailyReward() <= 6) {
        GlobalUI* hud = GlobalUI::Instance();
        if (hud == nullptr) return;
        if (Engine::Button* claim = hud->btnClaimDaily.Get()) claim->interactable = false;
        if (Engine::Text* countdown = hud->txtTimeCountdown.Get()) countdown->gameObject().SetActive(true);
    }
}

// Pays once, by id and not by typeReward. Without a HUD the payment still happens and only the
// display refresh is skipped.
void DailyReward::RewardCheck() {
    GlobalUI* hud = GlobalUI::Instance();
    const int amount = static_cast<int>(amountIncome);
    switch (id) {
        case 0:
        case 3:
            Profile::AddCoinAmount(amount);
            if (hud) hud->UpdateMoney(false);
            break;
        case 2:
        case 5:
            Profile::AddGemAmount(amount);
            if (hud) hud->UpdateGem(false);
            break;
        case 1:
        case 4:
        case 6:
            Profile::SaveDataCard(cardRewardType, true, Profile::TakeDataCharacter(cardRewardType));
            break;
        default:
            break;
    }
}

// Shows the waiting state without paying or moving the index.
void DailyReward::NextDayReward() {
    if (Engine::GameObject* o = imgBorder.Get()) o->SetActive(true);
    GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr) return;
    if (Engine::Button* claim = hud->btnClaimDaily.Get()) claim->interactable = false;
    if (Engine::Text* countdown = hud->txtTimeCountdown.Get()) countdown->gameObject().SetActive(true);
}

}  // namespace Kestrune
