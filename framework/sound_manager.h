// SoundManager: plays the game's short sound effects by name from its catalogue of clips,
// honouring the player's sound-effect switch (Preference::SfxOn), and mutes everything it plays
// while a rewarded video is on screen (Pause, then Resume).
//
// Beside the effects it plays the game's music: the clip "music" (content/sounds/music) looping
// on the music player, quieter than the effects, for as long as the music switch
// (Preference::MusicOn) is on; it follows the switch within a frame, is muted with everything
// else by Pause and is silent while the application is paused. Without a music output installed
// (headless runs) there is none.
//
// The catalogue is the list of clip names of the synthesised sounds (content/sounds/*.json, by
// their "name"); the platform's audio output holds the clips themselves and plays them by name.
// A name the catalogue does not hold plays nothing and logs one warning per name for the run, so
// a misspelt sound is found without flooding the log.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/singleton.h"

namespace Kestrune {

// One audio player on the manager's object: plays clips once on the platform's audio output at
// its volume. Plays overlap and mix; a volume change applies to the plays that start after it.
class AudioPlayer final : public Engine::Component {
public:
    float volume = 1.0f;  // 0..1, default 1

    // Plays the clip once; false when no audio output is installed or it has no such clip.
    bool PlayOneShot(std::string_view clipName) const;
};

class SoundManager final : public Singleton<SoundManager> {
public:
    // The catalogue: clip names, set with the manager's content before it wakes. Left empty, it
    // is read from the sound recipes of the content folder (TextResources::folder() + "/sounds").
    std::vector<std::string> clips;
    static constexpr std::string_view kMusicClip = "music";
    // The music's level against the effects' (both players at volume 1), 0..1, default 0.35.
    float musicLevel = 0.35f;

    // Plays the clip named `key` once on the effect player when the sound switch is on and the
    // catalogue holds it; otherwise nothing.
    static void PlaySfx(std::string_view key);
    // Volume 0 / 1 on every player whose volume follows the mute state (a rewarded video pairs them).
    static void Pause();
    static void Resume();
    // Starts or stops the music to match the music switch (also done every frame).
    static void RefreshMusic();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnSingletonDestroy() override;

    bool musicPlaying() const { return musicPlaying_; }

    bool HasClip(std::string_view name) const { return _dict.find(name) != _dict.end(); }
    const AudioPlayer* sfxPlayer() const { return _sfxPlayer.Get(); }
    const AudioPlayer* musicPlayer() const { return _musicPlayer.Get(); }

private:
    void BuildCatalogue();
    void SetVolume(float volume);
    void WarnOnce(std::string_view name, std::string_view why);
    void FollowMusicSwitch();
    float MusicVolume() const;  // what the music output gets: the player's volume, the level, the pause

    std::map<std::string, size_t, std::less<>> _dict;  // clip name -> place in `clips`
    Engine::Ref<AudioPlayer> _sfxPlayer;
    Engine::Ref<AudioPlayer> _musicPlayer;
    std::vector<Engine::Ref<AudioPlayer>> _playingPlayers;
    std::set<std::string, std::less<>> warned_;  // names already reported as missing
    bool musicPlaying_ = false;
    bool applicationPaused_ = false;
};

}  // namespace Kestrune
