// The sound-effect catalogue, its two players and the mute pair used around rewarded videos.
#include "framework/sound_manager.h"

#include "engine/game_object.h"
#include "framework/preference.h"
#include "framework/text_resources.h"
#include "platform/audio/sound_recipe_loader.h"
#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {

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
    _sfxPlayer = players[0];
    _musicPlayer = players[1];
    _playingPlayers = {_sfxPlayer, _musicPlayer};
    BuildCatalogue();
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
        if (!_dict.emplace(clips[i], i).second) {
            Platform::Log::Error(
                "[SoundManager] two catalogue clips are named '{}': give each sound a unique "
                "\"name\" (the first one is kept)",
                clips[i]);
        }
    }
}

void SoundManager::WarnOnce(std::string_view name, std::string_view why) {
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
    if (!player->PlayOneShot(key) && Platform::Service<Platform::AudioOutput>::TryGet() != nullptr) {
        self->WarnOnce(key, "is in the catalogue but the audio output has no such clip");
    }
}

void SoundManager::SetVolume(float volume) {
    for (const Engine::Ref<AudioPlayer>& ref : _playingPlayers) {
        if (AudioPlayer* player = ref.Get()) player->volume = volume;
    }
}

void SoundManager::Pause() {
    if (SoundManager* self = Instance()) self->SetVolume(0.0f);
}

void SoundManager::Resume() {
    if (SoundManager* self = Instance()) self->SetVolume(1.0f);
}

}  // namespace Kestrune
