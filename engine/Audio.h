#pragma once
// Sound cues and music (SDL2_mixer). Each cue has a minimum gap: a cue asked for again
// within its gap is skipped, so twenty tiles landing in one frame make one sound. With no
// audio device (headless runs, CI) everything still answers as usual and nothing plays; the
// reason is logged once, and so is each cue whose file is missing.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/Clock.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace mahjong {

class Assets;

// address: a file under audio/, without extension (.ogg, .wav and .mp3 are tried).
struct AudioCue {
    std::string address;
    float minGapSeconds = 0.05f;
    float volume = 1;
};

class Audio {
public:
    Audio(Assets& assets, const IClock& clock);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the device unless told not to; false (logged once) when there is none.
    bool Init(bool openDevice);
    bool DeviceOpen() const { return _open; }

    void SetSoundEnabled(bool on) { _soundOn = on; }
    bool SoundEnabled() const { return _soundOn; }
    void SetMusicEnabled(bool on);
    bool MusicEnabled() const { return _musicOn; }

    // True when the cue was accepted (sound on and outside its gap), played or not.
    bool Play(const AudioCue& cue);
    void PlayMusic(const std::string& address, bool loop = true);
    void StopMusic();

private:
    Mix_Chunk* Chunk(const std::string& address);
    std::string FindFile(const std::string& address) const;

    Assets& _assets;
    const IClock& _clock;
    bool _open = false;
    bool _soundOn = true;
    bool _musicOn = true;
    std::map<std::string, double> _lastPlayed;
    std::map<std::string, Mix_Chunk*> _chunks;
    // Addresses looked for without a device, each once.
    std::set<std::string> _checked;
    Mix_Music* _music = nullptr;
    std::string _musicAddress;
};

}  // namespace mahjong
