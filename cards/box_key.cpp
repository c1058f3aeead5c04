#include "cards/box_key.h"

#include <algorithm>
#include <string>

#include "battle/gameplay.h"
#include "cards/card_faces.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

constexpr float kPunchSeconds = 1.3f;
constexpr int kPunchVibrations = 10;
constexpr float kCardScale = 1.0f;  // punch of a card reward's picture, per axis
constexpr float kGemScale = 1.3f;   // the gem reward's picture is shown this much larger ...
constexpr float kGemPunch = 1.5f;   // ... and punched this much, per axis
constexpr int kGemsPerStep = 10;    // an ordinary box holds 10 x (1 to 4) gems
constexpr int kMostSteps = 4;

void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(show);
}

void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (Engine::Text* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace

void BoxKey::Init(int _id, BoxKeyPanel* _panelOpenBox) {
    id = _id;
    panelOpenBox = _panelOpenBox;
    count = kGemsPerStep * Platform::Service<Platform::Random>::Get().Range(1, kMostSteps);
    SetText(countTxt, std::to_string(count));
    if (Engine::Button* b = button.Get()) {
        Engine::Ref<BoxKey> self = this;
        b->onClick.AddListener([self] {
            if (BoxKey* box = self.Get()) box->OpenChest();
        });
    }
}

void BoxKey::OpenChest() {
    BoxKeyPanel* panel = panelOpenBox.Get();
    // An opened box pays once: its button is off, and a click from code finds it opened.
    if (panel == nullptr || opened_ || !panel->CanOpenChest()) return;
    panel->OpenChestEffect();
    opened_ = true;
    if (panel->countBox == panel->luckyNumber) {
        best_ = true;
        const int i = Profile::RewardIndex();
        if (Engine::UiImage* image = imgBestReward.Get()) {
            Engine::Transform& t = image->transform();
            Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
            image->sprite = panel->RewardPicture(i <= 1 ? i : 2);
            image->SetNativeSize();
            if (i <= 1) {
                tweens.PunchScale(t, glm::vec3(kCardScale), kPunchSeconds, kPunchVibrations, 1.0f);
            } else {
                t.SetLocalScale(glm::vec3(kGemScale));
                tweens.PunchScale(t, glm::vec3(kGemPunch), kPunchSeconds, kPunchVibrations, 1.0f);
            }
        }
        if (i >= 2) {
            SetText(moreGemTxt, std::to_string(kBestRewardGems));
            if (Engine::Text* t = moreGemTxt.Get()) t->gameObject().SetActive(true);
        }
        if (i <= 1) SetText(txtRewardName, CardDisplayName(kRewardCards[i]));  // gems: "200" says it
        Show(alphabet, true);
        ReceiveCard(i);
    } else {
        Show(gift, true);
        Profile::AddGemAmount(count);
        Gameplay::HudUpdateGem(false);
    }
    Show(chest, false);
    if (Engine::Button* b = button.Get()) b->interactable = false;
    // Only a key the player held comes off the profile's count: the keys of a video were never
    // added to it, so taking them too would leave the count below what the player has (and below 0).
    if (panel->SpentHeldKey()) Profile::AddCountKeyCollected(-1);
}

void BoxKey::ReceiveCard(int index) {
    if (index <= 1) {
        const CardType card = kRewardCards[index];
        // Unlocked at level 1, or kept at the level it has: a card's level never goes down. The
        // record is made first when the collection has not been seeded yet.
        Profile::CreateDataCard(card, true, 1);
        Profile::SaveDataCard(card, true, std::max(1, Profile::TakeDataCharacter(card)));
    } else {
        Profile::AddGemAmount(kBestRewardGems);
        Gameplay::HudUpdateGem(false);
    }
    Profile::AddRewardIndex(1);
}

}  // namespace Kestrune
