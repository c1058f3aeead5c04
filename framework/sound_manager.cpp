// The sound-effect catalogue, its two players and the mute pair used around rewarded videos.
#include "framework/sound_manager.h"

#include "engine/game_object.h"
#include "framework/preference.h"
#include "framework/text_resources.h"
#include "platform/audio/music_output.h"
#include "platform/audio/sound_recipe_loader.h"
#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {

// Plays sound effects by name and keeps the music in step with the player's settings. Awake sets
// up two players, builds the name catalogue and then tries to start the music; Update repeats that
// last step. An effect passes the sound switch and the catalogue before its player hands it to the
// audio output. Muting works through the players' volumes, from which the music's level is also
// computed.
bool AudioPlayer::PlayOneShot(std::string_view clipName) const {
    Platform::AudioOutput* output = Platform::Service<Platform::AudioOutput>::TryGet();
    return output != nullptr && output->Play(clipName, volume);
}

void SoundManager::Awake() {
    // The players already on the object serve when there are two; otherwise two new ones.
    std::vector<AudioPlayer*> players = gameObject().GetComponents<AudioPlayer>();
    if (players.size() < 2) {
        players = {gameObject().AddComponent<AudioPlayer>(), gameObject().AddComponent<AudioPlayer>()};
    }
    // The players must be set before FollowMusicSwitch, since MusicVolume gives 0 without a music
    // player.
    _sfxPlayer = players[0];
    _musicPlayer = players[1];
    _playingPlayers = {_sfxPlayer, _musicPlayer};
    BuildCatalogue();
    FollowMusicSwitch();
}

float SoundManager::MusicVolume() const {
    const AudioPlayer* player = _musicPlayer.Get();
    return applicationPaused_ || player == nullptr ? 0.0f : player->volume * musicLevel;
}

// Acts only when the switch differs from musicPlaying_, so calling it every frame is cheap. A
// failed start leaves the flag false and is tried again next frame, with WarnOnce keeping the log
// quiet.
void SoundManager::FollowMusicSwitch() {
    Platform::MusicOutput* output = Platform::Service<Platform::MusicOutput>::TryGet();
    if (output == nullptr) return;  // no music here (headless); asked again next frame
    const bool wanted = Preference::MusicOn();
    if (wanted == musicPlaying_) return;
    if (!wanted) {
        output->StopMusic();
        musicPlaying_ = false;
    } else if (output->PlayMusic(kMusicClip, MusicVolume())) {
        musicPlaying_ = true;
    } else {
        WarnOnce(kMusicClip, "has no clip in the music output (content/sounds/music)");
    }
}

void SoundManager::Update() {
    FollowMusicSwitch();
}

void SoundManager::RefreshMusic() {
    if (SoundManager* self = Instance()) self->FollowMusicSwitch();
}

// The track goes on at volume 0 instead of stopping, so it need not be started again afterwards.
void SoundManager::OnApplicationPause(bool paused) {
    applicationPaused_ = paused;
    if (musicPlaying_) {
        if (Platform::MusicOutput* output = Platform::Service<Platform::MusicOutput>::TryGet())
            output->SetMusicVolume(MusicVolume());
    }
}

void SoundManager::OnSingletonDestroy() {
    if (!musicPlaying_) return;
    if (Platform::MusicOutput* output = Platform::Service<Platform::MusicOutput>::TryGet())
        output->StopMusic();
    musicPlaying_ = false;
}

void SoundManager::BuildCatalogue() {
    if (clips.empty()) {
        const std::string folder = TextResources::folder() + "/sounds";
        Platform::SoundLibraryResult library = Platform::LoadSoundLibrary(folder);
        for (const std::string& error : library.errors)
            Platform::Log::Error("[SoundManager] {}", error);
        for (const Platform::SoundRecipe& recipe : library.recipes)
            clips.push_back(recipe.name);
    }
    _dict.clear();
    for (size_t i = 0; i < clips.size(); ++i) {
        // emplace refuses a name already present: for a, b, a the third entry is reported and a
        // keeps place 0.
        if (!_dict.emplace(clips[i], i).second) {
            Platform::Log::Error(
                "[SoundManager] two catalogue clips are named '{}': give each sound a unique "
                "\"name\" (the first one is kept)",
                clips[i]);
        }
    }
}

void SoundManager::WarnOnce(std::string_view name, std::string_view why) {
    // The name alone is remembered, so a second reason for the same name is not logged.
    if (warned_.insert(std::string(name)).second) {
        Platform::Log::Warning("[SoundManager] sound '{}' {}; nothing is played", name, why);
    }
}

void SoundManager::PlaySfx(std::string_view key) {
    SoundManager* self = Instance();
    if (self == nullptr || !Preference::SfxOn()) return;
    if (!self->HasClip(key)) {
        self->WarnOnce(key, "is not in the catalogue (check the spelling against content/sounds)");
        return;
    }
    const AudioPlayer* player = self->_sfxPlayer.Get();
    if (player == nullptr) return;
    // Without an audio output the failure is expected and stays silent.
    if (!player->PlayOneShot(key) && Platform::Service<Platform::AudioOutput>::TryGet() != nullptr) {
        self->WarnOnce(key, "is in the catalogue but the audio output has no such clip");
    }
}

void SoundManager::SetVolume(float volume) {
    for (const Engine::Ref<AudioPlayer>& ref : _playingPlayers) {
        if (AudioPlayer* player = ref.Get()) player->volume = volume;
    }
    // Music already playing must be given the new volume; effects read theirs at the next play.
    if (musicPlaying_) {
        if (Platform::MusicOutput* output = Platform::Service<Platform::MusicOutput>::TryGet())
            output->SetMusicVolume(MusicVolume());
    }
}

void SoundManager::Pause() {
    if (SoundManager* self = Instance()) self->SetVolume(0.0f);
}

void SoundManager::Resume() {
    // Sets full volume whatever it was before Pause, and one call undoes several pauses.
    if (SoundManager* self = Instance()) self->SetVolume(1.0f);
}

}  // namespace Kestrune
