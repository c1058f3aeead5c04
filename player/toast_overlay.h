// Toasts on the desktop: the messages of the toast service drawn as a UI overlay, newest at the
// bottom, each on a dark rounded band that fades out in its last 0.3 s.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/desktop_toast.h"

namespace Kestrune::Engine {
class Font;
class UiDrawList;
}  // namespace Kestrune::Engine

namespace Kestrune::Player {

inline constexpr float kToastFadeSeconds = 0.3f;

// Adds a band and a line of text per message to `ui` for a screen of that size (pixels). `font`
// measures the bands (null: bands as wide as the screen allows).
void DrawToasts(const std::vector<Platform::ActiveToast>& toasts, Engine::UiDrawList& ui, glm::ivec2 screen,
                Engine::Font* font);

}  // namespace Kestrune::Player
