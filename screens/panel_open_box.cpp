// The chest panel's behaviour. The layout is in panel_open_box_layout.cpp.
#include "screens/panel_open_box.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/player_base.h"
#include "cards/card_faces.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/skin.h"
#include "model/data_config.h"
#include "monetisation/ads.h"
#include "platform/random.h"
#include "platform/services.h"
#include "screens/ref_controls.h"
#include "screens/screen_parts.h"
#include "screens/win_ui.h"

namespace Kestrune {

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

constexpr float kHopHeight = 50.0f;  // canvas units
constexpr int kHops = 2;
constexpr float kHopSeconds = 0.7f;
constexpr float kCardPictureScale = 0.9f;  // the top picture of a card reward
constexpr float kCardPictureSize = 2.0f;   // a card's face is shown at twice its atlas size
constexpr float kGemPictureSize = 150.0f;  // canvas units

// Accepts a control whose button sits on the object itself or below it, and does nothing if there
// is none. The listener keeps a Ref, so a press after the panel is gone is ignored.
void Bind(const Engine::Ref<Engine::GameObject>& control, Engine::Ref<PanelOpenBox> panel,
          void (PanelOpenBox::*action)()) {
    Engine::GameObject* o = control.Get();
    Engine::Button* button = o ? o->GetComponentInChildren<Engine::Button>(true) : nullptr;
    if (button == nullptr) return;
    button->onClick.AddListener([panel, action] {
        if (PanelOpenBox* p = panel.Get()) (p->*action)();
    });
}

// Gives "2 keys left", "1 key left" and, at 0 or below, "No keys left".
std::string KeysText(int keys) {
    if (keys <= 0) return "No keys left";
    return fmt::format("{} {} left", keys, keys == 1 ? "key" : "keys");
}

}  // namespace

// The test to make before OpenChestEffect, which lowers both counts without checking them.
bool PanelOpenBox::CanOpenChest() const {
    return keyCount > 0 && countBox > 0;
}

void PanelOpenBox::Start() {
    // A record set before Start is kept. This has to come before RewardPicture is called, which
    // reads the picture names from it.
    if (dataConfig == nullptr) dataConfig = DataConfigHolder::Installed();
    Engine::Ref<PanelOpenBox> self = this;
    Bind(getMore, self, &PanelOpenBox::Add3Key);
    Bind(notks, self, &PanelOpenBox::Notks);
    Bind(goNext, self, &PanelOpenBox::Next);
    Engine::World& world = gameObject().world();

    // 1. The nine boxes, row by row from the top left.
    countBox = kBoxes;
    const Engine::GameObject* pref = boxPref.Get();
    Engine::GameObject* grid = content.Get();
    if (pref != nullptr && grid != nullptr) {
        for (int i = 0; i < kBoxes; ++i) {
            Engine::GameObject* copy = world.Instantiate(*pref, grid);
            copy->SetName(kChestBoxName + std::to_string(i));
            if (auto* rect = copy->GetComponent<Engine::RectTransform>()) {
                // Column i % 3 and row i / 3, shifted so that box 4 is at the centre: box 0 lies
                // at (-boxSpacing, +boxSpacing) and box 5 at (+boxSpacing, 0).
                rect->SetAnchoredPosition({boxSpacing * static_cast<float>(i % 3 - 1),
                                           -boxSpacing * static_cast<float>(i / 3 - 1)});
            }
            // The original is inactive and so is its copy; it is switched on once it is in place.
            copy->SetActive(true);
            BoxKey* box = copy->GetComponent<BoxKey>();
            if (box == nullptr) continue;
            box->Init(i, this);
            listBoxKey.emplace_back(box);
        }
    }
    // 2, 3. Three keys, the player's own; the lucky number; the best rewards won so far.
    keyCount = kKeys;
    // At most three keys count as the player's own: a profile with 5 gives 3 here, and the other 2
    // are left out of this panel.
    heldKeys_ = std::clamp(Profile::CountKeyCollected(), 0, kKeys);
    luckyNumber = Platform::Service<Platform::Random>::Get().Range(1, 2);
    indexReward = Profile::RewardIndex();
    ShowKeys();
    // 4, 5. The best reward at the top, hopping in place.
    if (Engine::UiImage* image = imgBestReward.Get()) {
        // Indexes 0 and 1 are the card rewards; from 2 on the reward is gems, so higher values
        // share picture 2.
        image->sprite = RewardPicture(indexReward < 2 ? indexReward : 2);
        // Takes the size that RewardPicture put into the sprite, so the sprite has to be set
        // first.
        image->SetNativeSize();
        Engine::Transform& t = image->transform();
        if (indexReward < 2) t.SetLocalScale(glm::vec3(kCardPictureScale));
        world.Get<Engine::TweenService>()
            .Jump(t, t.localPosition(), kHopHeight, kHops, kHopSeconds, /*local=*/true)
            .SetLoops(-1);
    }
    if (Engine::Text* name = txtBestReward.Get()) {
        // The test also keeps the index within the two card rewards before kRewardCards is read.
        name->SetText(indexReward < 2 ? CardDisplayName(BoxKey::kRewardCards[indexReward]) + " card"
                                      : fmt::format("{} gems", BoxKey::kBestRewardGems));
    }
}

// Spends one key on one box, the player's own keys before those of a video. The profile is not
// touched here; SpentHeldKey tells which kind the last key was.
void PanelOpenBox::OpenChestEffect() {
    // Noted before the count drops: with one own key left, a test afterwards would say that none
    // was spent.
    spentHeldKey_ = heldKeys_ > 0;
    if (spentHeldKey_) --heldKeys_;
    keyCount -= 1;
    countBox -= 1;
    // Boxes are tested before keys, because both can run out together: three keys and two videos
    // make 9 keys for 9 boxes, and then Continue must show, not another offer.
    if (countBox <= 0) {
        // Every box is open (keys left over or not): nothing more to offer.
        declineCall_.Kill();
        Show(goNext, true);
        Show(getMore, false);
        Show(notks, false);
    } else if (keyCount <= 0) {
        Show(getMore, true);
        Engine::Ref<PanelOpenBox> self = this;
        // The handle is kept so that a watched video, the decline itself or the last box can
        // cancel the wait.
        declineCall_ = gameObject()
                           .world()
                           .Get<Engine::TweenService>()
                           .DelayedCall(
                               kDeclineDelay,
                               [self] {
                                   if (PanelOpenBox* p = self.Get()) Show(p->notks, true);
                               },
                               /*realTime=*/true)
                           .SetTarget(*this);
    }
    ShowKeys();
}

void PanelOpenBox::Add3Key() {
    Engine::Ref<PanelOpenBox> self = this;
    Ads::ShowRewardedVideo("Add3Key", [self](RewardedVideoState state) {
        PanelOpenBox* panel = self.Get();
        if (panel == nullptr || state != RewardedVideoState::Watched) return;
        // heldKeys_ stays as it is, so OpenChestEffect reports these keys as not the player's own.
        panel->keyCount += kKeys;
        panel->ShowKeys();
        // A video watched within the decline's second: the decline must not come up after it.
        panel->declineCall_.Kill();
        Show(panel->getMore, false);
        Show(panel->notks, false);
    });
}

void PanelOpenBox::Notks() {
    declineCall_.Kill();
    if (WinUI* win = winUI.Get()) win->ShowWinPanel();
}

// Has no wait to cancel, unlike Notks: OpenChestEffect ended it before showing this button.
void PanelOpenBox::Next() {
    if (WinUI* win = winUI.Get()) win->ShowWinPanel();
}

// Lights slot i while i is below keyCount, so 2 keys light slots 0 and 1. Called after each change
// of keyCount to keep the icons and the text in step.
void PanelOpenBox::ShowKeys() {
    for (size_t i = 0; i < listKey.size(); ++i) {
        Engine::GameObject* icon = listKey[i].Get();
        if (icon == nullptr || icon->childCount() == 0) continue;
        icon->child(0)->SetActive(static_cast<int>(i) < keyCount);
    }
    if (Engine::Text* t = txtKeys.Get()) t->SetText(KeysText(keyCount));
}

// A missing record, an index outside the list and a name without a picture all end at the gem, so
// callers get a picture in each case.
Engine::Sprite PanelOpenBox::RewardPicture(int index) const {
    const std::vector<std::string>* pictures = dataConfig ? &dataConfig->DataConfig.listImgReward : nullptr;
    Engine::Sprite sprite;
    if (pictures != nullptr && index >= 0 && index < static_cast<int>(pictures->size()))
        sprite = ScreenParts::AvatarSprite((*pictures)[static_cast<size_t>(index)]);
    // No picture of that name in the atlas (the gem reward's): the skin's gem.
    if (sprite.name.empty()) sprite = Skin::IconSprite(IconKind::Gem);
    // True only when the name begins with "card/". Tested after the gem fallback, so the size
    // below fits the picture really used.
    const bool card = sprite.name.rfind("card/", 0) == 0;
    sprite.nativeSize =
        card ? glm::vec2(kCardFaceWidth, kCardFaceHeight) * kCardPictureSize : glm::vec2(kGemPictureSize);
    return sprite;
}

}  // namespace Kestrune
