#pragma once
// The simple audio engine: sound effects by id and one background music.
//
// The engine keeps the book of what plays (ids, files, loop flags, volumes) and reports it to the
// trace; a back end makes the sound. The default back end, the recorder, plays nothing: it only
// knows each file's length (bw::audioFileLength) so that an effect ends by itself at the right frame
// time. The window plugs in a back end that really plays (setBackend).
//
// Rules the game relies on:
// - every playEffect returns a new id, unique for the process and never 0, even for a missing file;
// - a missing (or unnamed) file plays as silence for 0 s and logs "missing sound: NAME" once;
// - a file whose length cannot be read (unknown format, empty file) also lasts 0 s, without a log
//   line: it exists, so it is not missing;
// - a looping effect never ends by itself, whether its file is there or not;
// - "playing" means started and not yet ended or stopped: a paused effect (or paused music) still
//   counts as playing, and holds its remaining time until it is resumed;
// - stopping an id that has ended, is unknown or is 0 does nothing and traces nothing;
// - a sound started on behalf of a silenced node (Node::setSilenced, SoundSource) is dropped: the
//   effect gets its new id but never plays and traces nothing, the music does not change.
//
//     auto& audio = bw::AudioEngine::getInstance();
//     unsigned id = audio.playEffect("Tap Button.mp3");
//     audio.update(bw::Trace::instance().time());  // once per frame, by the director
//     audio.stopEffect(id);                          // traced "sound_stop" reason "game"
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace bw {

class Node;

/// The node on whose behalf the engine runs game code now: the target of the action being started,
/// stepped or stopped, the owner of the timer or the per-frame update being run (the action manager
/// and the scheduler set it). There is none while touches, keys or the host's callbacks are handled.
/// The audio engine asks it whether the sound being started comes from a silenced node.
class SoundSource {
public:
    explicit SoundSource(const Node* node) : previous_(current_) { current_ = node; }
    ~SoundSource() { current_ = previous_; }
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    static const Node* current() { return current_; }
    /// Whether the current node, or one of its ancestors, is silenced.
    static bool silenced();

private:
    const Node* previous_;
    static inline const Node* current_ = nullptr;
};

/// Where the sound is made. Every call carries the engine's id of the effect; `fullPath` is empty
/// when the file is missing (the back end then plays silence). `now` is the frame time in seconds.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                            float gain, double now) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id, double now) = 0;
    virtual void resumeEffect(unsigned id, double now) = 0;
    /// Volume of every effect, 0 to 1.
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playMusic(const std::string& fullPath, bool loop, double now) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic(double now) = 0;
    virtual void resumeMusic(double now) = 0;
    /// Volume of the music, 0 to 1.
    virtual void setMusicVolume(float volume) = 0;

    /// What ended by itself up to `now`.
    struct Ended {
        std::vector<unsigned> effects;
        bool music = false;
    };
    /// Called once per frame; returns the effects (and the music) that have finished since the
    /// last call and forgets them.
    virtual Ended update(double now) = 0;

    /// Forgets any cached knowledge of files (the recorder caches lengths).
    virtual void forgetFiles() {}
};

/// The default back end: silent, ends each sound when its file's length has passed.
class RecorderBackend : public AudioBackend {
public:
    void playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan, float gain,
                    double now) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id, double now) override;
    void resumeEffect(unsigned id, double now) override;
    void setEffectsVolume(float) override {}
    void playMusic(const std::string& fullPath, bool loop, double now) override;
    void stopMusic() override;
    void pauseMusic(double now) override;
    void resumeMusic(double now) override;
    void setMusicVolume(float) override {}
    Ended update(double now) override;
    void forgetFiles() override { lengths_.clear(); }

    /// Length in seconds the recorder gives a file: its decoded length, 0 when missing or unknown.
    double lengthOf(const std::string& fullPath);

private:
    struct Timed {
        double end = 0;        // frame time at which it ends, while running
        double remaining = 0;  // seconds left, while paused
        bool loop = false;
        bool paused = false;
    };
    struct CachedLength {
        long long size = -1;
        long long mtime = 0;
        double seconds = 0;
    };
    void start(Timed& t, const std::string& fullPath, bool loop, double now);
    static void pause(Timed& t, double now);
    static void resume(Timed& t, double now);
    static bool over(const Timed& t, double now);

    std::map<unsigned, Timed> effects_;
    Timed music_;
    bool musicOn_ = false;
    std::map<std::string, CachedLength> lengths_;
};

class AudioEngine {
public:
    static AudioEngine& getInstance();

    /// Starts an effect found on the search path. Returns its id (never 0, never reused). Traced
    /// as "sound" {file, id, loop}, with "missing": true when the file is not found. From a
    /// silenced source only the id is taken: nothing plays and nothing is traced.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    /// Stops a playing effect, traced "sound_stop" reason "game". Anything else does nothing.
    void stopEffect(unsigned id);
    /// Stops every playing effect, one "sound_stop" reason "all" each, in id order.
    void stopAllEffects();
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    /// Clamped to 0..1; traced "volume" {music, effects} at every call.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    /// True from the start of an effect until it ends or is stopped (paused included).
    bool isEffectPlaying(unsigned id) const { return effects_.count(id) != 0; }

    /// Starts the music, replacing (and stopping) any music playing. Traced "music" {file, loop}.
    /// From a silenced source it does nothing.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    /// Traced "music_stop" {file, loop} when music was playing.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// Clamped to 0..1; traced "volume" {music, effects} at every call. Music at 0 plays on.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const { return music_.on; }

    /// Ends what has finished by `now` (the frame time): "sound_stop" reason "end" per effect,
    /// "music_stop" for music that ran out. The director calls it every frame.
    void update(double now);

    /// Ids of the playing effects, ascending.
    std::vector<unsigned> playingEffects() const;
    /// File name an effect was started with; empty when the id is not playing.
    std::string effectFile(unsigned id) const;

    /// Replaces the back end (null: back to the recorder). What plays is dropped silently.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    /// For tests: stops everything without tracing, volumes back to 1, forgets which names were
    /// missing and the cached file lengths. Ids keep counting up.
    void reset();

private:
    AudioEngine();
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    struct Music {
        std::string file;
        bool loop = false;
        bool paused = false;
        bool on = false;
    };
    /// Full path of a sound, or empty (and the one log line for that name) when missing.
    std::string locate(const std::string& file);
    void traceVolume();
    void dropAllSilently();

    std::unique_ptr<AudioBackend> backend_;
    std::map<unsigned, Effect> effects_;
    Music music_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    unsigned lastId_ = 0;
    std::unordered_set<std::string> missingLogged_;
};

}  // namespace bw
