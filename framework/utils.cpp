// Vibration levels over the platform's vibration service, and the small input and math helpers.
#include "framework/utils.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/game_object.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/preference.h"
#include "platform/app_launcher.h"
#include "platform/assert.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/vibration.h"

namespace Kestrune {

// Binary search finds the pair of keys around the time, then the value is mixed in proportion:
// keys (0, 10) and (2, 20) at time 0.5 give 10 + 10 * 0.25 = 12.5.
float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    KESTRUNE_ASSERT(std::is_sorted(keys.begin(), keys.end(),
                                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; }),
                    "Curve keys out of time order, so the search would pick the wrong span: add them by "
                    "ascending time");
    // A number that passes both end checks lies strictly between the first and last key, so the
    // search below can return neither the first key nor the end, and the step back to prev stays
    // inside the list.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The search takes the first key later than the time, so two keys at one time make a step:
    // with (1, 5) and (1, 9), time 1 gives 9, the later entry's value.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    // Keys in time order give a positive span here, since next is later than the time and prev is
    // not. The test keeps the division away from a zero or negative span.
    if (span <= 0.0f) return next->value;
    return prev->value + (next->value - prev->value) * ((time - prev->time) / span);
}

Utils::VibrationSetting Utils::SettingOf(VibrationLevel level) {
    switch (level) {
        case VibrationLevel::Flash:
            return {6, 20};
        case VibrationLevel::Light:
            return {20, 40};
        case VibrationLevel::Medium:
            return {40, 100};
        case VibrationLevel::Heavy:
            return {80, 255};
    }
    // Reached by a number cast from outside the four levels. Vibrate still passes this pair on to
    // the plug-in.
    return {0, 0};
}

// Until this has run, plugin is null and the customizable flag is false, so the vibration calls do
// nothing.
void Utils::Awake() {
    // A missing vibration service is a set-up mistake of the executable or test; it propagates.
    plugin = &Platform::Service<Platform::Vibration>::Get();
    // The comparison is strict: level 25 gives false, level 26 true.
    _vibrationCustomizable = plugin->apiLevel() > kLastDefaultOnlyApiLevel;
}

// Asks about neither the switch nor the device; the static calls make both checks before coming
// here.
void Utils::Vibrate(VibrationLevel level) {
    if (plugin == nullptr) return;
    const VibrationSetting s = SettingOf(level);
    plugin->Vibrate(s.milliseconds, s.amplitude);
}

// The shared gate of the three weaker levels. On a device that is not customizable the request is
// dropped, with no default vibration in its place.
void Utils::VibrateIfCustomizable(VibrationLevel level) {
    if (!Preference::VibrationOn()) return;
    Utils* self = Instance();
    if (self != nullptr && self->_vibrationCustomizable) self->Vibrate(level);
}

void Utils::VibrateFlash() {
    VibrateIfCustomizable(VibrationLevel::Flash);
}
void Utils::VibrateLight() {
    VibrateIfCustomizable(VibrationLevel::Light);
}
void Utils::VibrateMedium() {
    VibrateIfCustomizable(VibrationLevel::Medium);
}

void Utils::VibrateHeavy() {
    if (!Preference::VibrationOn()) return;
    Utils* self = Instance();
    if (self == nullptr) return;
    // The flag can be true only after Awake has set the plug-in, so just the other branch, which
    // is also taken before Awake, has to test for null.
    if (self->_vibrationCustomizable) {
        self->Vibrate(VibrationLevel::Heavy);
    } else if (self->plugin != nullptr) {
        self->plugin->VibrateDefault();
    }
}

// 0xFF8000 gives red 1, green 128 / 255 (about 0.502) and blue 0. Bits 24-31 are ignored.
glm::vec4 Utils::ColorFromUint(uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xffu) / 255.0f, static_cast<float>((hex >> 8) & 0xffu) / 255.0f,
            static_cast<float>(hex & 0xffu) / 255.0f, 1.0f};
}

float Utils::LandDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

namespace {

const Engine::Touch* FirstTouch() {
    Engine::World* world = Engine::World::Current();
    if (world == nullptr || world->input().touchCount() == 0) return nullptr;
    return &world->input().touches().front();
}

// Without a world or an interface system a touch counts as not over the interface, so it still
// reaches the game.
bool OverUi(const Engine::Touch& touch) {
    const Engine::World* world = Engine::World::Current();
    const Engine::UiSystem* ui = world == nullptr ? nullptr : world->TryGet<Engine::UiSystem>();
    return ui != nullptr && ui->IsOverUi(touch.position);
}

bool Finished(const Engine::Touch& touch) {
    return touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled;
}

}  // namespace

// A touch that has just begun also counts as held, so in its first frame both this and NonUITapped
// are true.
bool Utils::NonUIHold() {
    const Engine::Touch* touch = FirstTouch();
    return touch != nullptr && !Finished(*touch) && !OverUi(*touch);
}

bool Utils::NonUITapped() {
    const Engine::Touch* touch = FirstTouch();
    return touch != nullptr && touch->phase == Engine::TouchPhase::Began && !OverUi(*touch);
}

// Unlike the two tests above, this one ignores the interface: a touch lifted over a button is
// still a release.
bool Utils::TouchReleased() {
    const Engine::Touch* touch = FirstTouch();
    return touch != nullptr && Finished(*touch);
}

glm::vec2 Utils::TouchPosition() {
    const Engine::Touch* touch = FirstTouch();
    return touch == nullptr ? glm::vec2(0.0f) : touch->position;
}

bool Utils::IsAppInstalled(std::string_view bundleId) {
    if (bundleId.empty()) return false;
    Platform::AppLauncher* launcher = Platform::Service<Platform::AppLauncher>::TryGet();
    if (launcher == nullptr) return false;
    try {
        return launcher->CanLaunch(bundleId);
    } catch (const std::exception&) {
        return false;  // a platform failure means "cannot launch", as on the phone
    }
}

float Utils::RandomCurveValue(const Curve& curve) {
    if (curve.keys.empty()) return 0.0f;
    const float first = curve.keys.front().time;
    const float last = curve.keys.back().time;
    // A single key, or keys all at one time, leave nothing to draw from. The value comes straight
    // from the curve and no random number is used up.
    if (!(last > first)) return curve.Evaluate(first);
    return curve.Evaluate(Platform::Service<Platform::Random>::Get().Range(first, last));
}

void Utils::SetLayerRecursively(Engine::GameObject* go, int layerNumber) {
    if (go == nullptr) return;
    // Tested before the walk, so a bad number leaves the whole tree unchanged.
    if (layerNumber < 0 || layerNumber > 31) {
        Platform::Log::Error(
            "[Utils] SetLayerRecursively: layer {} of '{}' is out of range: layers are 0 to 31", layerNumber,
            go->name());
        return;
    }
    go->ForEachInTree([layerNumber](Engine::GameObject& each) { each.SetLayer(layerNumber); });
}

}  // namespace Kestrune
