// The layout of the HUD's daily-reward panels (the seven cells, the doubling offer) and lucky-wheel
// panels (the wheel with its prizes, the prize offer). Canvas units; see global_ui_layout.cpp.
#include <fmt/format.h>

#include <cmath>

#include "battle/utility.h"

#include "engine/render/render_assets.h"
#include "engine/world.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "screens/daily_reward.h"
#include "screens/global_ui.h"
#include "screens/hud_panel.h"
#include "screens/lucky_wheel.h"
#include "screens/screen_parts.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

// Shared by the claim, spin and video buttons. The prize panels stack two of them 180 units apart,
// which leaves a gap of 30.
constexpr float kButtonHeight = 150.0f;

// Builds a dimmed layer with a titled window on it and returns the window for the caller to fill.
// The field gets the layer, not the window, so switching it switches both.
UiElement MakePanel(UiBuilder& ui, const std::string& name, const std::string& title, glm::vec2 size,
                    Engine::Ref<Engine::GameObject>& field) {
    UiElement dim = ScreenParts::Dim(ui, name).Bind(field);
    UiBuilder d(dim.object());
    UiElement window = Skin::Panel(d, "Window", PanelStyle::Light).Size(size.x, size.y).At(0, 60);
    UiBuilder w(window.object());
    Skin::Ribbon(w, "Title", title).Anchors({0.5f, 1}, {0.5f, 1}).At(0, -8);
    // HudPanel sits on the layer but scales the window. Without this link it would fall back to
    // its own object, and the dimming would shrink and grow with the window.
    dim.object().AddComponent<HudPanel>()->window = &window.object();
    return window;
}

// The click is not wired here: the caller gets the button through the field, and the offer on it
// carries the place name. The caption is a default that the wheel panels replace with WithText.
UiElement VideoButton(UiBuilder& window, const char* name, const std::string& place,
                      Engine::Ref<Engine::Button>& field) {
    UiElement b = Skin::Button(window, name, "Watch a video", ButtonStyle::Video)
                      .Size(700, kButtonHeight)
                      .WithFontSize(46)
                      .Bind(field);
    b.object().AddComponent<RewardedVideoOffer>()->place = place;
    return b;
}

// The size sets the row's height, the icon and the text together: 130 gives a font of 91. The
// horizontal offsets are fixed, so a much larger icon would run into the amount.
UiElement AmountRow(UiBuilder& parent, const std::string& name, IconKind icon,
                    Engine::Ref<Engine::Text>& text, float size) {
    UiElement row = parent.Node(name).Size(600, size);
    UiBuilder r(row.object());
    Skin::Icon(r, "Icon", icon, size).At(-150, 0);
    Skin::Label(r, "Amount", "0", size * 0.7f, TextStyle::Body)
        .Size(360, size)
        .At(90, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(text);
    return row;
}

// Looks the card up in the atlas as "card/" plus its name. Without a world, without render assets
// or without that entry it returns the star icon, so a missing picture still leaves something to
// draw.
Engine::Sprite CardFace(CardType kind) {
    Engine::World* world = Engine::World::Current();
    Engine::RenderAssets* assets = world ? world->TryGet<Engine::RenderAssets>() : nullptr;
    const std::string name = "card/" + std::string(Name(kind));
    if (assets != nullptr && assets->atlas().Has(name)) return Engine::Sprite{name, {}, {0, 0, 1, 1}, {}};
    return Skin::IconSprite(IconKind::Star);
}

// Tries the icon kinds from 0 up to Count, so the enum has to stay consecutive with Count last. A
// name that matches none is not an error; it yields the fallback.
IconKind IconNamed(const std::string& name, IconKind fallback) {
    for (int i = 0; i < static_cast<int>(IconKind::Count); ++i) {
        if (IconName(static_cast<IconKind>(i)) == name) return static_cast<IconKind>(i);
    }
    return fallback;
}

// One calendar cell: a gold frame (today's), the inset body with the day, the picture and the
// amount or card name, and the taken mark (a check over a darkened body).
void BuildCell(UiBuilder& grid, GlobalUI& hud, int id, const DailyRewardCell& authored, glm::vec2 at,
               glm::vec2 size) {
    UiElement root = grid.Node("Day" + std::to_string(id + 1)).Size(size.x, size.y).At(at.x, at.y);
    auto* cell = root.object().AddComponent<DailyReward>();
    cell->id = id;
    // The cast checks no range, so the authored values have to follow TypeReward's numbering.
    cell->typeReward = static_cast<DailyReward::TypeReward>(authored.typeReward);
    cell->amountIncome = authored.amountIncome;
    cell->cardRewardType = authored.cardRewardType;
    UiBuilder r(root.object());
    // Reaches 10 units past the cell on each side and is created before the body, so only its rim
    // shows around it.
    r.Panel("Border", Palette::kGold).Stretch(-10).Bind(cell->imgBorder).Active(false);
    UiElement body = Skin::Panel(r, "Body", PanelStyle::Inset).Stretch();
    UiBuilder b(body.object());
    Skin::Label(b, "Day", "Day " + std::to_string(id + 1), 40, TextStyle::Body)
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(0, 60)
        .At(0, -10)
        .Bind(cell->txtDay);
    // Card cells get the coin as fallback too. Their reward group doesn't draw it, but day 7
    // compares against it below.
    const IconKind fallback =
        cell->typeReward == DailyReward::TypeReward::Gem ? IconKind::Gem : IconKind::Coin;
    const IconKind picture = IconNamed(authored.picture, fallback);
    const struct {
        const char* name;
        DailyReward::TypeReward type;
        Engine::Ref<Engine::GameObject>& field;
        Engine::Ref<Engine::Text>* text;
    } pictures[] = {{"Money", DailyReward::TypeReward::Money, cell->imgRewardMoney, &cell->txtMoney},
                    {"Gem", DailyReward::TypeReward::Gem, cell->imgRewardGem, &cell->txtGem},
                    {"Card", DailyReward::TypeReward::Card, cell->imgRewardCard, nullptr}};
    // Each cell gets all three groups, hidden, whatever its type; the DailyReward component holds
    // them for switching on. The card entry has no amount text, so its pointer is null and only
    // the other branch may dereference it.
    for (const auto& p : pictures) {
        UiElement group = b.Node(std::string("Reward") + p.name).Stretch().Bind(p.field).Active(false);
        UiBuilder g(group.object());
        if (p.type == DailyReward::TypeReward::Card) {
            g.Picture("Face", CardFace(cell->cardRewardType))
                .Size(130, 150)
                .At(0, 10)
                .Bind(cell->imgRewardCardPicture);
            Skin::Label(g, "Name", std::string(Name(cell->cardRewardType)), 34, TextStyle::Body)
                .Anchors({0, 0}, {1, 0})
                .Pivot({0.5f, 0})
                .Size(0, 50)
                .At(0, 14);
        } else {
            // The picture is chosen once per cell, so the Money and Gem groups of one cell carry
            // the same icon.
            Skin::Icon(g, "Icon", picture, 110).At(0, 10);
            Skin::Label(g, "Amount", "0", 44, TextStyle::Body)
                .Anchors({0, 0}, {1, 0})
                .Pivot({0.5f, 0})
                .Size(0, 56)
                .At(0, 12)
                .Bind(*p.text);
        }
    }
    if (id == 6) {
        // Day 7's big gift: the chest picture stands for the card (its card is named under it).
        UiBuilder g(body.object());
        // Equality with the fallback stands for "no special picture": an empty or unknown name
        // gives the chest, and so does a name that happens to be the fallback icon itself.
        Skin::Icon(g, "Gift", picture == fallback ? IconKind::Chest : picture, 150).At(0, 10);
        Skin::Label(g, "Name", std::string(Name(cell->cardRewardType)) + " card", 38, TextStyle::Body)
            .Anchors({0, 0}, {1, 0})
            .Pivot({0.5f, 0})
            .Size(0, 50)
            .At(0, 14);
    }
    // Created last so that it covers the day, the picture and the amount. The check is its child
    // and is switched with it.
    UiElement taken = r.Panel("Collected", {0.0f, 0.0f, 0.0f, 0.45f}).Stretch(6).Bind(cell->imgCollected);
    UiBuilder t(taken.object());
    Skin::Icon(t, "Check", IconKind::Check, 110);
    taken.Active(false);
    // Cells are appended in the order they are built, from day 1 on, so in a list that starts
    // empty a cell's index equals its id.
    hud.listDailyReward.emplace_back(cell);
}

// The coin and gem rows share one spot and both start hidden, so just one of them is meant to be
// switched on for a reward. The HUD holds both ways out, the video button and the plain claim.
void BuildBonus(UiBuilder& ui, GlobalUI& hud) {
    UiElement window = MakePanel(ui, "PanelBonusDaily", "Double it!", {880, 820}, hud.panelBonusDaily);
    UiBuilder w(window.object());
    Skin::Button(w, kCloseBonusButtonName, "", ButtonStyle::Close)
        .Anchors({1, 1}, {1, 1})
        .At(-40, -40)
        .Bind(hud.btnClosePanelBonus);
    Skin::Label(w, "Text", "Your reward", 46, TextStyle::Body).Size(700, 70).At(0, 210);
    AmountRow(w, "BonusMoney", IconKind::Coin, hud.txtMoneyBonus, 130)
        .At(0, 80)
        .Bind(hud.imgBonusMoney)
        .Active(false);
    AmountRow(w, "BonusGem", IconKind::Gem, hud.txtGemBonus, 130)
        .At(0, 80)
        .Bind(hud.imgBonusGem)
        .Active(false);
    VideoButton(w, kClaimBonusAdButtonName, "BonusDailyAds", hud.btnClaimBonusAd).At(0, -110);
    Skin::Button(w, kClaimBonusButtonName, "Claim", ButtonStyle::Secondary)
        .Size(460, kButtonHeight)
        .At(0, -290)
        .Bind(hud.btnClaimBonus);
}

}  // namespace

// Builds the calendar first and the doubling offer after it on the same parent, so the offer lies
// above the calendar when both are open.
void BuildDailyPanels(UiBuilder& ui, GlobalUI& hud, const DailyRewardCells& cells) {
    UiElement window = MakePanel(ui, "PanelDaily", "Daily reward", {1020, 1300}, hud.panelDaily);
    UiBuilder w(window.object());
    Skin::Button(w, kCloseDailyButtonName, "", ButtonStyle::Close)
        .Anchors({1, 1}, {1, 1})
        .At(-40, -40)
        .Bind(hud.btnCloseDaily);
    // Days 1 to 4 on the first row, 5 to 7 on the second (day 7 twice as wide).
    const glm::vec2 size{210, 300};
    for (size_t i = 0; i < cells.cells.size(); ++i) {
        const int id = static_cast<int>(i);
        // Columns are 230 apart, a cell of 210 plus a gap of 20: ids 0 to 3 stand at -345, -115,
        // 115 and 345, and id 4 starts again at -345. There is room for seven; an eighth would
        // land on day 7.
        glm::vec2 at = id < 4 ? glm::vec2(-345.0f + 230.0f * static_cast<float>(id), 300)
                              : glm::vec2(-345.0f + 230.0f * static_cast<float>(id - 4), -30);
        glm::vec2 cellSize = size;
        // Day 7 fills two columns: 210 + 20 + 210 = 440. Its centre moves from 115 to 230, so it
        // spans 10 to 450 and its right edge lines up with day 4's, 345 + 105.
        if (id == 6) {
            at.x += 115.0f;
            cellSize.x = 440.0f;
        }
        BuildCell(w, hud, id, cells.cells[i], at, cellSize);
    }
    Skin::Label(w, "Countdown", "Come back tomorrow for the next reward", 42, TextStyle::Body)
        .Size(900, 70)
        .At(0, -250)
        .Bind(hud.txtTimeCountdown)
        .Active(false);
    Skin::Button(w, kClaimDailyButtonName, "Claim", ButtonStyle::Primary)
        .Size(480, kButtonHeight)
        .At(0, -440)
        .Bind(hud.btnClaimDaily);
    BuildBonus(ui, hud);
}

namespace {

// The prizes on the wheel: each at its sector's resting angle, turned with it, so it reads upright
// under the pointer when the wheel rests there.
void BuildPrizes(UiBuilder& circle, float radius) {
    for (const float angle : LuckyWheel::kSectorAngles) {
        WheelPrize prize;
        // The angle is negated because the wheel has to turn back by a slot's angle to bring that
        // slot to the top. Taking the prize from PrizeAt keeps the picture tied to the wheel's own
        // prize table. The cast drops fractions, so the sector angles should be whole degrees.
        LuckyWheel::PrizeAt(-static_cast<int>(angle), prize);
        const float a = angle * 3.14159265f / 180.0f;
        // Angles run counterclockwise from the top: 0 gives (0, radius), and 90 would give
        // (-radius, 0), the left side. The slot's rotation below uses the same direction, so its
        // top points outwards.
        UiElement slot = circle.Node(fmt::format("Prize{}", static_cast<int>(angle)))
                             .Size(200, 190)
                             .At(-radius * std::sin(a), radius * std::cos(a));
        slot.object().transform().SetLocalEulerAngles({0, 0, angle});
        UiBuilder s(slot.object());
        Skin::Icon(s, "Icon", prize.isMoney ? IconKind::Coin : IconKind::Gem, 100).At(0, 40);
        Skin::Label(s, "Amount", Utility::Convert(prize.amount), 48, TextStyle::Counter)
            .Size(200, 70)
            .At(0, -45);
    }
}

}  // namespace

void BuildWheelPanels(UiBuilder& ui, GlobalUI& hud) {
    UiElement window = MakePanel(ui, "PanelLuckyWheel", "Lucky wheel", {1020, 1460}, hud.panelLuckyWheel);
    UiBuilder w(window.object());
    Skin::Button(w, kCloseLuckyButtonName, "", ButtonStyle::Close)
        .Anchors({1, 1}, {1, 1})
        .At(-40, -40)
        .Bind(hud.btnCloseLuckyPanel);
    // The wheel's logic sits on the window and turns the circle through the Circle field, so the
    // window and its buttons stay still.
    auto* wheel = window.object().AddComponent<LuckyWheel>();
    hud.luckyWheel = wheel;
    UiElement circle = w.Picture("Circle", Engine::Sprite{LuckyWheel::kPictureName, {}, {0, 0, 1, 1}, {}})
                           .Size(820, 820)
                           .At(0, 150);
    wheel->Circle = &circle.object();
    UiBuilder c(circle.object());
    // The prizes are children of the circle and turn with it; the pointer is a child of the window
    // and does not.
    BuildPrizes(c, 255.0f);
    // The circle's top edge is at 150 + 410 = 560, and the pointer spans 510 to 630, so its tip
    // reaches 50 units over the wheel. It has to be created after the circle to be drawn on top.
    w.Picture("Pointer", Engine::Sprite{"Skin/WheelPointer", {}, {0, 0, 1, 1}, {}}).Size(96, 120).At(0, 570);
    // Shares its place with the video button below, so one of the two is meant to show at a time.
    // The handler may hold a plain pointer because the button is a child of the wheel's own
    // window.
    Skin::Button(w, kTurnWheelButtonName, "Spin for free", ButtonStyle::Primary)
        .Size(560, kButtonHeight)
        .At(0, -400)
        .Bind(wheel->TurnButton)
        .OnClick([wheel] { wheel->TurnWheel(); });
    VideoButton(w, kTurnWheelAdButtonName, "btnSpinAd", wheel->btnTurnAd)
        .At(0, -400)
        .WithText("Watch a video: spin");
    // Here the holder is switched off while the HUD is given the label inside it. Showing the
    // countdown therefore means activating the label's parent, unlike the daily countdown, whose
    // label is itself inactive.
    UiElement holder = w.Node("CountdownHolder").Size(900, 70).At(0, -560);
    UiBuilder h(holder.object());
    Skin::Label(h, "Countdown", "", 42, TextStyle::Body).Stretch().Bind(hud.txtCountdownTimeLucky);
    holder.Active(false);

    // A separate layer created after the wheel's, so it covers the wheel when both are shown.
    UiElement prize = MakePanel(ui, "PanelRewardLucky", "You won!", {880, 820}, hud.panelRewardLucky);
    UiBuilder p(prize.object());
    AmountRow(p, "PrizeMoney", IconKind::Coin, hud.txtMoneyLucky, 140)
        .At(0, 120)
        .Bind(hud.imgMoneyLucky)
        .Active(false);
    AmountRow(p, "PrizeGem", IconKind::Gem, hud.txtGemLucky, 140)
        .At(0, 120)
        .Bind(hud.imgGemLucky)
        .Active(false);
    // The x3 is only a caption; the factor is not passed on from here, so the text has to be kept
    // in step with the payout.
    VideoButton(p, kClaimLuckyAdButtonName, "BonusSpinWheelAds", hud.btnClaimBonusLuckyAd)
        .At(0, -90)
        .WithText("Watch a video: x3");
    Skin::Button(p, kClaimLuckyButtonName, "Claim", ButtonStyle::Secondary)
        .Size(460, kButtonHeight)
        .At(0, -270)
        .Bind(hud.btnClaimBonusLucky);
}

}  // namespace Kestrune
