// Preference: the three on/off switches (sound effects, music, vibration), kept in the platform's
// preference store as integers (1 on, 0 off). Read once when the service is made (missing keys count
// as on); every change is written to the store at once.
#pragma once

#include <string_view>

#include "framework/singleton.h"

namespace Kestrune {

class Preference final : public Singleton<Preference> {
public:
    static constexpr std::string_view OptionSfx = "Sfx";
    static constexpr std::string_view OptionMusic = "Music";
    static constexpr std::string_view OptionVibration = "Vibration";

    static bool SfxOn();
    static void SetSfxOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);
    static bool VibrationOn();
    static void SetVibrationOn(bool on);

    void Awake() override;

private:
    static void Store(bool Preference::*field, std::string_view key, bool on);
    static bool Read(bool Preference::*field);

    bool _sfxOn = true;
    bool _musicOn = true;
    bool _vibrationOn = true;
};

}  // namespace Kestrune
