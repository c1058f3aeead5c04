// SDL events as the game sees them: pointer in bottom-left pixels, keys, back, touch and focus.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"
#include "player/sdl_input.h"

namespace Kestrune::Player {
namespace {

// Builds SDL events by hand and feeds them to SdlInput, which passes input on to the world and
// reports window matters through WindowActions. Input becomes visible only after
// world.input().Snapshot(), so the tests feed first, take a snapshot and then check. Pause, quit
// and fullscreen are read straight from what Feed returns.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event Focus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
// unlike the mouse's whole window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Each event gets fresh actions, so what comes back was caused by that event alone. The window
    // is taken as 540 x 960 pixels throughout.
    WindowActions Feed(const SDL_Event& e) {
        WindowActions actions;
        input.Handle(e, 540, 960, actions);
        return actions;
    }
    Engine::World world;
    // Built from the world, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    SdlInput input{world};
};

TEST_F(SdlInputTest, MouseIsThePointerWithTheOriginAtTheBottomLeft) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0));
    world.input().Snapshot();
    EXPECT_TRUE(world.input().pointerDown());
    // Rows are flipped as 960 - 1 - y, so row 0 becomes 959 and row 959 becomes 0.
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(10, 959)) << "SDL's top row is our highest";
    Feed(Mouse(SDL_MOUSEMOTION, 20, 959));
    Feed(Mouse(SDL_MOUSEMOTION, 99, 99, SDL_TOUCH_MOUSEID));
    world.input().Snapshot();
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(20, 0))
        << "mouse events made from touches are skipped";
    Feed(Mouse(SDL_MOUSEBUTTONUP, 20, 959));
    world.input().Snapshot();
    EXPECT_TRUE(world.input().pointerUp());

    input.SetPixelScale({2.0f, 2.0f});  // a high-density screen: 270 x 480 window units
    Feed(Mouse(SDL_MOUSEMOTION, 100, 0));
    world.input().Snapshot();
    // The scale applies before the flip: x is 100 * 2 = 200, and row 0 stays the top row, 959.
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(200, 959));
}

TEST_F(SdlInputTest, FirstFingerDrivesThePointer) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Feed(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    world.input().Snapshot();
    EXPECT_EQ(world.input().touchCount(), 2);
    // x is 0.5 * 540 = 270, and y is 960 - 0.25 * 960 = 720. Finger 8 went down later, so it adds
    // to the touch count but leaves the pointer alone.
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(270, 720));
    Feed(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f));
    Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    world.input().Snapshot();
    EXPECT_TRUE(world.input().pointerUp());
    // This is where finger 7 lifted; finger 8's move would have given about 486, 96.
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(270, 480))
        << "the second finger did not move the pointer";
}

TEST_F(SdlInputTest, KeysBackAndWindowActions) {
    struct Case {
        SDL_Keycode code;
        Engine::Key key;
    };
    // The keypad plus shares a key with the ordinary plus, and a key without a counterpart gives
    // Unknown.
    for (const Case& c :
         {Case{SDLK_a, Engine::Key::A}, Case{SDLK_z, Engine::Key::Z}, Case{SDLK_7, Engine::Key::Num7},
          Case{SDLK_F12, Engine::Key::F12}, Case{SDLK_SPACE, Engine::Key::Space},
          Case{SDLK_KP_PLUS, Engine::Key::Plus}, Case{SDLK_RCTRL, Engine::Key::RightControl},
          Case{SDLK_CAPSLOCK, Engine::Key::Unknown}}) {
        EXPECT_EQ(KeyFromSdl(c.code), c.key) << SDL_GetKeyName(c.code);
    }
    Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    world.input().Snapshot();
    EXPECT_TRUE(world.input().backPressed()) << "Escape is the back key";
    EXPECT_TRUE(world.input().keyDown(Engine::Key::Escape));
    EXPECT_TRUE(Feed(Key(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Feed(quit).quit);
}

TEST_F(SdlInputTest, FocusLossPausesAndReleasesEverything) {
    Feed(Key(SDL_KEYDOWN, SDLK_LEFT));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    world.input().Snapshot();
    ASSERT_TRUE(world.input().keyHeld(Engine::Key::Left));
    const WindowActions lost = Feed(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(lost.paused, std::optional<bool>(true));
    EXPECT_TRUE(world.applicationPaused());
    // The releases made on focus loss show only after this snapshot, like other input.
    world.input().Snapshot();
    EXPECT_FALSE(world.input().keyHeld(Engine::Key::Left));
    EXPECT_FALSE(world.input().pointerHeld());
    // An empty `paused` means no change, which is different from false, the order to resume.
    EXPECT_FALSE(Feed(Focus(SDL_WINDOWEVENT_FOCUS_LOST)).paused.has_value()) << "told once";
    EXPECT_EQ(Feed(Focus(SDL_WINDOWEVENT_FOCUS_GAINED)).paused, std::optional<bool>(false));
    EXPECT_FALSE(world.applicationPaused());
}

}  // namespace
}  // namespace Kestrune::Player
