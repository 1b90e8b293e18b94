/*
 * Keeps the list of playing effects and the current music, writes their starts and stops to the
 * trace, and forwards each request to a replaceable backend. The default RecorderBackend only
 * keeps time: it derives an end time from the file's length and the clock passed in. Natural
 * endings travel the other way, from the backend's update to AudioEngine::update, which has to be
 * called regularly for finished sounds to leave the books. The engine and the backend each hold
 * their own entry per effect, tied together by id.
 */
#include "engine/audio_engine.h"

#include <sys/stat.h>

#include <cmath>

#include "engine/audio_length.h"
#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/trace.h"

namespace bw {

namespace {
// Frame times are sums of 1/60 s steps; without a little slack an effect whose length is a whole
// number of frames would end one frame late.
constexpr double kTimeSlack = 1e-9;

float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}
// Rounds to six decimals so that a float such as 0.7f, which widens to 0.69999998..., is traced as
// 0.7.
double traced(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }
}  // namespace

// ---- RecorderBackend ----------------------------------------------------------------------------

double RecorderBackend::lengthOf(const std::string& fullPath) {
    // Length 0 stands for a file that can't be found, so a non-looping sound without a file is
    // over at the next update.
    if (fullPath.empty()) return 0;
    struct stat st;
    if (::stat(fullPath.c_str(), &st) != 0) return 0;
    // Keyed by size and modification time so a file rewritten under the same name is read again.
    CachedLength& c = lengths_[fullPath];
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (c.size != static_cast<long long>(st.st_size) || c.mtime != mtime) {
        double seconds = audioFileLength(fullPath);
        // A failed read (-1) is cached as 0, so an unreadable file is not parsed again until its
        // size or time changes.
        c = {static_cast<long long>(st.st_size), mtime, seconds > 0 ? seconds : 0};
    }
    return c.seconds;
}

// Overwrites whatever the slot held, including a pause left by an earlier sound. For a loop the
// end time is set too, but over() does not look at it.
void RecorderBackend::start(Timed& t, const std::string& fullPath, bool loop, double now) {
    t = Timed();
    t.loop = loop;
    t.end = now + lengthOf(fullPath);
}

// Turns the end time into time left, which resume turns back: a sound ending at 5.0 and paused at
// 3.0 has 2.0 left, and resumed at 10.0 it ends at 12.0. The early returns matter, as a second
// pause would otherwise compute from an outdated end.
void RecorderBackend::pause(Timed& t, double now) {
    if (t.paused) return;
    t.paused = true;
    t.remaining = t.end - now > 0 ? t.end - now : 0;
}

void RecorderBackend::resume(Timed& t, double now) {
    if (!t.paused) return;
    t.paused = false;
    t.end = now + t.remaining;
}

bool RecorderBackend::over(const Timed& t, double now) {
    if (t.loop) return false;
    // A paused sound whose time had already run out when it was paused is over as well.
    return t.paused ? t.remaining <= 0 : now + kTimeSlack >= t.end;
}

// The three unnamed floats are pitch, pan and gain. They are ignored, so pitch does not change how
// long an effect lasts here.
void RecorderBackend::playEffect(unsigned id, const std::string& fullPath, bool loop, float, float, float,
                                 double now) {
    start(effects_[id], fullPath, loop, now);
}

void RecorderBackend::stopEffect(unsigned id) { effects_.erase(id); }

// An id without an entry is ignored, since the effect may have ended already.
void RecorderBackend::pauseEffect(unsigned id, double now) {
    auto it = effects_.find(id);
    if (it != effects_.end()) pause(it->second, now);
}

void RecorderBackend::resumeEffect(unsigned id, double now) {
    auto it = effects_.find(id);
    if (it != effects_.end()) resume(it->second, now);
}

void RecorderBackend::playMusic(const std::string& fullPath, bool loop, double now) {
    start(music_, fullPath, loop, now);
    musicOn_ = true;
}

// Only the flag is cleared; the old timing stays in music_ until playMusic overwrites it, which is
// why the other music methods check the flag first.
void RecorderBackend::stopMusic() { musicOn_ = false; }
void RecorderBackend::pauseMusic(double now) {
    if (musicOn_) pause(music_, now);
}
void RecorderBackend::resumeMusic(double now) {
    if (musicOn_) resume(music_, now);
}

// Entries are removed as they are reported, so each ending is returned once. Looping sounds are
// never reported and last until they are stopped.
AudioBackend::Ended RecorderBackend::update(double now) {
    Ended ended;
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (over(it->second, now)) {
            ended.effects.push_back(it->first);
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    if (musicOn_ && over(music_, now)) {
        musicOn_ = false;
        ended.music = true;
    }
    return ended;
}

// ---- AudioEngine --------------------------------------------------------------------------------

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecorderBackend>()) {}

// The name goes into the set only when the lookup fails, so a missing file is logged once until
// reset() clears the set.
std::string AudioEngine::locate(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty() && missingLogged_.insert(file).second) logLine("missing sound: " + file);
    return path;
}

bool SoundSource::silenced() {
    return current_ && current_->isSilenced();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The counter wraps from its largest value to 0, and the second increment then moves it to 1.
    if (++lastId_ == 0) ++lastId_;  // 0 means "no effect" to callers
    unsigned id = lastId_;
    // Not playing, so stopping or asking about the id later does nothing, as for any ended effect.
    if (SoundSource::silenced()) return id;
    std::string path = locate(file);
    TraceFields fields = {{"file", file}, {"id", id}, {"loop", loop}};
    // A missing file is marked in the trace but still registered and started with an empty path,
    // so the caller gets a normal id.
    if (path.empty()) fields["missing"] = true;
    Trace::instance().record("sound", fields);
    effects_[id] = Effect{file, loop, false};
    backend_->playEffect(id, path, loop, pitch, pan, gain, Trace::instance().time());
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    // The record reads the file and loop flag from the entry, so it has to come before the erase.
    Trace::instance().record("sound_stop",
                             {{"file", it->second.file}, {"id", id}, {"loop", it->second.loop}, {"reason", "game"}});
    backend_->stopEffect(id);
    effects_.erase(it);
}

void AudioEngine::stopAllEffects() {
    // Does the work of stopEffect inline, because calling it would erase entries from the map
    // being iterated.
    for (const auto& [id, e] : effects_) {
        Trace::instance().record("sound_stop", {{"file", e.file}, {"id", id}, {"loop", e.loop}, {"reason", "all"}});
        backend_->stopEffect(id);
    }
    effects_.clear();
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end() || it->second.paused) return;
    it->second.paused = true;
    backend_->pauseEffect(id, Trace::instance().time());
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end() || !it->second.paused) return;
    it->second.paused = false;
    backend_->resumeEffect(id, Trace::instance().time());
}

void AudioEngine::pauseAllEffects() {
    // pauseEffect changes an entry's flag but never adds or removes entries, so the iteration
    // stays valid.
    for (const auto& entry : effects_) pauseEffect(entry.first);
}

void AudioEngine::resumeAllEffects() {
    for (const auto& entry : effects_) resumeEffect(entry.first);
}

void AudioEngine::traceVolume() {
    Trace::instance().record("volume", {{"music", traced(musicVolume_)}, {"effects", traced(effectsVolume_)}});
}

void AudioEngine::setEffectsVolume(float volume) {
    // The clamped value is kept here as well as sent on, so setBackend can apply it to a new
    // backend.
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
    traceVolume();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
    traceVolume();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Returns before the stop below, so a silenced source leaves the music that is already playing
    // untouched.
    if (SoundSource::silenced()) return;
    // Stopping first puts the old track's music_stop record ahead of the new music record.
    stopBackgroundMusic();
    std::string path = locate(file);
    TraceFields fields = {{"file", file}, {"loop", loop}};
    if (path.empty()) fields["missing"] = true;
    Trace::instance().record("music", fields);
    music_ = Music{file, loop, false, true};
    backend_->playMusic(path, loop, Trace::instance().time());
}

void AudioEngine::stopBackgroundMusic() {
    if (!music_.on) return;
    Trace::instance().record("music_stop", {{"file", music_.file}, {"loop", music_.loop}});
    backend_->stopMusic();
    music_ = Music();
}

void AudioEngine::pauseBackgroundMusic() {
    if (!music_.on || music_.paused) return;
    music_.paused = true;
    backend_->pauseMusic(Trace::instance().time());
}

void AudioEngine::resumeBackgroundMusic() {
    if (!music_.on || !music_.paused) return;
    music_.paused = false;
    backend_->resumeMusic(Trace::instance().time());
}

void AudioEngine::update(double now) {
    AudioBackend::Ended ended = backend_->update(now);
    for (unsigned id : ended.effects) {
        auto it = effects_.find(id);
        // The backend may report an id that the engine no longer lists; such an id gets no second
        // stop record.
        if (it == effects_.end()) continue;
        Trace::instance().record("sound_stop",
                                 {{"file", it->second.file}, {"id", id}, {"loop", it->second.loop}, {"reason", "end"}});
        effects_.erase(it);
    }
    if (ended.music && music_.on) {
        Trace::instance().record("music_stop", {{"file", music_.file}, {"loop", music_.loop}});
        music_ = Music();
    }
}

// Returns a copy of the ids, so a caller can stop effects while walking through the result.
std::vector<unsigned> AudioEngine::playingEffects() const {
    std::vector<unsigned> ids;
    ids.reserve(effects_.size());
    for (const auto& entry : effects_) ids.push_back(entry.first);
    return ids;
}

std::string AudioEngine::effectFile(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? std::string() : it->second.file;
}

// Stops everything without writing sound_stop or music_stop records, unlike the public stop
// methods.
void AudioEngine::dropAllSilently() {
    for (const auto& entry : effects_) backend_->stopEffect(entry.first);
    effects_.clear();
    if (music_.on) backend_->stopMusic();
    music_ = Music();
}

// The outgoing backend is told to stop its sounds before it is replaced, and the new one receives
// the current volumes. Null selects a fresh RecorderBackend.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    dropAllSilently();
    backend_ = backend ? std::move(backend) : std::make_unique<RecorderBackend>();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setMusicVolume(musicVolume_);
}

// Restores full volume without tracing it and keeps the current backend. lastId_ is left alone, so
// numbering continues and an id held from before the reset does not soon match a new effect.
void AudioEngine::reset() {
    dropAllSilently();
    effectsVolume_ = musicVolume_ = 1.0f;
    backend_->setEffectsVolume(1.0f);
    backend_->setMusicVolume(1.0f);
    backend_->forgetFiles();
    missingLogged_.clear();
}

}  // namespace bw
