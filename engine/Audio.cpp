/*
 * Plays sound effects and music through SDL_mixer. Init decides how the rest behaves: while _open
 * is false, Play and PlayMusic do no more than look for the file, once per address, and the sound
 * switch and cue gaps still apply. With a device, sounds are loaded on first use and kept until
 * destruction, while a single music track is held at a time.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "base/Log.h"
#include "engine/Assets.h"

namespace mahjong {

Audio::Audio(Assets& assets, const IClock& clock) : _assets(assets), _clock(clock) {}

Audio::~Audio() {
    if (!_open) return;
    // Playback stops before anything is freed, and everything is freed before the device closes,
    // because the mixer reads this data while playing.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [address, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Init(bool openDevice) {
    // An open device is kept whatever openDevice says; after a failure a later call tries again.
    if (_open) return true;
    if (!openDevice) {
        Log::Info("Audio off: no device in this run");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio off: {}", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("Audio off: {}", Mix_GetError());
        // Undone by hand, since the destructor skips its cleanup while _open is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    _open = true;
    return true;
}

std::string Audio::FindFile(const std::string& address) const {
    // The order is a priority: with both x.ogg and x.wav present, the .ogg is used. An empty
    // result covers missing files and refused addresses alike.
    for (const char* ext : {".ogg", ".wav", ".mp3"}) {
        auto path = _assets.Resolve("audio/" + address + ext);
        std::error_code ec;
        if (path && std::filesystem::is_regular_file(*path, ec)) return path->string();
    }
    return {};
}

Mix_Chunk* Audio::Chunk(const std::string& address) {
    if (auto it = _chunks.find(address); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string file = FindFile(address);
    if (file.empty())
        Log::Warning("Missing sound {}", address);
    else if (!(chunk = Mix_LoadWAV(file.c_str())))
        Log::Warning("Could not load sound {}: {}", address, Mix_GetError());
    _chunks[address] = chunk;  // a missing sound is looked for once
    return chunk;
}

bool Audio::Play(const AudioCue& cue) {
    if (!_soundOn || cue.address.empty()) return false;
    double now = _clock.RealtimeSeconds();
    auto it = _lastPlayed.find(cue.address);
    if (it != _lastPlayed.end() && now - it->second < cue.minGapSeconds) return false;
    // Only accepted cues move the timestamp. Requests every 0.03 s with a gap of 0.05 s are
    // accepted at 0, 0.06 and 0.12 instead of being held off for good.
    _lastPlayed[cue.address] = now;
    if (!_open) {
        // Nothing plays, but a cue without its file is still worth a line in the log.
        if (_checked.insert(cue.address).second && FindFile(cue.address).empty())
            Log::Warning("Missing sound {}", cue.address);
        return true;
    }
    if (Mix_Chunk* chunk = Chunk(cue.address)) {
        // The volume belongs to the chunk, so it also changes copies of this sound that are still
        // playing.
        Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(cue.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        // Channel -1 means the first free one; with all 16 busy this sound is dropped, and Play
        // still returns true.
        Mix_PlayChannel(-1, chunk, 0);
    }
    return true;
}

void Audio::SetMusicEnabled(bool on) {
    _musicOn = on;
    if (!_open) return;
    // Halting leaves _music loaded, so switching back on can start it again from the beginning.
    if (!on)
        Mix_HaltMusic();
    else if (_music && !Mix_PlayingMusic())
        Mix_PlayMusic(_music, -1);
}

void Audio::PlayMusic(const std::string& address, bool loop) {
    _musicAddress = address;
    if (!_open) {
        if (_checked.insert(address).second && FindFile(address).empty())
            Log::Warning("Missing music {}", address);
        return;
    }
    // The old track goes before the new file is looked up, so a missing file leaves silence and
    // not the previous music.
    if (_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
    std::string file = FindFile(address);
    if (file.empty()) {
        Log::Warning("Missing music {}", address);
        return;
    }
    _music = Mix_LoadMUS(file.c_str());
    if (!_music) {
        Log::Warning("Could not load music {}: {}", address, Mix_GetError());
        return;
    }
    if (_musicOn) Mix_PlayMusic(_music, loop ? -1 : 1);
}

void Audio::StopMusic() {
    _musicAddress.clear();
    if (_open) Mix_HaltMusic();
}

}  // namespace mahjong
