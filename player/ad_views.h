// The desktop ad stand-in's views, drawn by the player with the UI toolkit: the banner, an opaque
// black strip across the bottom of the window with a placeholder text, and the rewarded video, a
// full-screen overlay with a title, a 5-second countdown, then "Reward earned", and a close button
// (closing before the end gives no reward). AdViews polls the stand-in once a frame and shows what
// it reports; the looks are in AdViewStyle, so a skin restyles them in one place.
//
// While the banner shows, its height is the screen's safe-area inset (engine/safe_area.h): the 3-D
// view and the game's canvases lie above it and a press on it reaches nothing of the game. It
// spans the whole width of the window, as a phone's banner with a background colour does.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"

namespace Kestrune::Platform {
class DesktopAdMediation;
}

namespace Kestrune::Engine {
class World;
}

namespace Kestrune::Player {

struct AdViewStyle {
    float bannerHeight = 150.0f;  // canvas units of the 1080 x 1920 screen (a phone's 50 dp banner)
    Engine::Colour bannerText{0.85f, 0.85f, 0.85f, 1.0f};
    std::string bannerCaption = "Banner ad (desktop stand-in)";
    Engine::Colour videoBackground{0.04f, 0.04f, 0.06f, 1.0f};
    Engine::Colour videoText{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Colour rewardText{1.0f, 0.85f, 0.2f, 1.0f};
    Engine::Colour closeButton{0.35f, 0.35f, 0.4f, 1.0f};
    int bannerOrder = 900;  // canvas sorting: over every screen
    int videoOrder = 1000;  // over the banner too, as a full-screen video is
};

class AdViews final : public Engine::Component {
public:
    static constexpr const char* kTitle = "Rewarded video";
    static constexpr const char* kRewardEarned = "Reward earned";

    // Builds both views on a new object kept across scene loads, for `mediation` (which must outlive
    // the world).
    static AdViews* Create(Engine::World& world, Platform::DesktopAdMediation& mediation,
                           AdViewStyle style = {});

    // Polls the stand-in, then shows the banner and the video as it reports them, and keeps the
    // safe area to the banner: its height while it shows, none while it does not.
    void Update() override;
    void OnDisable() override;

    bool videoShown() const;
    bool rewardEarned() const;
    Engine::Button* closeButton() const { return closeButton_.Get(); }
    const Engine::Text* countdown() const { return countdown_.Get(); }
    bool bannerShown() const;
    // Screen pixels the banner covers across the bottom (0 while it is not shown).
    float bannerPixels() const;

private:
    void Build(const AdViewStyle& style);
    void Close();

    Platform::DesktopAdMediation* mediation_ = nullptr;
    Engine::Ref<Engine::GameObject> banner_, video_;
    Engine::Ref<Engine::Canvas> bannerCanvas_;
    float bannerHeight_ = 0.0f;  // canvas units
    Engine::Ref<Engine::Text> countdown_;
    Engine::Ref<Engine::GameObject> rewardLabel_;
    Engine::Ref<Engine::Button> closeButton_;
    int shownSeconds_ = -1;
};

}  // namespace Kestrune::Player
