// The three switches and their preference-store keys.
#include "framework/preference.h"

#include "platform/preferences.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

// Holds three on/off switches in the Preference instance and writes each change through to the
// preference store as 1 or 0. Awake fills the fields from the store; after that the getters read
// only the fields.
bool Load(std::string_view key) {
    // A key with no stored value gives the default 1, so the switch starts on.
    return Platform::Service<Platform::Preferences>::Get().GetInt(key, 1) > 0;
}

}  // namespace

void Preference::Awake() {
    _sfxOn = Load(OptionSfx);
    _musicOn = Load(OptionMusic);
    _vibrationOn = Load(OptionVibration);
}

bool Preference::Read(bool Preference::*field) {
    Preference* p = Instance();
    // Without an instance, each switch reads as on.
    return p == nullptr ? true : p->*field;
}

void Preference::Store(bool Preference::*field, std::string_view key, bool on) {
    Preference* p = Instance();
    // Without an instance the change is dropped and does not reach the store either.
    if (p == nullptr) return;
    p->*field = on;
    Platform::Service<Platform::Preferences>::Get().SetInt(key, on ? 1 : 0);
}

bool Preference::SfxOn() {
    return Read(&Preference::_sfxOn);
}
void Preference::SetSfxOn(bool on) {
    Store(&Preference::_sfxOn, OptionSfx, on);
}
bool Preference::MusicOn() {
    return Read(&Preference::_musicOn);
}
void Preference::SetMusicOn(bool on) {
    Store(&Preference::_musicOn, OptionMusic, on);
}
bool Preference::VibrationOn() {
    return Read(&Preference::_vibrationOn);
}
void Preference::SetVibrationOn(bool on) {
    Store(&Preference::_vibrationOn, OptionVibration, on);
}

}  // namespace Kestrune
