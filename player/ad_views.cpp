// The banner strip and the rewarded-video overlay of the desktop ad stand-in.
#include "player/ad_views.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/render_registry.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "platform/desktop_ad_mediation.h"

namespace Kestrune::Player {

using Engine::UiBuilder;

AdViews* AdViews::Create(Engine::World& world, Platform::DesktopAdMediation& mediation, AdViewStyle style) {
    Engine::GameObject* holder = world.CreateObject("AdViews");
    world.KeepAcrossLoads(holder);
    AdViews* views = holder->AddComponent<AdViews>();
    // AddComponent takes no arguments, so the pointer and the views are filled in afterwards;
    // until then mediation_ is null, which Update, Close and rewardEarned check for.
    views->mediation_ = &mediation;
    views->Build(style);
    return views;
}

void AdViews::Build(const AdViewStyle& style) {
    Engine::World& world = gameObject().world();

    UiBuilder banner = UiBuilder::Canvas(world, "AdBanner", style.bannerOrder);
    banner.parent().SetParent(&gameObject(), false);
    const Engine::Colour black{0.0f, 0.0f, 0.0f, 1.0f};
    // Anchored to both bottom corners with no extra width, and pivoted at its lower edge, so the
    // strip grows upwards from the bottom: 150 units by default, with a 48-unit caption.
    banner.Panel("Strip", black)
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, style.bannerHeight)
        .Children([&](UiBuilder& strip) {
            strip.Label("Text", style.bannerCaption, style.bannerHeight * 0.32f)
                .Stretch()
                .WithTextColour(style.bannerText);
        });
    if (Engine::Canvas* canvas = banner.parent().GetComponent<Engine::Canvas>()) {
        canvas->fitSafeArea = false;  // it is what the safe area leaves out
        canvas->maxAspect = 1e6f;     // across the whole window, beside a portrait column too
        bannerCanvas_ = canvas;
    }
    // Kept in canvas units because the scale depends on the canvas; bannerPixels converts on every
    // call.
    bannerHeight_ = style.bannerHeight;
    banner_ = &banner.parent();
    // Both views start hidden; Update alone switches them on.
    banner_->SetActive(false);

    UiBuilder video = UiBuilder::Canvas(world, "AdRewardedVideo", style.videoOrder);
    video.parent().SetParent(&gameObject(), false);
    video.Panel("Screen", style.videoBackground).Stretch().Children([&](UiBuilder& screen) {
        screen.Label("Title", kTitle, 96)
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size(0, 160)
            .At(0, -260)
            .WithTextColour(style.videoText);
        // Left empty here: Update writes the number through the bound reference.
        screen.Label("Countdown", "", 220)
            .Size(900, 300)
            .At(0, 120)
            .WithTextColour(style.videoText)
            .Bind(countdown_);
        screen.Label("Reward", kRewardEarned, 96)
            .Size(900, 160)
            .At(0, -120)
            .WithTextColour(style.rewardText)
            .Bind(rewardLabel_);
        screen.Button("Close", "Close", style.closeButton)
            .Anchors({0.5f, 0}, {0.5f, 0})
            .Pivot({0.5f, 0})
            .Size(480, 140)
            .At(0, 360)
            .WithFontSize(64)
            .Bind(closeButton_)
            .OnClick([this] { Close(); });
    });
    // Over everything, the banner included.
    if (Engine::Canvas* canvas = video.parent().GetComponent<Engine::Canvas>()) canvas->fitSafeArea = false;
    video_ = &video.parent();
    video_->SetActive(false);
}

// Only passes the request on. The overlay stays up until Update sees onScreen turn false.
void AdViews::Close() {
    if (mediation_ != nullptr) mediation_->CloseVideo();
}

void AdViews::Update() {
    if (mediation_ == nullptr) return;
    // Polled before anything is read, so the whole frame works from the state this call leaves.
    mediation_->Poll();
    const Platform::DesktopAdMediation::Video video = mediation_->video();
    if (Engine::GameObject* b = banner_.Get(); b && b->activeSelf() != mediation_->banner().shown)
        b->SetActive(mediation_->banner().shown);
    Engine::RenderRegistry& registry = gameObject().world().Get<Engine::RenderRegistry>();
    // Must follow the banner's switch above, since bannerPixels reads the banner's active state;
    // the other way round the inset would lag a frame. The registry is written only when the value
    // changes.
    if (const Engine::SafeArea safe{bannerPixels()}; registry.safeArea() != safe) registry.SetSafeArea(safe);
    Engine::GameObject* v = video_.Get();
    if (v == nullptr) return;
    if (v->activeSelf() != video.onScreen) v->SetActive(video.onScreen);
    if (!video.onScreen) {
        // No running countdown gives -1, so the next video writes its text even if it starts on
        // the number the last one stopped at.
        shownSeconds_ = -1;
        return;
    }
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 still reads 1.
    const int seconds = video.rewardEarned ? 0 : static_cast<int>(std::ceil(video.secondsLeft));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (Engine::Text* text = countdown_.Get())
            text->SetText(video.rewardEarned ? "" : std::to_string(seconds));
    }
    if (Engine::GameObject* reward = rewardLabel_.Get(); reward && reward->activeSelf() != video.rewardEarned)
        reward->SetActive(video.rewardEarned);
}

// Tells what Update last applied, whereas rewardEarned asks the mediation directly and can be
// ahead of the label.
bool AdViews::videoShown() const {
    const Engine::GameObject* v = video_.Get();
    return v != nullptr && v->activeSelf();
}

bool AdViews::rewardEarned() const {
    return mediation_ != nullptr && mediation_->video().rewardEarned;
}

// The inset lives in the world's registry and would outlast this component. TryGet allows for a
// registry that no longer exists.
void AdViews::OnDisable() {
    // Gone with its views: nothing covers the game any more.
    if (auto* registry = gameObject().world().TryGet<Engine::RenderRegistry>()) registry->SetSafeArea({});
}

float AdViews::bannerPixels() const {
    const Engine::Canvas* canvas = bannerCanvas_.Get();
    if (!bannerShown() || canvas == nullptr) return 0.0f;
    return std::ceil(bannerHeight_ * canvas->scale().scale);
}

bool AdViews::bannerShown() const {
    const Engine::GameObject* b = banner_.Get();
    return b != nullptr && b->activeSelf();
}

}  // namespace Kestrune::Player
