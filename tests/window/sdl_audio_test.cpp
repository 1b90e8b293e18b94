// The SDL2_mixer back end on SDL's dummy audio device, which consumes sound at the real rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "harness.h"
#include "host/sdl_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

// A mono 16-bit WAV of `seconds` of a quiet tone.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    // The product is truncated: 0.05 s gives 1102 samples (2204 data bytes) and 5 s gives 110250
    // (220500 bytes).
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the integer as it lies in memory. WAV fields are little-endian, so the
    // file is valid on a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 remain, plus the
    // samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // A square wave with a period of 50 samples, 441 Hz at this rate. The cast wraps -1000 to
    // 64536, which has the same bits as the signed sample.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) < 25 ? 1000 : -1000));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver when audio is initialised, so this must come before open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        audio_ = bwhost::SdlAudioBackend::open(&error);
        // The skip leaves SetUp here and the test body does not run, so the tests use audio_
        // without a null check.
        if (!audio_) GTEST_SKIP() << "no SDL audio device, not even the dummy one: " << error;
        shortWav_ = h_.writableDir() + "short.wav";
        longWav_ = h_.writableDir() + "long.wav";
        writeWav(shortWav_, 0.05);
        writeWav(longWav_, 5.0);
    }

    /// Calls update until `done` says so or ten seconds pass (a loaded machine delays the mixer); everything reported is gathered.
    bw::AudioBackend::Ended updateUntil(const std::function<bool(const bw::AudioBackend::Ended&)>& done) {
        // Ends are appended without removing duplicates, so an id reported twice gives {1, 1} and
        // fails a comparison with {1}.
        bw::AudioBackend::Ended all;
        auto until = Clock::now() + std::chrono::seconds(10);
        do {
            auto e = audio_->update(0);
            all.effects.insert(all.effects.end(), e.effects.begin(), e.effects.end());
            all.music = all.music || e.music;
            // The test sees the gathered record, not the latest batch, so an effect and the music
            // may end in different updates.
            if (done(all)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (Clock::now() < until);
        return all;
    }
    static bool has(const bw::AudioBackend::Ended& e, unsigned id) {
        return std::find(e.effects.begin(), e.effects.end(), id) != e.effects.end();
    }

    bwtest::Harness h_;
    // Declared after h_, so it is destroyed first and the back end closes while the harness still
    // exists.
    std::unique_ptr<bwhost::SdlAudioBackend> audio_;
    std::string shortWav_, longWav_;
};

TEST_F(SdlAudioTest, EffectsEndByThemselvesUnlessLoopingStoppedOrSilent) {
    std::string garbage = h_.writableDir() + "garbage.mp3";
    std::ofstream(garbage) << "not a sound at all";

    audio_->playEffect(1, shortWav_, false, 1, 0, 1, 0);
    audio_->playEffect(2, shortWav_, true, 1, 0, 1, 0);  // loops: never ends by itself
    audio_->playEffect(3, longWav_, false, 1, 0, 1, 0);
    audio_->stopEffect(3);                                 // stopped: the engine knows already
    audio_->playEffect(4, "", false, 1, 0, 1, 0);         // missing file: silence for no time
    audio_->playEffect(5, garbage, false, 1, 0, 1, 0);    // undecodable: the same
    audio_->playEffect(6, "", true, 1, 0, 1, 0);          // missing but looping: never ends

    // This has to follow the plays directly: effect 1 lasts only 50 ms and must not be in the
    // first report.
    auto first = audio_->update(0);
    EXPECT_EQ(first.effects, (std::vector<unsigned>{4, 5}));
    auto ended = updateUntil([](const bw::AudioBackend::Ended& e) { return has(e, 1); });
    // An exact list: the stopped 3 and the looping 2 and 6 must be absent, and 4 and 5 must not
    // come a second time.
    EXPECT_EQ(ended.effects, std::vector<unsigned>{1});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(audio_->update(0).effects.empty());
}

TEST_F(SdlAudioTest, AChannelIsNotReusedBeforeItsEndIsReported) {
    audio_->playEffect(1, shortWav_, false, 1, 0, 1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // over in the mixer, not yet reported
    audio_->playEffect(2, longWav_, false, 1, 0, 1, 0);
    // Had effect 2 taken over the channel first, the end of 1 could be lost or credited to 2.
    EXPECT_EQ(audio_->update(0).effects, std::vector<unsigned>{1});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(audio_->update(0).effects.empty());
}

TEST_F(SdlAudioTest, ChannelsGrowWhenEveryOneIsTaken) {
    // Every effect loops, so no channel comes free during the test. With 16 channels at the start,
    // for example, 24 effects would be played.
    const int n = audio_->channelCount() + 8;
    for (int i = 1; i <= n; ++i) audio_->playEffect(static_cast<unsigned>(i), shortWav_, true, 1, 0, 1, 0);
    EXPECT_GE(audio_->channelCount(), n);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(audio_->update(0).effects.empty());
}

TEST_F(SdlAudioTest, PausedSoundsHoldTheirPlaceAndEndAfterResuming) {
    audio_->playEffect(1, shortWav_, false, 1, 0, 1, 0);
    audio_->pauseEffect(1, 0);
    audio_->playMusic(shortWav_, false, 0);
    audio_->pauseMusic(0);
    // Four times the length of the sound: one that kept running while paused would be over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto paused = audio_->update(0);
    EXPECT_TRUE(paused.effects.empty());
    EXPECT_FALSE(paused.music);

    audio_->resumeEffect(1, 0);
    audio_->resumeMusic(0);
    auto ended = updateUntil([](const bw::AudioBackend::Ended& e) { return has(e, 1) && e.music; });
    EXPECT_EQ(ended.effects, std::vector<unsigned>{1});
    EXPECT_TRUE(ended.music);
}

TEST_F(SdlAudioTest, MusicLoopsAtVolumeZeroAndMissingMusicEndsAtOnce) {
    audio_->setMusicVolume(0);
    audio_->playMusic(shortWav_, true, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(audio_->update(0).music);
    audio_->playMusic("", false, 0);
    // The end of the music is reported by one update and then cleared, as the next line checks.
    EXPECT_TRUE(audio_->update(0).music);
    EXPECT_FALSE(audio_->update(0).music);
}

TEST_F(SdlAudioTest, TheEngineTracesTheNaturalEnd) {
    bw::FileUtils::instance().setSearchPaths({h_.writableDir()});
    auto& engine = bw::AudioEngine::getInstance();
    // audio_ is null from here on, so updateUntil can't be used and the loop below drives the
    // engine instead.
    engine.setBackend(std::move(audio_));
    unsigned id = engine.playEffect("short.wav");
    auto until = Clock::now() + std::chrono::seconds(10);
    // The loop also ends on the timeout. The trace check below tells a natural end from that.
    while (engine.isEffectPlaying(id) && Clock::now() < until) {
        engine.update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(h_.trace().count("sound_stop", {{"id", id}, {"reason", "end"}}), 1u);
    // The engine is shared by the whole process, so the back end is taken out before the fixture
    // goes away.
    engine.setBackend(nullptr);
}

}  // namespace
