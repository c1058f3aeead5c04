#include "player/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "cards/box_key.h"
#include "cards/card.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/layers.h"
#include "framework/profile.h"
#include "monetisation/ads.h"
#include "platform/log.h"
#include "player/ad_views.h"
#include "player/frame_stats.h"
#include "screens/card_collection.h"
#include "screens/daily_missions.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/hud_panel.h"
#include "screens/lose_ui.h"
#include "screens/panel_open_box.h"
#include "screens/settings_panel.h"
#include "screens/win_ui.h"

namespace Kestrune::Player {

namespace {

using Engine::GameObject;

constexpr double kStartDelay = 0.5;     // seconds the bot looks at the home screen before the drag
constexpr double kStrategyDelay = 2.3;  // the camera's turn to the battlefield
constexpr float kLookAhead = 16.0f;     // world units of track the bot plans over
constexpr float kSteerGain = 0.2f;      // share of the runner's lane error corrected per frame
constexpr float kSteerScale = 0.03f;    // world units of steering per pointer pixel
constexpr int kMaxDropTries = 3;        // drops of one card over an empty circle before another spot
constexpr int kMaxDropRounds = 5;       // rounds over every unit before a card counts as unplayable
constexpr double kStuckSeconds = 3.0;   // no progress for this long: give the wanted lane up
constexpr float kProgress = 0.5f;       // world units along the track that count as progress
constexpr float kGiveUpWidth = 1.0f;    // world units: how far a given-up lane's penalty reaches
constexpr float kGiveUpReach = 6.0f;    // world units past the stuck place where given-up lanes are forgotten

// What a thing on the track means to a runner: > 0 worth running into, < 0 worth avoiding.
float Worth(const GameObject& object) {
    if (!object.activeInHierarchy()) return 0.0f;
    if (object.CompareTag("Card")) {
        const Card* card = object.GetComponent<Card>();
        // A card already collected counts for nothing, so the bot does not chase it.
        return card != nullptr && !card->isCollect ? 1.0f : 0.0f;
    }
    if (object.CompareTag("Key")) return 0.8f;
    const std::string& name = object.name();
    if (name == "gate") return 0.0f;  // read from its look below
    if (name == "doorButton") return 0.2f;
    // This is the fallback for every active object not matched above, so a new kind of track
    // object is avoided until it gets its own case.
    return -1.5f;  // thief, axe, saw, trap, ball, hand, door
}

// ChooseDrop uses this twice: these cards go to the enemy side, and they aim at the middle of the
// crowd, not at one unit.
bool IsItem(CardType t) {
    return t == CardType::Tnt || t == CardType::Ufo || t == CardType::Meteor || t == CardType::Poison;
}

// The average position of a side's living units, and the unit nearest to it.
const PlayerBase* Centre(const std::vector<PlayerBase*>& side, glm::vec3& centre) {
    if (side.empty()) return nullptr;
    glm::vec3 sum(0.0f);
    for (const PlayerBase* u : side)
        sum += u->transform().position();
    centre = sum / static_cast<float>(side.size());
    const PlayerBase* best = nullptr;
    float bestDistance = 0.0f;
    for (const PlayerBase* u : side) {
        const float d = glm::distance(u->transform().position(), centre);
        if (best == nullptr || d < bestDistance) {
            best = u;
            bestDistance = d;
        }
    }
    return best;
}

// Where to touch a card in the hand: the middle of its touch volume (the face), not its pivot.
glm::vec3 TouchPoint(const Card& card) {
    const Engine::Collider* volume = card.gameObject().GetComponentInChildren<Engine::Collider>();
    if (volume == nullptr) return card.transform().position();
    // The collider's center is in its own local space, so it has to go through the collider's
    // transform to become a world position.
    return volume->transform().TransformPoint(volume->center());
}

// A settings panel left open over the home screen (a person pressed the gear while the bot plays)
// would take the drag that starts the run: the bot closes it first. True while one is up.
bool CloseSettingsPanel(Engine::World& world) {
    if (SettingsPanel::Find(world) == nullptr) return false;
    if (Engine::UiDriver::Press(world, SettingsPanel::kCloseName).ok())
        Platform::Log::Info("autoplay: closed the settings at {:.1f} s", world.time().time);
    return true;
}

}  // namespace

Autoplay::Autoplay(Engine::World& world, int levels) : world_(world), levels_(levels) {}

glm::vec2 Autoplay::screenSize() const {
    const glm::ivec2 size = world_.Get<Engine::RenderRegistry>().screenSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

glm::vec2 Autoplay::ToScreen(const glm::vec3& position) const {
    const PlayerController* runner = PlayerController::Instance();
    const Engine::Camera* camera = runner != nullptr ? runner->camera.Get() : nullptr;
    if (camera == nullptr) return screenSize() * 0.5f;
    const auto& registry = world_.Get<Engine::RenderRegistry>();
    const glm::ivec2 size = registry.screenSize();
    const glm::vec3 p = camera->WorldToScreenPoint(position, size.x, size.y, registry.safeArea());
    return {p.x, p.y};
}

std::optional<glm::vec2> Autoplay::CardPressPoint(const Card& card) const {
    const glm::vec2 middle = ToScreen(TouchPoint(card));
    const auto* volume = card.gameObject().GetComponentInChildren<Engine::BoxCollider>();
    const PlayerController* runner = PlayerController::Instance();
    const Engine::Camera* camera = runner != nullptr ? runner->camera.Get() : nullptr;
    auto& registry = world_.Get<Engine::RenderRegistry>();
    if (volume == nullptr || camera == nullptr) return middle;
    const Engine::Transform& t = volume->transform();
    for (const float up : {0.0f, 0.15f, 0.3f, 0.4f, 0.47f}) {
        const glm::vec2 at =
            up == 0.0f
                ? middle
                : ToScreen(t.TransformPoint(volume->center() + glm::vec3(0.0f, volume->size().y * up, 0.0f)));
        if (!registry.safeArea().Contains(at)) continue;
        Engine::RaycastHit hit;
        // As the runner takes a touch: the cards first, whatever stands between them and the camera.
        if (world_.Get<Engine::PhysicsWorld>().Raycast(camera->ScreenPointToRay(at, registry), hit,
                                                       Engine::PhysicsWorld::kInfinity, Layers::CardMask) &&
            hit.collider == volume)
            return at;
    }
    return std::nullopt;
}

void Autoplay::Press(glm::vec2 at) {
    // A press while the finger is down first ends the old touch, so downs and ups stay paired.
    // This must come before pointer_ changes, because Release lifts the finger at pointer_.
    if (held_) Release();
    pointer_ = at;
    world_.input().FeedPointerDown(at);
    held_ = true;
}

void Autoplay::Move(glm::vec2 to) {
    pointer_ = to;
    world_.input().FeedPointerMove(to);
}

void Autoplay::Release() {
    // Does nothing when the finger is already up, so any stage may call it without feeding a
    // second pointer-up.
    if (!held_) return;
    world_.input().FeedPointerUp(pointer_);
    held_ = false;
}

void Autoplay::BeforeFrame() {
    if (done()) {
        Release();
        return;
    }
    NoteMissions();
    if (WatchRewardedVideo()) return;
    const double now = world_.time().time;
    Gameplay* gameplay = Gameplay::Instance();
    GameController* controller = GameController::Instance();
    PlayerController* runner = PlayerController::Instance();
    if (gameplay == nullptr || controller == nullptr || runner == nullptr) {
        Release();
        stage_ = Stage::WaitForLevel;
        return;
    }
    if (gameplay->gameObject().id().Packed() != levelSeen_) {
        levelSeen_ = gameplay->gameObject().id().Packed();
        BeginLevel();
    }
    for (const Card* card : runner->listCard)
        cardsSeen_.insert(card->gameObject().id().Packed());
    current_.cardsCollected = static_cast<int>(cardsSeen_.size());

    switch (stage_) {
        case Stage::WaitForLevel:
            WaitToStart(now);
            break;
        case Stage::StartRun:
            StartRun(now, *controller);
            break;
        case Stage::Run:
            if (controller->currentState == GameState::Running) {
                Steer();
            } else {
                Release();
                SetStage(controller->currentState == GameState::Combat ? Stage::Combat : Stage::Strategy);
            }
            break;
        case Stage::Strategy:
            if (controller->currentState == GameState::Combat || controller->currentState == GameState::End) {
                Release();
                drop_ = DropStep::None;
                SetStage(Stage::Combat);
            } else if (now - stageStart_ >= kStrategyDelay) {
                if (drop_ == DropStep::None && (PressTutorial() || PressVideoOffer())) break;
                PlayHand();
            }
            break;
        case Stage::Combat:
            if (current_.playersAtCombat == 0 && current_.enemiesAtCombat == 0) {
                current_.playersAtCombat = static_cast<int>(controller->listPlayer.size());
                current_.enemiesAtCombat = static_cast<int>(controller->listEnemy.size());
            }
            break;
        case Stage::Result:
            NoteMultiplier();
            if (HandleChest(now)) break;
            if (now - stageStart_ >= 0.5 && !PressVideoOffer()) PressResultButton();
            break;
    }
    // A level ends for the bot when its result screen is up (the win has raised the level by then).
    if (stage_ != Stage::Result && ResultScreenShown() &&
        (gameplay->state() == Gameplay::State::Win || gameplay->state() == Gameplay::State::Lose)) {
        FinishLevel(gameplay->state() == Gameplay::State::Win);
        SetStage(Stage::Result);
    }
}

void Autoplay::WaitToStart(double now) {
    if (CloseSettingsPanel(world_)) {
        stageStart_ = now;
        return;
    }
    if (PressTutorial() || PressVideoOffer()) return;
    if (VisitCollection(now)) {
        stageStart_ = now;
        return;
    }
    if (HandleHudPanels()) {
        stageStart_ = now;  // the drag waits until the HUD's panels are gone
        return;
    }
    if (now - stageStart_ >= kStartDelay) {
        // The drag on the touch field that starts the run.
        const glm::vec2 size = screenSize();
        Press({size.x * 0.5f, size.y * 0.3f});
        SetStage(Stage::StartRun);
    }
}

void Autoplay::StartRun(double now, const GameController& controller) {
    if (controller.currentState == GameState::Running) {
        current_.coinsSpent = balanceAtStart_ - Profile::CoinAmount();
        // A fresh press once running: the runner takes the press that begins a steer.
        Release();
        Press({screenSize().x * 0.5f, screenSize().y * 0.3f});
        SetStage(Stage::Run);
    } else if (now - stageStart_ < 2.0) {
        // A drag: a little further each frame, past the toolkit's drag threshold.
        if (pointer_.x < screenSize().x * 0.5f + 40.0f) Move(pointer_ + glm::vec2(8.0f, 0.0f));
    } else {
        Release();
        SetStage(Stage::WaitForLevel);
    }
}

bool Autoplay::ResultScreenShown() const {
    for (const WinUI* screen : world_.FindObjectsOfType<WinUI>()) {
        if (screen->gameObject().activeInHierarchy()) return true;
    }
    for (const LoseUI* screen : world_.FindObjectsOfType<LoseUI>()) {
        if (screen->gameObject().activeInHierarchy()) return true;
    }
    return false;
}

bool Autoplay::PressTutorial() {
    // A step's answer plays out before the next tap, as a player reads it.
    if (world_.time().time < tutorialWaitUntil_) return true;
    // The tutorials' buttons, as a new player taps them: the upgrade steps of level 2, the start
    // cards' steps (the latest one up first: the card stays up beside "use"), the chicken card's
    // "Got it".
    for (const char* name : {kTutorialDamageButtonName, kTutorialHpButtonName, kSelectCardConfirmButtonName,
                             kTutorialSlotButtonName, kTutorialUseButtonName, kTutorialCardButtonName,
                             kChickenConfirmButtonName}) {
        if (Engine::UiDriver::FindAll(world_, name).empty()) continue;
        if (held_) Release();
        const Engine::UiPressResult pressed = Engine::UiDriver::Press(world_, name);
        if (!pressed.ok()) continue;
        pointer_ = pressed.screenPoint;
        tutorialWaitUntil_ = world_.time().time + 0.6;
        Platform::Log::Info("autoplay: tutorial step {} at {:.1f} s", name, world_.time().time);
        return true;
    }
    return false;
}

void Autoplay::NoteMultiplier() {
    // What the win screen shows: the multiplier the video paid, the level bonus.
    for (const WinUI* screen : world_.FindObjectsOfType<WinUI>()) {
        if (reports_.empty()) return;
        if (screen->adsCliked) reports_.back().multiplier = screen->multiply;
        reports_.back().bonus = screen->levelBonus;
    }
}

void Autoplay::SetStage(Stage stage) {
    static constexpr const char* kNames[] = {
        "waiting for the level", "starting the run",   "running",
        "playing the hand",      "watching the fight", "on the result screen"};
    if (stage != stage_)
        Platform::Log::Info("autoplay: {} at {:.1f} s", kNames[static_cast<int>(stage)], world_.time().time);
    stage_ = stage;
    stageStart_ = world_.time().time;
}

void Autoplay::BeginLevel() {
    Release();
    if (awaitingPayout_ && !reports_.empty()) {
        reports_.back().coinsPaid = Profile::CoinAmount() - balanceAtResult_;
        awaitingPayout_ = false;
    }
    balanceAtStart_ = Profile::CoinAmount();
    current_ = AutoplayLevelReport{};
    current_.level = Profile::Level();
    if (FrameStats* stats = world_.TryGet<FrameStats>(); stats != nullptr && stats->reported) stats->Mark();
    levelStart_ = world_.time().time;
    stageStart_ = levelStart_;
    stage_ = Stage::WaitForLevel;
    drop_ = DropStep::None;
    collectionVisited_ = false;
    dropCardId_ = 0;
    cardsSeen_.clear();
    cardsUsed_.clear();
    offersPressed_.clear();
    hudLevelPresses_.clear();
    hudWaitUntil_ = 0.0;
    bestZTime_ = -1.0;
    givenUp_.clear();
}

void Autoplay::Steer() {
    PlayerController* runner = PlayerController::Instance();
    const glm::vec3 at = runner->transform().position();
    NoteProgress(at);
    const float lane = ChooseLane(at);
    wantedLane_ = lane;
    // Closed loop on what the player sees: move the finger by the share of the lane error that
    // the steering turns into the runner's target, so knock-backs and drag restarts need no care.
    const float dx = (lane - at.x) * kSteerGain / kSteerScale;
    const glm::vec2 size = screenSize();
    glm::vec2 to = pointer_;
    to.x = std::clamp(pointer_.x + dx, 0.0f, size.x - 1.0f);
    if (!held_) {
        Press(to);
    } else if (std::abs(to.x - pointer_.x) > 0.01f) {
        Move(to);
    }
}

void Autoplay::NoteProgress(const glm::vec3& runner) {
    const double now = world_.time().time;
    if (bestZTime_ < stageStart_ || runner.z > bestZ_ + kProgress) {
        bestZ_ = runner.z;
        bestZTime_ = now;
    }
    if (!givenUp_.empty() && runner.z > givenUpZ_ + kGiveUpReach) givenUp_.clear();
    if (now - bestZTime_ >= kStuckSeconds) {
        // Held in place: whatever keeps knocking the runner back lies on the lane it wants.
        Platform::Log::Info("autoplay: no progress for {:.0f} s at z {:.1f}; giving up the lane at x {:.2f}",
                            kStuckSeconds, bestZ_, wantedLane_);
        givenUp_.push_back(wantedLane_);
        givenUpZ_ = bestZ_;
        bestZTime_ = now;
    }
}

float Autoplay::ChooseLane(const glm::vec3& runner) const {
    const Level* level = Level::Instance();
    const GameObject* track = level != nullptr ? level->gameObject().FindChild("Track") : nullptr;
    const float border = PlayerController::Instance()->border;
    float bestLane = runner.x, bestScore = -1e9f;
    for (float lane = -border + 0.25f; lane <= border - 0.25f + 1e-4f; lane += 0.25f) {
        float score = -0.02f * std::abs(lane - runner.x);  // keep still when nothing matters
        for (const float given : givenUp_) {
            const float d = (lane - given) / kGiveUpWidth;
            score -= 3.0f * std::exp(-d * d);  // outweighs any card or key
        }
        if (track != nullptr) {
            for (size_t i = 0; i < track->childCount(); ++i) {
                const GameObject& object = *track->child(i);
                const glm::vec3 p = object.transform().position();
                const float ahead = p.z - runner.z;
                if (ahead < -0.5f || ahead > kLookAhead) continue;
                const float worth = Worth(object);
                if (worth == 0.0f) continue;
                const float width = worth < 0.0f ? 1.1f : 0.8f;
                const float near = 1.0f - ahead / (kLookAhead + 1.0f);
                const float d = (lane - p.x) / width;
                score += worth * near * std::exp(-d * d);
            }
        }
        if (score > bestScore) {
            bestScore = score;
            bestLane = lane;
        }
    }
    return bestLane;
}

bool Autoplay::ChooseDrop(const Card& card, glm::vec3& where) const {
    const GameController* controller = GameController::Instance();
    const CardType t = card.cardType;
    bool onEnemy = IsItem(t) || t == CardType::Chicken;
    // For the amount cards the sign picks the side: a negative amount goes to the enemy, any other
    // to the own squad.
    if (t == CardType::PlusN) onEnemy = card.amount < 0.0f;
    if (t == CardType::xN) onEnemy = card.amount < 0.0f;
    const auto& side = onEnemy ? controller->listEnemy : controller->listPlayer;
    glm::vec3 centre(0.0f);
    const PlayerBase* unit = Centre(side, centre);
    // With nobody on the chosen side there is no target; PlayHand then stays at None and asks
    // again next frame.
    if (unit == nullptr) return false;
    // Army-size and item cards work on a crowd: aim at the middle of it; others on one unit.
    const bool crowd = IsItem(t) || t == CardType::xN;
    where = crowd ? centre : unit->transform().position();
    if (dropTries_ > 0) {
        // The circle found nobody there: try the units themselves, one after another.
        where = side[static_cast<size_t>(dropTries_) % side.size()]->transform().position();
    }
    return true;
}

void Autoplay::PlayHand() {
    PlayerController* runner = PlayerController::Instance();
    switch (drop_) {
        case DropStep::None: {
            if (runner->listCard.empty() || runner->isTutorial) return;
            // The first card a press reaches (a wide fan's outer cards may lie out of the view).
            const Card* card = nullptr;
            glm::vec2 at(0.0f);
            for (const Card* c : runner->listCard) {
                if (const std::optional<glm::vec2> p = CardPressPoint(*c)) {
                    card = c;
                    at = *p;
                    break;
                }
            }
            if (card == nullptr) {
                card = runner->listCard.front();
                at = ToScreen(TouchPoint(*card));
            }
            if (card->gameObject().id().Packed() != dropCardId_) dropTries_ = 0;
            dropCardId_ = card->gameObject().id().Packed();
            if (!ChooseDrop(*card, dropTarget_)) return;
            Press(at);
            drop_ = DropStep::Press;
            dropFrames_ = 0;
            break;
        }
        case DropStep::Press:
            if (++dropFrames_ >= 2) {
                drop_ = DropStep::Carry;
                dropFrames_ = 0;
            }
            break;
        case DropStep::Carry: {
            constexpr int kCarryFrames = 10;
            const glm::vec2 target = ToScreen(dropTarget_);
            ++dropFrames_;
            Move(pointer_ + (target - pointer_) / static_cast<float>(kCarryFrames - dropFrames_ + 1));
            if (dropFrames_ >= kCarryFrames) {
                drop_ = DropStep::Hover;
                dropFrames_ = 0;
            }
            break;
        }
        case DropStep::Hover:
            Move(ToScreen(dropTarget_));
            if (++dropFrames_ >= 4) {
                Release();
                drop_ = DropStep::Release;
                dropFrames_ = 0;
            }
            break;
        case DropStep::Release:
            if (++dropFrames_ >= 2) {
                const bool stillInHand =
                    std::any_of(runner->listCard.begin(), runner->listCard.end(),
                                [&](const Card* c) { return c->gameObject().id().Packed() == dropCardId_; });
                if (stillInHand) {
                    ++dropTries_;
                    if (dropTries_ > kMaxDropTries * 4) {
                        dropTries_ = 0;
                        // Every unit it could act on was tried, round after round: the hand cannot
                        // empty, so the level can never reach its fight. Say so and end the run.
                        if (++dropRounds_ >= kMaxDropRounds) {
                            stuck_ = true;
                            Platform::Log::Error(
                                "autoplay: level {} is stuck: no spot on the field takes its {} card "
                                "(the units it acts on are out of the circle's reach); the run ends",
                                Profile::Level(), Name(runner->listCard.front()->cardType));
                        } else {
                            Platform::Log::Warning("autoplay: no spot on the field takes the card; waiting");
                        }
                    }
                } else {
                    dropRounds_ = 0;
                    cardsUsed_.insert(dropCardId_);  // the card may be gone: only its id is read
                    current_.cardsUsed = static_cast<int>(cardsUsed_.size());
                    dropTries_ = 0;
                }
                drop_ = DropStep::Settle;
                dropFrames_ = 0;
            }
            break;
        case DropStep::Settle:
            if (++dropFrames_ >= 30) drop_ = DropStep::None;  // let the card's change play out
            break;
    }
}

void Autoplay::PressResultButton() {
    // By its name, as a tester would: only when it is up, pressable and not covered.
    if (held_) Release();
    const Engine::UiPressResult pressed = Engine::UiDriver::Press(world_, kResultButtonName);
    if (!pressed.ok()) return;  // not pressable yet (still popping in): look again next frame
    pointer_ = pressed.screenPoint;
    stageStart_ = world_.time().time;
}

bool Autoplay::WatchRewardedVideo() {
    const AdViews* views = world_.FindObjectOfType<AdViews>();
    if (views == nullptr || !views->videoShown()) {
        videoOnScreen_ = false;
        return false;
    }
    if (!videoOnScreen_) {
        Release();  // whatever the finger was doing, the video now covers it
        videoOnScreen_ = true;
    }
    if (views->rewardEarned() && PressUi(views->closeButton())) {
        ++videosWatched_;
        Platform::Log::Info("autoplay: rewarded video watched at {:.1f} s", world_.time().time);
    }
    return true;
}

bool Autoplay::PressVideoOffer() {
    for (const RewardedVideoOffer* offer : world_.FindObjectsOfType<RewardedVideoOffer>()) {
        const uint64_t id = offer->gameObject().id().Packed();
        if (!offer->gameObject().activeInHierarchy() || !offer->enabled() || offersPressed_.count(id) != 0)
            continue;
        // Missions are played out, not bought: the bot claims them when the levels have done them.
        if (offer->place == "SkipTimeDailyMission") continue;
        // A player waits for the offer to show a loaded video before pressing it.
        if (!Ads::RewardedVideoReady()) continue;
        const Engine::Button* button = offer->gameObject().GetComponent<Engine::Button>();
        if (button == nullptr || !button->interactable) continue;
        // Marked only once pressed: an offer still popping in is tried again next frame.
        if (!PressUi(button)) continue;
        offersPressed_.insert(id);
        ++hudPresses_[offer->place];
        return true;
    }
    return false;
}

bool Autoplay::HandleChest(double now) {
    const PanelOpenBox* panel = nullptr;
    for (const PanelOpenBox* p : world_.FindObjectsOfType<PanelOpenBox>()) {
        if (p->gameObject().activeInHierarchy()) panel = p;
    }
    if (panel == nullptr) return false;
    const uint64_t id = panel->gameObject().id().Packed();
    if (id != chestSeen_) {
        chestSeen_ = id;
        ++chest_.chests;
        boxesNoted_.clear();
        chestOfferTried_ = false;
        chestDoneAt_ = -1.0;
        chestWaitUntil_ = now + 0.5;  // the panel comes up
        Platform::Log::Info("autoplay: chest at {:.1f} s", now);
    }
    // What the opened boxes show: their gems, or the best reward's card or gems.
    for (const Engine::Ref<BoxKey>& ref : panel->listBoxKey) {
        const BoxKey* box = ref.Get();
        if (box == nullptr || !box->opened() || !boxesNoted_.insert(box->gameObject().id().Packed()).second)
            continue;
        ++chest_.boxesOpened;
        const Engine::Text* more = box->moreGemTxt.Get();
        if (!box->bestReward()) {
            chest_.gems += box->count;
        } else if (more != nullptr && more->gameObject().activeSelf()) {
            chest_.gems += std::atoi(more->text.c_str());
        } else if (const Engine::Text* name = box->txtRewardName.Get()) {
            chest_.cards.push_back(name->text);
        }
    }
    if (now < chestWaitUntil_) return true;
    if (held_) Release();
    const auto shown = [](const Engine::Ref<GameObject>& o) {
        return o.Get() != nullptr && o->activeInHierarchy();
    };
    const auto press = [&](const std::string& name, double wait) {
        const Engine::UiPressResult pressed = Engine::UiDriver::Press(world_, name);
        if (!pressed.ok()) return false;
        pointer_ = pressed.screenPoint;
        chestWaitUntil_ = now + wait;
        return true;
    };
    if (chestOfferTried_ && panel->keyCount > chestKeysBefore_) {
        ++chest_.keyVideos;
        chestOfferTried_ = false;
    }
    if (panel->keyCount > 0) {
        for (const Engine::Ref<BoxKey>& ref : panel->listBoxKey) {
            const BoxKey* box = ref.Get();
            if (box == nullptr || box->opened()) continue;
            if (press(box->gameObject().name(), 0.4)) chestOfferTried_ = false;
            return true;
        }
    }
    if (shown(panel->goNext)) {
        // A look at what the boxes paid (the best reward's punch plays out), then Continue.
        if (chestDoneAt_ < 0.0) {
            chestDoneAt_ = now;
            Platform::Log::Info("autoplay: every box of the chest open at {:.1f} s", now);
        }
        if (now - chestDoneAt_ >= 1.5) press(kResultButtonName, 0.5);
        return true;
    }
    if (shown(panel->getMore) && !chestOfferTried_) {
        // The wait covers the video's start, or the toast of one not ready.
        if (press(kChestMoreKeysButtonName, 1.5)) {
            chestOfferTried_ = true;
            chestKeysBefore_ = panel->keyCount;
            ++hudPresses_["Add3Key"];
        }
        return true;
    }
    // The video brought no keys (not ready, failed): decline once the decline is up.
    if (chestOfferTried_ && shown(panel->notks) && press(kChestDeclineButtonName, 0.5))
        Platform::Log::Info("autoplay: chest declined at {:.1f} s", now);
    return true;
}

bool Autoplay::HandleHudPanels() {
    const double now = world_.time().time;
    if (now < hudWaitUntil_) return true;
    struct Step {
        const char* button;
        double wait;  // seconds of game time for its effect: panels pop in 0.3 s, a spin takes 4 s
    };
    static constexpr Step kSteps[] = {
        {kClaimOfflineButtonName, 0.6},
        {kClaimBonusButtonName, 0.6},
        {kClaimLuckyButtonName, 0.6},
        {kClaimDailyButtonName, 0.8},
        {kTurnWheelButtonName, 4.8},
        {kCloseLuckyButtonName, 0.6},
        {kCloseDailyButtonName, 0.6},
        {kCloseCollectionButtonName, 0.6},
        {kOpenMissionsTutorialButtonName, 0.6},
        {kMissionTutorialButtonName, 0.6},
        {kClaimBigRewardButtonName, 0.6},
        {kClaimMissionRewardButtonName, 0.6},
        {"MissionClaim0", 0.6},
        {"MissionClaim1", 0.6},
        {"MissionClaim2", 0.6},
        {"MissionAdd0", 0.6},
        {"MissionAdd1", 0.6},
        {"MissionAdd2", 0.6},
        {kCloseMissionsButtonName, 0.6},
    };
    constexpr int kMaxPresses = 6;  // a claim that does nothing (no cell to claim) is left for the close
    for (const Step& step : kSteps) {
        int& pressed = hudLevelPresses_[step.button];
        if (pressed >= kMaxPresses || !Engine::UiDriver::Find(world_, step.button).ok()) continue;
        if (held_) Release();
        if (!Engine::UiDriver::Press(world_, step.button).ok()) continue;
        ++pressed;
        ++hudPresses_[step.button];
        hudWaitUntil_ = now + step.wait;
        Platform::Log::Info("autoplay: HUD {} at {:.1f} s", step.button, now);
        return true;
    }
    // A panel still on its way out covers the touch field for a moment.
    for (const HudPanel* panel : world_.FindObjectsOfType<HudPanel>()) {
        if (panel->gameObject().activeInHierarchy() && panel->closing()) return true;
    }
    return OpenMissions(now);
}

bool Autoplay::OpenMissions(double now) {
    // Opened when its red dot calls (a mission to claim) or when the day's missions wait to be
    // handed out, at most twice a level: the panel's own steps above claim, add and close.
    const GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr || GlobalUI::PanelShown(hud->panelDailyMission.Get())) return false;
    const bool dot = hud->imgRedDotDailyMission && hud->imgRedDotDailyMission->activeInHierarchy();
    const bool handOut = Profile::TakeListMissionDoing().empty() && !Profile::ListIndexDailyMission().empty();
    int& opened = hudLevelPresses_[kOpenMissionsButtonName];
    if ((!dot && !handOut) || opened >= 2 || !Engine::UiDriver::Find(world_, kOpenMissionsButtonName).ok())
        return false;
    if (held_) Release();
    if (!Engine::UiDriver::Press(world_, kOpenMissionsButtonName).ok()) return false;
    ++opened;
    ++hudPresses_[kOpenMissionsButtonName];
    hudWaitUntil_ = now + 0.6;
    Platform::Log::Info("autoplay: HUD {} at {:.1f} s", kOpenMissionsButtonName, now);
    return true;
}

void Autoplay::NoteMissions() {
    // The finished list only grows within a day (a claim appends to it) and empties at a new day.
    const int finished = static_cast<int>(Profile::TakeListMissionFinish().size());
    if (missionsFinishedSeen_ >= 0 && finished > missionsFinishedSeen_)
        missionsClaimed_ += finished - missionsFinishedSeen_;
    missionsFinishedSeen_ = finished;
}

bool Autoplay::VisitCollection(double now) {
    GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr) return false;
    if (!GlobalUI::PanelShown(hud->panelCollection.Get())) {
        if (collectionVisited_ || !Engine::UiDriver::Find(world_, kOpenCollectionButtonName).ok())
            return false;
        if (held_) Release();
        if (!Engine::UiDriver::Press(world_, kOpenCollectionButtonName).ok()) return false;
        collectionVisited_ = true;
        collectionActions_ = collectionLevelled_ = 0;
        toStore_.reset();
        collectionWaitUntil_ = now + 0.6;  // the panel pops in
        Platform::Log::Info("autoplay: collection opened at {:.1f} s", now);
        return true;
    }
    if (now < collectionWaitUntil_) return true;
    constexpr int kMaxActions = 16, kMaxLevelsBought = 3;
    auto press = [&](const Engine::Ref<Engine::Button>& button) {
        const Engine::Button* b = button.Get();
        if (b == nullptr || !b->gameObject().activeInHierarchy() || !b->interactable || !PressUi(b))
            return false;
        ++collectionActions_;
        collectionWaitUntil_ = now + 0.3;
        return true;
    };
    if (collectionActions_ < kMaxActions) {
        const std::vector<CardInformation*> cards = world_.FindObjectsOfType<CardInformation>();
        for (CardInformation* card : cards) {
            if (press(card->btnUnlock) || press(card->btnUnlockGem)) {
                ++cardsUnlocked_;
                Platform::Log::Info("autoplay: card {} unlocked", Name(card->kind()));
                return true;
            }
        }
        for (CardInformation* card : cards) {
            const bool canLevel =
                card->cardInfo.isUnlock && card->imgArrowUp && card->imgArrowUp->activeSelf();
            const bool offered = card->objInfoLvUp && card->objInfoLvUp->activeSelf();
            if (collectionLevelled_ >= kMaxLevelsBought || !(canLevel || offered)) continue;
            if (hud->currentCard.Get() != card) {
                if (press(card->btnCard)) return true;
                continue;
            }
            if (press(card->btnLvUp)) {
                ++cardsLevelled_;
                ++collectionLevelled_;
                toStore_ = card->kind();
                Platform::Log::Info("autoplay: card {} levelled from {}", Name(card->kind()),
                                    card->cardInfo.currentLevel);
                return true;
            }
        }
        // The card levelled last goes into the third slot: selected, "use", the slot.
        if (toStore_ && hud->listSelectedCard.size() >= 3) {
            CardSelectedInfo* slot = hud->listSelectedCard[2].Get();
            CardInformation* selected = hud->currentCard.Get();
            if (slot != nullptr && slot->canInteract && selected != nullptr &&
                selected->kind() == *toStore_) {
                const Engine::Button* b = slot->gameObject().GetComponent<Engine::Button>();
                if (b != nullptr && PressUi(b)) {
                    ++collectionActions_;
                    collectionWaitUntil_ = now + 0.3;
                    ++startCardsStored_;
                    Platform::Log::Info("autoplay: start card 3 is {}", Name(*toStore_));
                    toStore_.reset();
                    return true;
                }
            } else if (selected != nullptr && selected->kind() == *toStore_ &&
                       (press(selected->btnUse) || press(selected->btnUseAd))) {
                return true;
            }
            toStore_.reset();  // not on screen or not usable: the slot keeps its card
        }
    }
    if (held_) Release();
    if (Engine::UiDriver::Press(world_, kCloseCollectionButtonName).ok()) {
        collectionWaitUntil_ = now + 0.6;
        Platform::Log::Info("autoplay: collection closed at {:.1f} s", now);
    }
    return true;
}

bool Autoplay::PressUi(const void* wanted) {
    if (wanted == nullptr) return false;
    auto& ui = world_.Get<Engine::UiSystem>();
    const glm::vec2 size = ui.screenSize();
    for (float y = size.y * 0.02f; y < size.y; y += size.y * 0.02f) {
        for (float x = size.x * 0.05f; x < size.x; x += size.x * 0.05f) {
            const Engine::PointerTarget* target = ui.TargetAt({x, y});
            if (target == nullptr) continue;
            if (static_cast<const void*>(dynamic_cast<const Engine::Button*>(target)) != wanted) continue;
            Press({x, y});
            Release();
            return true;
        }
    }
    return false;
}

void Autoplay::FinishLevel(bool won) {
    if (stage_ == Stage::Result) return;
    Release();
    const GameController* controller = GameController::Instance();
    current_.result = won ? "win" : "lose";
    current_.seconds = world_.time().time - levelStart_;
    current_.playersAtEnd = static_cast<int>(controller->listPlayer.size());
    current_.enemiesAtEnd = static_cast<int>(controller->listEnemy.size());
    if (Gameplay* gameplay = Gameplay::Instance()) current_.coinsEarned = gameplay->CoinsEarned;
    if (const FrameStats* stats = world_.TryGet<FrameStats>(); stats != nullptr && stats->reported)
        current_.worstFrameMs = stats->worstSinceMark() * 1e3;
    reports_.push_back(current_);
    balanceAtResult_ = Profile::CoinAmount();
    awaitingPayout_ = true;
    Platform::Log::Info(
        "autoplay: level {} {} in {:.1f} s; cards {} collected, {} used; units {} v {} at combat, {} v {} at "
        "the end; {} coins",
        current_.level, current_.result, current_.seconds, current_.cardsCollected, current_.cardsUsed,
        current_.playersAtCombat, current_.enemiesAtCombat, current_.playersAtEnd, current_.enemiesAtEnd,
        current_.coinsEarned);
}

std::string Autoplay::ReportJson() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    int won = 0;
    for (const AutoplayLevelReport& r : reports_) {
        won += r.result == "win" ? 1 : 0;
        levels.push_back(
            {{"level", r.level},
             {"result", r.result},
             {"seconds", std::round(r.seconds * 100.0) / 100.0},
             {"cardsCollected", r.cardsCollected},
             {"cardsUsed", r.cardsUsed},
             {"unitsAtCombatStart", {{"player", r.playersAtCombat}, {"enemy", r.enemiesAtCombat}}},
             {"unitsAtCombatEnd", {{"player", r.playersAtEnd}, {"enemy", r.enemiesAtEnd}}},
             {"coinsEarned", r.coinsEarned},
             {"coinsSpent", r.coinsSpent},
             {"multiplier", r.multiplier},
             {"bonus", r.bonus},
             {"coinsPaid", r.coinsPaid}});
        // Wall-clock time, so only when asked for (--stats): reports are otherwise the same run
        // after run, and a replay's equals its recording's.
        if (r.worstFrameMs >= 0.0) levels.back()["worstFrameMs"] = std::round(r.worstFrameMs * 10.0) / 10.0;
    }
    nlohmann::ordered_json doc;
    doc["levels"] = levels;
    doc["won"] = won;
    doc["lost"] = static_cast<int>(reports_.size()) - won;
    doc["videosWatched"] = videosWatched_;
    doc["hudPresses"] = hudPresses_;
    doc["chest"] = {{"chests", chest_.chests},
                    {"boxesOpened", chest_.boxesOpened},
                    {"keyVideos", chest_.keyVideos},
                    {"gems", chest_.gems},
                    {"cards", chest_.cards}};
    doc["collection"] = {{"cardsUnlocked", cardsUnlocked_},
                         {"cardsLevelled", cardsLevelled_},
                         {"startCardsStored", startCardsStored_}};
    doc["missionsClaimed"] = missionsClaimed_;
    doc["stars"] = Profile::StarAmount();
    return doc.dump(2) + "\n";
}

std::string Autoplay::Summary() const {
    int won = 0;
    for (const AutoplayLevelReport& r : reports_)
        won += r.result == "win" ? 1 : 0;
    return "autoplay: " + std::to_string(reports_.size()) + " levels played, " + std::to_string(won) +
           " won, " + std::to_string(static_cast<int>(reports_.size()) - won) + " lost";
}

}  // namespace Kestrune::Player
