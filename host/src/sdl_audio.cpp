/*
 * Plays effects and one piece of music at a time through SDL_mixer for the engine. playEffect
 * takes a decoded chunk from chunkFor and a channel from freeChannel, and records the effect by id
 * in effects_. channelOwner_ holds the id on each channel, with 0 for a free one, so an id must
 * not be 0. The end of a sound is found by polling: update has to be called regularly to notice
 * it, free the channel and report it. A sound that cannot play is kept as a silent entry, which
 * ends at the next update unless it loops.
 */
#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/trace.h"

namespace bwhost {

namespace {
constexpr int kFirstChannels = 32;
// Beyond this many sounds at once a new effect is silent instead of growing the mixer further.
constexpr int kMaxChannels = 1024;

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, while 2.0 comes to 256 and is held at 128.
int mixVolume(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}
}  // namespace

// subsystem_ and audioOpen_ are set as each step succeeds; when a later step fails, b is destroyed
// on return and its destructor undoes just those steps.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<SdlAudioBackend>();
    };
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    b->subsystem_ = true;
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return fail(std::string("mixer: ") + Mix_GetError());
    b->audioOpen_ = true;
    if ((got & wanted) != wanted) bw::logLine(std::string("audio: some sound formats cannot be decoded: ") + Mix_GetError());
    b->channels_ = Mix_AllocateChannels(kFirstChannels);
    b->channelOwner_.assign(static_cast<size_t>(b->channels_), 0);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return b;
}

// Playback is halted before the music and chunks it reads are freed, and the mixer is closed
// before SDL's audio goes.
SdlAudioBackend::~SdlAudioBackend() {
    if (audioOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_)
        if (entry.second) Mix_FreeChunk(entry.second);
    if (audioOpen_) Mix_CloseAudio();
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The cache owns the chunk, so callers must not free it; the pointer holds until forgetFiles or
// the destructor.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    // A file the mixer cannot decode is cached as null: it plays as silence, as the engine expects
    // of a file whose length cannot be read.
    Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
    chunks_[fullPath] = c;
    return c;
}

// Gives the lowest free channel without claiming it; playEffect writes the owner once playback has
// started. When all 32 are taken, growing to 64 makes 32 the first new index. -1 means none can be
// had.
int SdlAudioBackend::freeChannel() {
    for (int ch = 0; ch < channels_; ++ch)
        if (channelOwner_[static_cast<size_t>(ch)] == 0) return ch;
    if (channels_ >= kMaxChannels) return -1;
    int grown = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
    if (grown <= channels_) return -1;
    int first = channels_;
    channels_ = grown;
    channelOwner_.resize(static_cast<size_t>(channels_), 0);
    return first;
}

void SdlAudioBackend::applyEffectVolume(const Effect& e) const {
    if (e.channel >= 0) Mix_Volume(e.channel, mixVolume(effectsVolume_ * e.gain));
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& fullPath, bool loop, float, float pan, float gain,
                                 double) {
    // Without this, reusing an id would overwrite its entry and leave the old channel owned for
    // good.
    stopEffect(id);
    Effect e;
    e.loop = loop;
    e.gain = std::isfinite(gain) && gain > 0 ? gain : 0.0f;
    Mix_Chunk* chunk = fullPath.empty() ? nullptr : chunkFor(fullPath);
    int ch = chunk ? freeChannel() : -1;
    if (ch >= 0) {
        // e.channel is not set until playback starts, so a temporary Effect carries ch. Volume and
        // panning are set first to keep the opening samples from using the channel's last
        // settings.
        applyEffectVolume(Effect{ch, loop, false, e.gain});
        // Pan -1 (left) .. 1 (right); the centre unregisters the panning effect of an earlier sound.
        float p = std::isfinite(pan) ? std::max(-1.0f, std::min(1.0f, pan)) : 0.0f;
        // The side away from the sound is turned down: a pan of 0.5 gives left 128 and right 255.
        auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1)));
        auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1)));
        Mix_SetPanning(ch, left, right);
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) == ch) {
            e.channel = ch;
            channelOwner_[static_cast<size_t>(ch)] = id;
        }
    }
    effects_[id] = e;
}

// The entry is erased, so update does not report a stopped effect as ended.
void SdlAudioBackend::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    if (it->second.channel >= 0) {
        Mix_HaltChannel(it->second.channel);
        channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    }
    effects_.erase(it);
}

void SdlAudioBackend::pauseEffect(unsigned id, double) {
    auto it = effects_.find(id);
    if (it == effects_.end() || it->second.paused) return;
    it->second.paused = true;
    if (it->second.channel >= 0) Mix_Pause(it->second.channel);
}

void SdlAudioBackend::resumeEffect(unsigned id, double) {
    auto it = effects_.find(id);
    if (it == effects_.end() || !it->second.paused) return;
    it->second.paused = false;
    if (it->second.channel >= 0) Mix_Resume(it->second.channel);
}

// Each effect keeps its own gain and is scaled again: volume 0.5 with gain 0.5 sets its channel to
// 32.
void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    for (const auto& entry : effects_) applyEffectVolume(entry.second);
}

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop, double) {
    stopMusic();
    // Set before loading, so music that cannot play still ends through update, or stays on if it
    // loops.
    musicOn_ = true;
    musicLoop_ = loop;
    if (fullPath.empty()) return;
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlAudioBackend::stopMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicOn_ = false;
    musicPaused_ = false;
}

// The flag is kept for silent music too, which therefore does not end while paused.
void SdlAudioBackend::pauseMusic(double) {
    if (!musicOn_ || musicPaused_) return;
    musicPaused_ = true;
    if (music_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic(double) {
    if (!musicOn_ || !musicPaused_) return;
    musicPaused_ = false;
    if (music_) Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    Mix_VolumeMusic(mixVolume(volume));
}

bw::AudioBackend::Ended SdlAudioBackend::update(double) {
    Ended ended;
    for (auto it = effects_.begin(); it != effects_.end();) {
        const Effect& e = it->second;
        // A silent effect lasts no time unless it loops; a paused channel holds its place.
        bool over = e.channel < 0 ? !e.loop : (!e.paused && Mix_Playing(e.channel) == 0);
        if (over) {
            if (e.channel >= 0) channelOwner_[static_cast<size_t>(e.channel)] = 0;
            ended.effects.push_back(it->first);
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    // Some mixer versions report paused music as not playing: only running music can have ended.
    if (musicOn_ && !musicPaused_) {
        bool over = music_ ? Mix_PlayingMusic() == 0 : !musicLoop_;
        if (over) {
            stopMusic();
            ended.music = true;
        }
    }
    return ended;
}

// A later playEffect reads its file afresh, even one cached as null. The entries in effects_ and
// their channels are left for update to clear.
void SdlAudioBackend::forgetFiles() {
    // Freeing a chunk halts any channel still playing it; such an effect is reported as ended.
    for (auto& entry : chunks_)
        if (entry.second) Mix_FreeChunk(entry.second);
    chunks_.clear();
}

// Gives a backend in either case, so the caller need not handle a missing sound device.
std::unique_ptr<bw::AudioBackend> makeAudioBackend() {
    std::string error;
    if (auto b = SdlAudioBackend::open(&error)) return b;
    bw::logLine("audio: no sound device (" + error + "); sounds are silent");
    return std::make_unique<bw::RecorderBackend>();
}

}  // namespace bwhost
