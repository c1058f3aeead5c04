// The skin's gallery: every panel, button style and look, icon, bar, switch, badge, text style and
// counter of the skin on one portrait screen, with a lucky wheel that turns (exact drawing of turned
// pictures) and a radial timer that fills. `kestrune --scene ui` shows it; screenshots of it are how
// the look is checked by eye.
#pragma once

#include "engine/component.h"

namespace Kestrune::Engine {
class World;
}

namespace Kestrune {

inline constexpr const char* kUiGallerySceneName = "UiGallery";

// Paints the skin and registers the gallery's engine scene under kUiGallerySceneName.
void RegisterUiGallery(Engine::World& world);

// Turns its interface element about its pivot, in real time.
class UiSpin : public Engine::Component {
public:
    float degreesPerSecond = -60.0f;  // negative: clockwise on the screen
    void Update() override;
};

}  // namespace Kestrune
