#pragma once
// The window's audio back end: the engine's effects and music played through SDL2_mixer.
//
// The engine keeps the book (ids, files, loops, volumes); this back end only makes the sound. Each
// playing effect holds one mixer channel until update() has reported its end, so a channel that
// has just fallen silent is never handed to a new effect before the old one is reported. Ends are
// found by polling the mixer on the engine's thread; nothing runs engine code on SDL's audio
// thread. Pitch is not supported by the mixer and is ignored.
//
//     bw::AudioEngine::getInstance().setBackend(bwhost::makeAudioBackend());
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace bwhost {

class SdlAudioBackend : public bw::AudioBackend {
public:
    /// Opens the audio device (44100 Hz, stereo). Null, with the reason in `error`, when the device
    /// cannot be opened.
    static std::unique_ptr<SdlAudioBackend> open(std::string* error = nullptr);
    /// Stops every sound, frees the loaded files and closes the device.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan, float gain,
                    double now) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id, double now) override;
    void resumeEffect(unsigned id, double now) override;
    void setEffectsVolume(float volume) override;

    void playMusic(const std::string& fullPath, bool loop, double now) override;
    void stopMusic() override;
    void pauseMusic(double now) override;
    void resumeMusic(double now) override;
    void setMusicVolume(float volume) override;

    Ended update(double now) override;
    /// Frees the cached effect files (nothing may be playing from them).
    void forgetFiles() override;

    /// Mixer channels allocated so far (grows when every channel is taken).
    int channelCount() const { return channels_; }

private:
    SdlAudioBackend() = default;
    struct Effect {
        int channel = -1;  // -1: silent (missing or unplayable file)
        bool loop = false;
        bool paused = false;
        float gain = 1.0f;
    };
    Mix_Chunk* chunkFor(const std::string& fullPath);
    int freeChannel();
    void applyEffectVolume(const Effect& e) const;

    bool audioOpen_ = false;
    bool subsystem_ = false;
    int channels_ = 0;
    std::map<unsigned, Effect> effects_;
    std::vector<unsigned> channelOwner_;  // effect id holding each channel, 0 when free
    std::map<std::string, Mix_Chunk*> chunks_;  // null for files the mixer cannot decode
    float effectsVolume_ = 1.0f;

    Mix_Music* music_ = nullptr;
    bool musicOn_ = false;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
};

/// The SDL2_mixer back end, or the silent recorder (with one log line) when no audio device can be
/// opened, as on a machine without a sound card.
std::unique_ptr<bw::AudioBackend> makeAudioBackend();

}  // namespace bwhost
