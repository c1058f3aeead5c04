// Utils: phone vibration at four strengths, honouring the vibration switch (Preference::
// VibrationOn), and a handful of small input and math helpers.
//
// Custom vibrations (a chosen duration and amplitude) need platform API level 26 or more; on an
// older device only VibrateHeavy does anything, with the platform's default vibration. The
// platform's vibration service (platform/vibration.h) stands for the phone's utility plug-in; on
// the desktop it logs each request.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/singleton.h"

namespace Kestrune {

namespace Platform {
class Vibration;
}

// A float curve: keys in time order, linear between them, held before the first and after the last.
struct CurveKey {
    float time = 0.0f;  // seconds (or any unit the curve's user chooses)
    float value = 0.0f;
};
struct Curve {
    std::vector<CurveKey> keys;
    float Evaluate(float time) const;  // 0 for a curve without keys
};

class Utils final : public Singleton<Utils> {
public:
    enum class VibrationLevel : int32_t { Flash = 0, Light = 1, Medium = 2, Heavy = 3 };
    struct VibrationSetting {
        int milliseconds;
        int amplitude;  // 1..255
        bool operator==(const VibrationSetting&) const = default;
    };
    // The level's duration and amplitude; {0, 0} for a value outside the enumeration.
    static VibrationSetting SettingOf(VibrationLevel level);
    static constexpr int kLastDefaultOnlyApiLevel = 25;  // highest API level without custom vibration

    // Each vibrates at its level when the switch is on and the device is customizable.
    static void VibrateFlash();
    static void VibrateLight();
    static void VibrateMedium();
    // When the switch is on: Heavy on a customizable device, the default vibration otherwise.
    static void VibrateHeavy();
    // Asks the plug-in for the level's duration and amplitude (0 and 0 outside the table).
    void Vibrate(VibrationLevel level);

    // Red from bits 16-23, green 8-15, blue 0-7, each / 255; opacity 1.
    static glm::vec4 ColorFromUint(uint32_t hex);
    // Distance on the ground plane (x and z; height ignored).
    static float LandDistance(const glm::vec3& a, const glm::vec3& b);

    // The first touch: held and not over an interface element / began this frame and not over
    // one / ended or cancelled this frame / its screen position ((0, 0) when there is no touch).
    static bool NonUIHold();
    static bool NonUITapped();
    static bool TouchReleased();
    static glm::vec2 TouchPosition();

    // False for an empty id; otherwise whether the platform can launch an application with that
    // package id (platform/app_launcher.h). No launcher installed, or a platform error: false.
    static bool IsAppInstalled(std::string_view bundleId);

    // The curve's value at a time drawn uniformly between its first and last key times (the
    // game's random service); 0 for a curve without keys.
    static float RandomCurveValue(const Curve& curve);
    // Sets the layer (0..31) of `go` and of every object below it, inactive ones included.
    static void SetLayerRecursively(Engine::GameObject* go, int layerNumber);

    void Awake() override;
    bool vibrationCustomizable() const { return _vibrationCustomizable; }

private:
    static void VibrateIfCustomizable(VibrationLevel level);

    bool _vibrationCustomizable = false;
    Platform::Vibration* plugin = nullptr;  // the platform's vibration service, found at creation
};

}  // namespace Kestrune
