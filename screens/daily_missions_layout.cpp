// The layout of the daily-mission panel (canvas units of the 1080 x 1920 screen): the star bar
// towards the big reward at the top, three mission rows (the kind's picture, the title, a progress
// bar with its "3/5" count, the reward and star amounts, and on the right the claim button or the
// finish-now video offer; an empty row is one wide "New mission" button), the countdown to the
// next day at the bottom, and the claim, big-reward and tutorial popups over the panel.
#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "screens/daily_missions.h"
#include "screens/hud_panel.h"
#include "screens/screen_parts.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

// The width fills the 920-unit content area. Rows are placed 240 apart by BuildDailyMissionPanel,
// so the height of 220 leaves a gap of 20 between them; a taller row needs a larger step there.
constexpr float kRowWidth = 920.0f, kRowHeight = 220.0f;

// A progress bar of the skin driven by a Slider that the player cannot drag.
UiElement Bar(UiBuilder& parent, const std::string& name, glm::vec2 size,
              Engine::Ref<Engine::Slider>& field) {
    UiElement bar = Skin::ProgressBar(parent, name, 0.0f).Size(size.x, size.y);
    auto* slider = bar.object().AddComponent<Engine::Slider>();
    slider->interactable = false;
    slider->pressScale = 1.0f;
    // The moving part is looked up by its object name, so the skin's bar has to keep a child
    // called "Fill". Without it fillRect stays unset and the slider has no rectangle to drive.
    if (Engine::GameObject* fill = bar.object().FindChild("Fill"))
        slider->fillRect = fill->GetComponent<Engine::RectTransform>();
    // Hands the slider to the caller's field, the slot's or the controller's, through which the
    // progress is set later; the bar itself is built at 0.
    field = slider;
    return bar;
}

UiElement LeftLabel(UiBuilder& parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec2 size) {
    return Skin::Label(parent, name, text, fontSize, TextStyle::Body)
        .Size(size.x, size.y)
        .WithAlignment(Engine::TextAlignment::MiddleLeft);
}

// An icon and its amount, the pair as one object (so showing or hiding it takes both).
UiElement IconAmount(UiBuilder& parent, const std::string& name, IconKind icon, float size,
                     Engine::Ref<Engine::Text>& text, TextStyle style = TextStyle::Body) {
    // The row is four icon sizes wide. At size 120 that is 480: the icon takes 0 to 120, and the
    // amount starts at 132 and runs 336 wide to 468, just inside the row. The font is three
    // quarters of the icon size, here 90.
    UiElement row = parent.Node(name).Size(size * 4.0f, size);
    UiBuilder r(row.object());
    // Anchor and pivot both sit at the middle of the left edge, so the x offsets of icon and
    // amount count from the row's left side and not from its centre.
    Skin::Icon(r, "Icon", icon, size).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(0, 0);
    Skin::Label(r, "Amount", "0", size * 0.75f, style)
        .Anchors({0, 0.5f}, {0, 0.5f})
        .Pivot({0, 0.5f})
        .Size(size * 2.8f, size)
        .At(size * 1.1f, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(text);
    return row;
}

// The picture of each mission kind, one child per kind named by its value; the slot shows its own.
void KindPictures(UiBuilder& parent, DailyMission& slot) {
    // All the pictures are created here at the same spot, on top of each other, and none is hidden
    // yet, so the slot has to leave exactly one active. A new mission kind needs a child here
    // whose name is its number.
    UiElement holder = parent.Node("KindPicture").Size(150, 150).At(-370, 0);
    slot.kindPictures = &holder.object();
    UiBuilder h(holder.object());
    Skin::Icon(h, "0", IconKind::Chest, 130);                                  // win battles
    Skin::Icon(h, "1", IconKind::Hand, 130);                                   // collect cards
    h.Picture("2", ScreenParts::CardSprite(CardType::PlusN)).Size(110, 150);   // plus cards
    h.Picture("3", ScreenParts::CardSprite(CardType::Evolve)).Size(110, 150);  // evolve cards
    h.Picture("4", ScreenParts::CardSprite(CardType::Spider)).Size(110, 150);  // spiders
    Skin::Icon(h, "5", IconKind::Arrow, 130);                                  // lose battles
}

// Builds one row in two overlapping layers: the mission view and, beside it in the hierarchy, the
// wide add button. The DailyMission component is added before any control because each Bind below
// writes into one of its fields.
void BuildSlot(UiBuilder& content, DailyMissionController& controller, int index, float y) {
    UiElement row = Skin::Panel(content, "Mission" + std::to_string(index), PanelStyle::Inset)
                        .Size(kRowWidth, kRowHeight)
                        .At(0, y);
    auto* slot = row.object().AddComponent<DailyMission>();
    slot->index = index;
    // The slots are appended as they are built, so a slot's place in the list equals its index
    // only while the rows are built in the order 0, 1, 2.
    controller.listDailyMissionSlot.emplace_back(slot);
    UiBuilder r(row.object());
    const std::string n = std::to_string(index);

    // The mission view, shown while doing or finished.
    UiElement view = r.Node("Doing").Stretch();
    // The finish and claim buttons are children of this object, so hiding it hides them too. The
    // add button hangs on the row instead and can therefore show while the mission view is hidden.
    slot->objectDoingMission = &view.object();
    UiBuilder v(view.object());
    KindPictures(v, *slot);
    LeftLabel(v, "Title", "", 42, {490, 64}).At(-40, 62).Bind(slot->txtTitleMission);
    UiElement bar = Bar(v, "Progress", {490, 56}, slot->progressCurrentMission).At(-40, -2);
    UiBuilder b(bar.object());
    // The count is a child of the bar and stretched over it, so it moves and hides together with
    // the bar.
    Skin::Label(b, "Count", "0/0", 38, TextStyle::Counter).Stretch().Bind(slot->txtProgressCurrentMission);
    UiElement reward = v.Node("Reward").Size(490, 56).At(-40, -70);
    UiBuilder rw(reward.object());
    // The coin and gem icons share one position and one amount label, since a mission pays one or
    // the other. Only one of the two may be active, or they overlap.
    UiElement coins = Skin::Icon(rw, "Coin", IconKind::Coin, 50).At(-225, 0);
    slot->imgMoneyDoing = &coins.object();
    UiElement gems = Skin::Icon(rw, "Gem", IconKind::Gem, 50).At(-225, 0);
    slot->imgGemDoing = &gems.object();
    LeftLabel(rw, "Amount", "0", 38, {160, 56}).At(-110, 0).Bind(slot->txtMoneyDoing);
    Skin::Icon(rw, "Star", IconKind::Star, 50).At(20, 0);
    LeftLabel(rw, "Stars", "0", 38, {120, 56}).At(115, 0).Bind(slot->txtStarDoing);

    // This button and the claim button below are both centred at x 335, so at most one of them
    // should be active. Bind has to come before object() in the chain, because from AddComponent
    // on the expression refers to the offer and no longer to the button.
    Skin::Button(v, kMissionFinishButtonName + n, "Finish", ButtonStyle::Video)
        .Size(220, 140)
        .At(335, 0)
        .WithFontSize(32)
        .Bind(slot->btnFinishMission)
        .object()
        .AddComponent<RewardedVideoOffer>()
        ->place = "SkipTimeDailyMission";

    // The claim view: "Claim" over what it pays.
    UiElement claim = Skin::Button(v, kMissionClaimButtonName + n, "", ButtonStyle::Primary)
                          .Size(220, 160)
                          .At(335, 0)
                          .Bind(slot->btnSuccessMission);
    // Everything the claim button shows is parented to it and appears with it. Its coin and gem
    // icons overlap like those of the reward line, and again share one amount.
    UiBuilder c(claim.object());
    Skin::Label(c, "Caption", "Claim", 50, TextStyle::Button).Size(210, 70).At(0, 30);
    UiElement payCoins = Skin::Icon(c, "Coin", IconKind::Coin, 44).At(-78, -32);
    slot->imgMoneySuccess = &payCoins.object();
    UiElement payGems = Skin::Icon(c, "Gem", IconKind::Gem, 44).At(-78, -32);
    slot->imgGemSuccess = &payGems.object();
    Skin::Label(c, "Amount", "0", 34, TextStyle::Button)
        .Size(90, 50)
        .At(-12, -32)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(slot->txtMoneySuccess);
    Skin::Icon(c, "Star", IconKind::Star, 40).At(50, -32);
    Skin::Label(c, "Stars", "0", 34, TextStyle::Button).Size(30, 50).At(85, -32).Bind(slot->txtStarSuccess);

    // The empty slot: one wide button that draws a new mission from the day's pool.
    Skin::Button(r, kMissionAddButtonName + n, "+ New mission", ButtonStyle::Secondary)
        .Size(kRowWidth - 40, kRowHeight - 40)
        .WithFontSize(44)
        .Bind(slot->btnAdMission);
    // A new row starts with its mission view and finish button active, and the add and claim
    // buttons off. That is only a starting state: SetupMission picks the real one from the
    // mission's status.
    slot->btnAdMission->gameObject().SetActive(false);
    slot->btnSuccessMission->gameObject().SetActive(false);
}

// A popup over the mission panel: its own dimmed layer and a window that pops in. Returns the window.
UiElement Popup(UiBuilder& panel, const std::string& name, const std::string& title, glm::vec2 size,
                Engine::Ref<Engine::GameObject>& field) {
    // The field is bound to the dimmed layer and not to the window, so activating or deactivating
    // it takes the layer, the window and all its contents at once.
    UiElement dim = ScreenParts::Dim(panel, name).Bind(field);
    UiBuilder d(dim.object());
    UiElement window = Skin::Panel(d, "Window", PanelStyle::Light).Size(size.x, size.y).At(0, 60);
    UiBuilder w(window.object());
    Skin::Ribbon(w, "Title", title).Anchors({0.5f, 1}, {0.5f, 1}).At(0, -8);
    dim.object().AddComponent<HudPanel>()->window = &window.object();
    // The popup starts hidden. The callers go on filling the returned window after this, so its
    // controls are built and bound while the popup is inactive.
    dim.Active(false);
    return window;
}

// The number 30 is written out in the texts here and in the popups; kBigRewardStars does not feed
// them. A change of that constant has to be carried into these strings by hand.
void BuildStars(UiBuilder& content, DailyMissionController& controller) {
    UiElement row = Skin::Panel(content, "Stars", PanelStyle::Inset).Size(kRowWidth, 200).At(0, 395);
    UiBuilder r(row.object());
    UiElement caption = Skin::Label(r, "Caption", "30 stars unlock SpiderMiles", 40, TextStyle::Body)
                            .Size(640, 60)
                            .At(-60, 50);
    UiElement star = Skin::Icon(r, "StarIcon", IconKind::Star, 90).At(-380, -30);
    UiElement bar = Bar(r, "StarBar", {520, 64}, controller.sliderProgressBigReward).At(-60, -30);
    UiBuilder b(bar.object());
    UiElement count = Skin::Label(b, "Count", "0/30", 42, TextStyle::Counter)
                          .Stretch()
                          .Bind(controller.txtCurrentProgressBigReward);
    UiElement card =
        r.Picture("BigRewardCard", ScreenParts::CardSprite(CardType::SpiderMiles)).Size(120, 165).At(340, 0);
    // These four are hidden together once the big reward is taken. The count needs no entry
    // because it is a child of the bar, and the row panel is left out so that it stays as the
    // background of the text that replaces them.
    for (UiElement* e : {&caption, &star, &bar, &card})
        controller.starProgressElements.emplace_back(&e->object());
    (void)count;
    // Covers nearly the whole row, 860 by 160 of 920 by 200, and so lies over the progress
    // elements. It must be active only while they are hidden.
    UiElement taken = Skin::Label(r, "BigRewardTaken", "30 stars reached: SpiderMiles is in your collection",
                                  42, TextStyle::Body)
                          .Size(860, 160);
    controller.bigRewardTaken = &taken.object();
    taken.Active(false);
}

// Hangs the three popups on the panel layer and not on the window's content, so their dimmed
// layers can cover the mission window. Each block only builds and binds; what the buttons do is up
// to the controller.
void BuildPopups(UiBuilder& panel, DailyMissionController& controller) {
    {
        UiElement window = Popup(panel, "PanelMissionReward", "Mission complete!", {820, 760},
                                 controller.panelDailyMissionReward);
        UiBuilder w(window.object());
        // Coins and gems stand in the same place, each with its own amount text. IconAmount
        // returns the pair as one object, so the controller switches a whole reward on or off with
        // a single reference.
        UiElement coins =
            IconAmount(w, "Coins", IconKind::Coin, 120, controller.txtMoneyDailyMissionReward).At(-40, 170);
        controller.imgMoneyDailyMissionReward = &coins.object();
        UiElement gems =
            IconAmount(w, "Gems", IconKind::Gem, 120, controller.txtGemDailyMissionReward).At(-40, 170);
        controller.imgGemDailyMissionReward = &gems.object();
        // A local reference is enough: the star line is set once and never changes, since a claim
        // pays one star whether or not the video triples the coins or gems.
        Engine::Ref<Engine::Text> plusStar;
        IconAmount(w, "Star", IconKind::Star, 70, plusStar).At(20, 40);
        plusStar->SetText("+1 star");
        UiElement video =
            Skin::Button(w, kClaimMissionRewardAdButtonName, "Watch a video: x3", ButtonStyle::Video)
                .Size(660, 150)
                .WithFontSize(46)
                .At(0, -110)
                .Bind(controller.btnClaimDailyMissionRewardAd);
        // The place name tells this offer apart from the finish-now offer in the mission rows,
        // which uses "SkipTimeDailyMission".
        video.object().AddComponent<RewardedVideoOffer>()->place = "BonusDailyMissionReward";
        Skin::Button(w, kClaimMissionRewardButtonName, "Claim", ButtonStyle::Primary)
            .Size(420, 140)
            .At(0, -270)
            .Bind(controller.btnClaimDailyMissionReward);
    }
    {
        UiElement window = Popup(panel, "PanelMissionBigReward", "30 stars!", {820, 900},
                                 controller.panelDailyMissionBigReward);
        UiBuilder w(window.object());
        w.Picture("Card", ScreenParts::CardSprite(CardType::SpiderMiles)).Size(260, 360).At(0, 130);
        Skin::Label(w, "Text", "SpiderMiles joins your army!", 46, TextStyle::Body).Size(720, 80).At(0, -110);
        Skin::Button(w, kClaimBigRewardButtonName, "Claim", ButtonStyle::Primary)
            .Size(420, 140)
            .At(0, -290)
            .Bind(controller.btnClaimBigReward);
    }
    {
        UiElement window = Popup(panel, "PanelMissionTutorial", "Daily missions", {860, 860},
                                 controller.panelTutorialDailyMission);
        UiBuilder w(window.object());
        Skin::Label(w, "Text1", "Finish missions while you play to win coins or gems.", 44, TextStyle::Body)
            .Size(740, 130)
            .At(0, 230);
        Skin::Icon(w, "Star", IconKind::Star, 110).At(-300, 60);
        Skin::Label(w, "Text2", "Each mission adds a star. 30 stars unlock a special card!", 44,
                    TextStyle::Body)
            .Size(560, 130)
            .At(70, 60);
        // This text promises what the tutorial pays, 1 coin and 1 star, so the two have to change
        // together.
        Skin::Label(w, "Text3", "Here is your first star and a coin.", 44, TextStyle::Body)
            .Size(740, 80)
            .At(0, -100);
        Skin::Button(w, kMissionTutorialButtonName, "Got it", ButtonStyle::Primary)
            .Size(420, 140)
            .At(0, -280)
            .Bind(controller.btnTutorialDailyMission);
    }
}

}  // namespace

void BuildDailyMissionPanel(UiBuilder& panel, UiBuilder& content, DailyMissionController& controller) {
    BuildStars(content, controller);
    // The row centres come out at 170, -70 and -310. With a height of 220 the rows span 60 to 280,
    // -180 to 40 and -420 to -200, which fits between the star panel, whose lower edge is at 295,
    // and the countdown, whose upper edge is at -425.
    for (int i = 0; i < 3; ++i)
        BuildSlot(content, controller, i, 170.0f - static_cast<float>(i) * 240.0f);
    UiElement countdown = content.Node("Countdown").Size(kRowWidth, 70).At(0, -460);
    UiBuilder c(countdown.object());
    Skin::Label(c, "Caption", "New missions in", 40, TextStyle::Body)
        .Size(420, 70)
        .At(-170, 0)
        .WithAlignment(Engine::TextAlignment::MiddleRight);
    Skin::Label(c, "Time", "0 : 0 : 0", 44, TextStyle::Body)
        .Size(360, 70)
        .At(230, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(controller.txtResetTimeCountdown);
    BuildPopups(panel, controller);
}

}  // namespace Kestrune
