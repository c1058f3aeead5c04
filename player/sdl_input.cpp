// Event translation. Touch drives the pointer itself, so SDL's mouse events made from touches
// are skipped (otherwise every tap would arrive twice).
#include "player/sdl_input.h"

#include "engine/world.h"

namespace Kestrune::Player {

// Turns SDL events into engine input and requests for the window loop. Handle brings mouse and
// finger positions into one pixel space, feeds them to the world's input, and sends key codes
// through KeyFromSdl first. The state kept between events is the finger acting as the pointer and
// whether focus is lost; losing focus clears the first, so a touch never carries over a pause.
// Quit, full screen and pause are only noted in the actions for the caller to carry out.
Engine::Key KeyFromSdl(SDL_Keycode key) {
    using Engine::Key;
    // Works by offset, so the engine's letters have to be consecutive as SDL's are: SDLK_c is 2
    // past SDLK_a and gives Key::A + 2. The digits and F1 to F12 below rely on the same rule.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        default:
            return Key::Unknown;
    }
}

void SdlInput::Handle(const SDL_Event& event, int width, int height, WindowActions& actions) {
    Engine::Input& input = world_.input();
    const auto h = static_cast<float>(height);
    // Mouse coordinates: window units from the top-left, to drawable pixels from the bottom-left.
    auto pixel = [&](int x, int y) {
        // The extra 1 keeps the top row inside the image: with a height of 720 and a scale of 1, y
        // = 0 becomes 719 and y = 719 becomes 0.
        return glm::vec2(static_cast<float>(x) * scale_.x, h - 1.0f - static_cast<float>(y) * scale_.y);
    };
    switch (event.type) {
        case SDL_QUIT:
            actions.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.FeedPointerDown(pixel(event.button.x, event.button.y));
            } else {
                input.FeedPointerUp(pixel(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.FeedPointerMove(pixel(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // size and need no pixel scale: y = 0.25 at a height of 720 becomes 540.
            const glm::vec2 p(event.tfinger.x * static_cast<float>(width), (1.0f - event.tfinger.y) * h);
            const int finger = static_cast<int>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                input.FeedTouch(finger, Engine::TouchPhase::Began, p);
                // The first finger down also acts as the pointer. Further fingers are fed as
                // touches only, so a second one cannot make the pointer jump.
                if (!primaryFinger_) {
                    primaryFinger_ = event.tfinger.fingerId;
                    input.FeedPointerDown(p);
                }
            } else if (event.type == SDL_FINGERMOTION) {
                input.FeedTouch(finger, Engine::TouchPhase::Moved, p);
                if (primaryFinger_ == event.tfinger.fingerId) input.FeedPointerMove(p);
            } else {
                input.FeedTouch(finger, Engine::TouchPhase::Ended, p);
                // Lifting the primary finger does not promote another that is still down; the next
                // finger to land takes over.
                if (primaryFinger_ == event.tfinger.fingerId) {
                    input.FeedPointerUp(p);
                    primaryFinger_.reset();
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key counts as one press.
            if (event.key.repeat != 0) break;
            const SDL_Keycode code = event.key.keysym.sym;
            const Engine::Key key = KeyFromSdl(code);
            if (event.type == SDL_KEYDOWN) {
                if (code == SDLK_F11) actions.toggleFullscreen = true;
                // Escape is fed twice, as the back action and as a key. Android's back has no
                // entry in KeyFromSdl, so it gives the back action alone.
                if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) input.FeedBack();
                if (key != Engine::Key::Unknown) input.FeedKeyDown(key);
            } else if (key != Engine::Key::Unknown) {
                input.FeedKeyUp(key);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // The paused_ checks keep the pause and resume calls paired even if SDL repeats a
            // focus event.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
                paused_ = true;
                // Releases that happen while another window has focus may not arrive here, so
                // everything held is let go now. With the primary finger forgotten, its late
                // FINGERUP cannot release the pointer a second time.
                primaryFinger_.reset();
                input.ReleaseAll();
                world_.SetApplicationPaused(true);
                actions.paused = true;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
                paused_ = false;
                world_.SetApplicationPaused(false);
                actions.paused = false;
            }
            break;
        default:
            break;
    }
}

}  // namespace Kestrune::Player
