// Autoplay: a bot that plays levels through the same input a person gives. Before every frame it
// looks at what a player sees (the runner, the track ahead, the hand, the units on the field, the
// screens) and feeds pointer presses, moves and releases into the world's input: it drags to
// start, steers towards cards, keys and giving gates and around obstacles and taking gates,
// drops each card where it helps (buffs and army-size cards on its own squad, items, divisions
// and chickens on the enemy), opens the chest's boxes (taking its three-more-keys video) and
// presses the result screen's button. It reads no state a player could not see and calls no game
// function. When a screen offers a rewarded video it takes it and watches it to the end (closing it
// once the reward is shown), so its runs cover the reward paths.
// A tool for tests, soak runs and balancing.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/game_types.h"

namespace Kestrune::Engine {
class GameObject;
class World;
}  // namespace Kestrune::Engine

namespace Kestrune {
class Card;
class GameController;
class PlayerBase;
}  // namespace Kestrune

namespace Kestrune::Player {

struct AutoplayLevelReport {
    int level = 0;                                 // the profile's level number when the level began
    std::string result;                            // "win" or "lose"
    double seconds = 0.0;                          // game time from the level's start to its result
    int cardsCollected = 0;                        // cards that entered the hand (track, gates, start cards)
    int cardsUsed = 0;                             // cards dropped on the field and used up
    int playersAtCombat = 0, enemiesAtCombat = 0;  // units of each side when combat began
    int playersAtEnd = 0, enemiesAtEnd = 0;        // and when the level ended
    int coinsEarned = 0;                           // the level's earnings shown on the result screen
    int coinsSpent = 0;          // the balance's fall on the home screen before the run (upgrades bought)
    int multiplier = 1;          // the win screen's multiplier that a watched video paid (1: none)
    int bonus = 0;               // the level bonus the win screen showed (0 on a loss)
    int coinsPaid = 0;           // the balance's rise from the result screen to the next level's start
    double worstFrameMs = -1.0;  // with --stats: the level's worst frame (FrameStats); -1: not measured
};

// What the chests of a run paid, as their opened boxes showed it.
struct AutoplayChestReport {
    int chests = 0;                  // chest panels that came up
    int boxesOpened = 0;             // boxes opened, with the player's keys and a video's
    int keyVideos = 0;               // three-more-keys videos watched to the end
    int gems = 0;                    // gems the opened boxes showed (ordinary and best)
    std::vector<std::string> cards;  // best-reward cards, by the name the box showed
};

class Autoplay {
public:
    // levels: stop after this many results (0: never stop).
    Autoplay(Engine::World& world, int levels);

    // Looks at the world after the last frame and feeds the input of the next one.
    void BeforeFrame();

    // After the last result screen has paid out (so the saved balance holds the last level's coins).
    bool done() const {
        return levels_ > 0 && static_cast<int>(reports_.size()) >= levels_ && !awaitingPayout_;
    }
    // True once a card of the hand could not be played anywhere (the level cannot go on); the run
    // then ends with an error instead of trying for ever.
    bool stuck() const { return stuck_; }
    const std::vector<AutoplayLevelReport>& reports() const { return reports_; }
    // The reports as a JSON document: {"levels": [...], "won": n, "lost": n}.
    std::string ReportJson() const;
    // One line: levels played, won, lost.
    std::string Summary() const;
    // Rewarded videos watched to the end (the reward earned, then closed).
    int videosWatched() const { return videosWatched_; }
    // Daily missions claimed over the run (with or without the video).
    int missionsClaimed() const { return missionsClaimed_; }
    // Presses of the HUD's panel buttons (claims, spins, closes) and video offers, by name, over the run.
    const std::map<std::string, int>& hudPresses() const { return hudPresses_; }
    const AutoplayChestReport& chest() const { return chest_; }

private:
    enum class Stage { WaitForLevel, StartRun, Run, Strategy, Combat, Result };
    enum class DropStep { None, Press, Carry, Hover, Release, Settle };

    glm::vec2 screenSize() const;
    glm::vec2 ToScreen(const glm::vec3& world) const;  // through the level camera
    // Where a player would press a card of the hand: its face's middle, or, when that is out of
    // the view or covered (a wide fan reaches under the banner), the lowest point up the face that
    // a press reaches and whose ray meets this card; none when no such point is found.
    std::optional<glm::vec2> CardPressPoint(const Card& card) const;
    void Press(glm::vec2 at);
    void Move(glm::vec2 to);
    void Release();

    void SetStage(Stage stage);
    void BeginLevel();
    void Steer();
    void NoteProgress(const glm::vec3& runner);
    float ChooseLane(const glm::vec3& runner) const;
    void PlayHand();
    bool ChooseDrop(const Card& card, glm::vec3& where) const;
    // Stage WaitForLevel: closes what covers the home screen, then the drag that starts the run.
    void WaitToStart(double now);
    // Stage StartRun: drags until the level runs (or gives up after 2 s and waits again).
    void StartRun(double now, const GameController& controller);
    bool ResultScreenShown() const;
    void PressResultButton();
    void FinishLevel(bool won);
    // Rewarded videos: true while the ad overlay is up (the bot waits for the reward, then closes
    // the video); PressVideoOffer presses a button offering one (RewardedVideoOffer) not pressed
    // yet in this level and says whether it did.
    bool WatchRewardedVideo();
    bool PressVideoOffer();
    // Presses a tutorial's button when one is up; says whether it did.
    bool PressTutorial();
    // Notes the win screen's watched multiplier and level bonus in the last report.
    void NoteMultiplier();
    // Presses the screen where the UI answers with `wanted`; false when it is nowhere on screen.
    bool PressUi(const void* wanted);
    // The win screen's chest: opens closed boxes while keys are left, takes the three-more-keys
    // video (once per offer; declines when it brought no keys), then continues; true while it is up.
    bool HandleChest(double now);
    // The HUD's panels (offline earnings, daily reward and its doubling, the wheel and its prize,
    // the collection): claims, spins, then closes what is left; true while a panel is up or settling.
    bool HandleHudPanels();
    // The card collection, once a level when its button is up: unlocks and levels what the coins
    // and gems pay for, takes the last card levelled as the third start card, closes; true while
    // it is busy there.
    bool VisitCollection(double now);
    // Opens the mission panel when a mission waits to be claimed or handed out; says whether it did.
    bool OpenMissions(double now);
    // Counts the missions claimed since the last frame.
    void NoteMissions();

    Engine::World& world_;
    int levels_ = 0;
    Stage stage_ = Stage::WaitForLevel;
    std::vector<AutoplayLevelReport> reports_;
    AutoplayLevelReport current_;
    double levelStart_ = 0.0;
    double stageStart_ = 0.0;
    // The gameplay object of the level being played, by id: a new level's object may be made
    // where the last one's was freed.
    uint64_t levelSeen_ = 0;

    bool held_ = false;
    glm::vec2 pointer_{0.0f};

    // Strategy: the drop in progress.
    DropStep drop_ = DropStep::None;
    uint64_t dropCardId_ = 0;  // the card being dropped, by object id
    glm::vec3 dropTarget_{0.0f};
    int dropFrames_ = 0;
    int dropTries_ = 0;
    int dropRounds_ = 0;  // rounds of dropTries_ over every unit without the card being taken
    bool stuck_ = false;
    std::set<uint64_t> cardsSeen_, cardsUsed_;  // cards by object id (Packed), for the same reason

    int balanceAtStart_ = 0;       // coins when the level began
    int balanceAtResult_ = 0;      // coins when its result screen came up
    bool awaitingPayout_ = false;  // the last report's result screen has not paid out yet
    int videosWatched_ = 0;
    int missionsClaimed_ = 0;        // over the run
    int missionsFinishedSeen_ = -1;  // the day's finished list at the last look (-1: not looked yet)
    bool videoOnScreen_ = false;
    std::set<uint64_t> offersPressed_;            // video offers pressed in this level, by object id
    std::map<std::string, int> hudPresses_;       // over the run
    std::map<std::string, int> hudLevelPresses_;  // in this level: a button pressed too often is given up
    double hudWaitUntil_ = 0.0;                   // game time: a pressed panel button's effect plays out

    AutoplayChestReport chest_;
    uint64_t chestSeen_ = 0;         // the chest panel being handled, by object id
    std::set<uint64_t> boxesNoted_;  // its opened boxes already counted, by object id
    bool chestOfferTried_ = false;   // the offer was pressed since the last box opened
    int chestKeysBefore_ = 0;        // the panel's keys when the offer was pressed
    double chestWaitUntil_ = 0.0;    // game time: a box's opening or the offer plays out
    double chestDoneAt_ = -1.0;      // game time the last box was seen open; < 0: boxes left

    double tutorialWaitUntil_ = 0.0;  // game time: a tutorial step's answer plays out

    // The collection: this level's visit and the run's counts.
    bool collectionVisited_ = false;
    int collectionActions_ = 0;         // presses in this visit, bounded so a visit always ends
    int collectionLevelled_ = 0;        // levels bought in this visit
    std::optional<CardType> toStore_;   // the last card levelled, for the third start-card slot
    double collectionWaitUntil_ = 0.0;  // game time
    int cardsUnlocked_ = 0, cardsLevelled_ = 0, startCardsStored_ = 0;

    // Run: the furthest the runner has got, to notice when it is held in place (a trap that
    // knocks it back while the lane it wants lies behind the trap) and give that lane up.
    float bestZ_ = 0.0f;          // world z
    double bestZTime_ = -1.0;     // game time it got there
    float wantedLane_ = 0.0f;     // the lane (world x) the bot last steered for
    std::vector<float> givenUp_;  // lanes given up on the stretch ahead of givenUpZ_
    float givenUpZ_ = 0.0f;
};

}  // namespace Kestrune::Player
