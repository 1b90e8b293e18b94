/*
 * Checks how sound lengths are read from file headers and how the audio engine starts, ends,
 * pauses and stops sounds over time. The helpers build tiny WAV, MP3 and Ogg files byte by byte,
 * and the fixture writes them to a temporary directory that is the engine's search path. Nothing
 * is listened to: a test steps a simulated clock and reads the events the engine leaves in the
 * trace. The engine, trace and file utilities are shared singletons, so they are reset around each
 * test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_engine.h"
#include "engine/audio_length.h"
#include "engine/file_utils.h"
#include "engine/trace.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF and Ogg store numbers: 0x1234 becomes 34 12 00 00.
void put32le(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16le(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// High byte first, for the fields of the Xing/Info tag: 1000 becomes 00 00 03 E8.
void put32be(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The text goes in without a terminating zero, as chunk names and tags have a fixed length.
void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// 8-bit mono PCM at 8000 Hz: one byte per sample. `declared` overrides the data chunk's size.
Bytes wav(double seconds, int64_t declared = -1) {
    // With one byte per sample, n is both the sample count and the data size in bytes; 0.25 s
    // gives 2000.
    uint32_t n = static_cast<uint32_t>(std::lround(seconds * 8000));
    Bytes b;
    putText(b, "RIFF");
    put32le(b, 36 + n);
    putText(b, "WAVE");
    putText(b, "LIST");  // an unrelated chunk of odd size, padded, before the format
    put32le(b, 3);
    putText(b, "abc");
    // The pad byte is not part of the declared size of 3. A reader that skipped 3 bytes alone
    // would land one byte early and miss the format chunk.
    b.push_back(0);
    putText(b, "fmt ");
    put32le(b, 16);
    put16le(b, 1);     // PCM
    put16le(b, 1);     // mono
    put32le(b, 8000);  // sample rate
    put32le(b, 8000);  // byte rate
    put16le(b, 1);     // block align
    put16le(b, 8);     // bits
    putText(b, "data");
    // A declared size larger than n imitates a truncated file, whose length must come from the
    // bytes present.
    put32le(b, declared >= 0 ? static_cast<uint32_t>(declared) : n);
    // In unsigned 8-bit PCM, 0x80 is the midpoint, that is, silence.
    b.insert(b.end(), n, 0x80);
    return b;
}

// `frames` frames of one fixed layer III header with a zero payload (`size` bytes per frame).
Bytes mp3Frames(const uint8_t header[4], size_t size, int frames) {
    Bytes b;
    for (int i = 0; i < frames; ++i) {
        b.insert(b.end(), header, header + 4);
        // The frame size includes the 4 header bytes, so the payload is that much shorter. A wrong
        // size would put the next header where a reader does not look for it.
        b.insert(b.end(), size - 4, 0);
    }
    return b;
}

// For this format a frame takes 144 * bitrate / sample rate bytes, rounded down: 144 * 128000 /
// 44100 = 417.96, so 417.
const uint8_t kMpeg1[4] = {0xFF, 0xFB, 0x90, 0x00};  // MPEG 1, 128 kbit/s, 44100 Hz, stereo: 417 bytes
const uint8_t kMpeg1Padded[4] = {0xFF, 0xFB, 0x92, 0x00};  // same with the padding byte: 418 bytes
// The MPEG 2 and 2.5 frames hold 576 samples, half as many as MPEG 1, so the factor is 72: 72 *
// 64000 / 22050 = 208.98, so 208.
const uint8_t kMpeg2[4] = {0xFF, 0xF3, 0x80, 0x00};        // MPEG 2, 64 kbit/s, 22050 Hz: 208 bytes
const uint8_t kMpeg25[4] = {0xFF, 0xE3, 0x88, 0xC0};       // MPEG 2.5, 64 kbit/s, 8000 Hz, mono: 576 bytes

// A first frame holding a Xing/Info tag after the 32 bytes of MPEG 1 stereo side information.
Bytes infoFrame(const char* tag, bool withCount, uint32_t count) {
    Bytes b(kMpeg1, kMpeg1 + 4);
    b.insert(b.end(), 32, 0);
    putText(b, tag);
    // The lowest flag bit says that a frame count follows. Without it the tag is still there but
    // gives no length.
    put32be(b, withCount ? 1 : 0);
    if (withCount) put32be(b, count);
    // Filled up to the 417 bytes its header implies, so that the next frame starts where a reader
    // expects it.
    b.resize(417, 0);
    return b;
}

Bytes id3v2(size_t bodySize) {
    Bytes b;
    putText(b, "ID3");
    b.push_back(4);
    b.push_back(0);
    b.push_back(0);
    // The size is stored in four groups of 7 bits, high group first, and leaves out the 10-byte
    // tag header. A body of 300 is 2 * 128 + 44, written as 00 00 02 2C.
    for (int shift : {21, 14, 7, 0}) b.push_back(static_cast<uint8_t>((bodySize >> shift) & 0x7F));
    b.insert(b.end(), bodySize, 0xFF);  // 0xFF bytes inside the tag must not be taken for frames
    return b;
}

// Builds a page with a single segment, so the payload must stay below 255 bytes: the size has to
// fit one byte, and 255 would mean that the packet continues.
Bytes oggPage(uint64_t granule, uint32_t sequence, const Bytes& payload) {
    Bytes b;
    putText(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    // The 64-bit granule goes out as two halves, the low one first.
    put32le(b, static_cast<uint32_t>(granule));
    put32le(b, static_cast<uint32_t>(granule >> 32));
    put32le(b, 0x1234);  // serial
    put32le(b, sequence);
    put32le(b, 0);  // checksum: not read
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Ogg Vorbis at 44100 Hz whose last complete page ends at sample `samples`, followed by a page on
// which no packet ends (granule -1).
Bytes ogg(uint64_t samples) {
    // The identification packet carries the sample rate that turns a granule into seconds: 88200 /
    // 44100 is 2 s. Its remaining fields are left zero.
    Bytes id;
    id.push_back(1);
    putText(id, "vorbis");
    put32le(id, 0);
    id.push_back(1);
    put32le(id, 44100);
    id.resize(30, 0);
    Bytes b = oggPage(0, 0, id);
    Bytes audio = oggPage(samples, 1, Bytes(40, 0));
    // All bits set is -1 as a signed granule. Read as a position it would give an absurd length,
    // so a reader has to pass over this page and use the one before.
    Bytes partial = oggPage(~uint64_t(0), 2, Bytes(40, 0));
    b.insert(b.end(), audio.begin(), audio.end());
    b.insert(b.end(), partial.begin(), partial.end());
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Gives each test its own directory and a clock at zero. Time moves only through runUntil, and
// frame_ counts the frames stepped so far.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test runs in parallel from writing into each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("bw_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        bw::FileUtils::instance().setSearchPaths({dir_.string()});
        bw::Trace::instance().setTime(0);
        audio().reset();
        // Cleared last, so that the events a test counts are its own.
        bw::Trace::instance().clear();
    }
    void TearDown() override {
        audio().reset();
        bw::FileUtils::instance().reset();
        bw::Trace::instance().setTime(0);
        // With an error code, a failed deletion is ignored and does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static bw::AudioEngine& audio() { return bw::AudioEngine::getInstance(); }

    // The temporary stream closes at the end of the statement, so the file is complete before
    // anyone reads it. The full path returned is for the length reader; the engine finds the file
    // by its bare name.
    std::string write(const std::string& name, const Bytes& data) {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
        return (dir_ / name).string();
    }

    // Steps frames of 1/60 s, as the director does, until `t`.
    void runUntil(double t) {
        // The small tolerance keeps a rounding error in t from adding a frame when t falls on a
        // frame boundary.
        while (frame_ / 60.0 < t - 1e-12) {
            ++frame_;
            // The trace clock moves before the update, so a sound that ends in this frame is
            // stamped with this frame's time.
            bw::Trace::instance().setTime(frame_ / 60.0);
            audio().update(frame_ / 60.0);
        }
    }
    double now() const { return frame_ / 60.0; }

    size_t stops(const std::string& reason) const {
        return bw::Trace::instance().count("sound_stop", {{"reason", reason}});
    }

    fs::path dir_;
    long frame_ = 0;
};

// Expected lengths are sample counts over the sample rate: 100 frames of 1152 samples at 44100 Hz
// last about 2.612 s. The trailing case ends in a 128-byte tag (3 + 4 + 121) containing bytes that
// look like a frame header and must not be counted.
TEST_F(AudioTest, FileLengthsReadFromHeaders) {
    struct Case {
        const char* name;
        Bytes data;
        double seconds;  // negative: unknown
    } cases[] = {
        {"half.wav", wav(0.5), 0.5},
        {"cut.wav", wav(0.25, 80000), 0.25},  // declares 10 s, holds 0.25 s
        {"mpeg1.mp3", mp3Frames(kMpeg1, 417, 100), 100 * 1152 / 44100.0},
        {"padded.mp3", mp3Frames(kMpeg1Padded, 418, 40), 40 * 1152 / 44100.0},
        {"mpeg2.mp3", mp3Frames(kMpeg2, 208, 50), 50 * 576 / 22050.0},
        {"mpeg25.mp3", mp3Frames(kMpeg25, 576, 10), 10 * 576 / 8000.0},
        {"tagged.mp3", cat({id3v2(300), Bytes(7, 0x00), mp3Frames(kMpeg1, 417, 20)}), 20 * 1152 / 44100.0},
        {"trailing.mp3", cat({mp3Frames(kMpeg1, 417, 20), Bytes{'T', 'A', 'G', 0xFF, 0xFB, 0x90, 0x00}, Bytes(121, 0)}),
         20 * 1152 / 44100.0},
        // The frame count of a Xing/Info frame wins over the frames present.
        {"xing.mp3", cat({infoFrame("Xing", true, 1000), mp3Frames(kMpeg1, 417, 5)}), 1000 * 1152 / 44100.0},
        // Without a count the frames are summed, the silent Info frame excepted.
        {"info.mp3", cat({infoFrame("Info", false, 0), mp3Frames(kMpeg1, 417, 5)}), 5 * 1152 / 44100.0},
        {"vorbis.ogg", ogg(88200), 2.0},
        {"text.mp3", Bytes{'h', 'e', 'l', 'l', 'o'}, -1},
        {"empty.wav", Bytes(), -1},
        {"nofmt.wav", cat({Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}}), -1},
    };
    for (const auto& c : cases) {
        double got = bw::audioFileLength(write(c.name, c.data));
        // Any negative result counts as unknown, and a file that does not exist is treated the
        // same way below.
        if (c.seconds < 0)
            EXPECT_LT(got, 0) << c.name;
        else
            EXPECT_NEAR(got, c.seconds, 1e-9) << c.name;
    }
    EXPECT_LT(bw::audioFileLength((dir_ / "absent.mp3").string()), 0);
}

TEST_F(AudioTest, IdsAreUniqueNonZeroAndNeverReused) {
    write("tap.wav", wav(0.1));
    std::set<unsigned> seen;
    // Kept across both rounds, so the ids after a reset must still be greater than those before
    // it.
    unsigned last = 0;
    for (int round = 0; round < 2; ++round) {
        for (const char* f : {"tap.wav", "tap.wav", "absent.mp3", ""}) {
            unsigned id = audio().playEffect(f);
            EXPECT_NE(id, 0u);
            EXPECT_GT(id, last);
            EXPECT_TRUE(seen.insert(id).second);
            last = id;
        }
        // The same file started twice plays twice.
        if (round == 0) {
            auto playing = audio().playingEffects();
            // All four are still playing, the missing and the empty name too, because no frame has
            // been stepped since they started.
            ASSERT_EQ(playing.size(), 4u);
            EXPECT_EQ(audio().effectFile(playing[0]), "tap.wav");
            EXPECT_EQ(audio().effectFile(playing[1]), "tap.wav");
        }
        audio().reset();
        EXPECT_TRUE(audio().playingEffects().empty());
    }
    EXPECT_EQ(bw::Trace::instance().count("sound_stop"), 0u) << "reset is silent";
}

// Stopping an id that has finished, was not issued or is 0 does nothing and leaves other sounds
// alone. A playing effect leaves exactly one stop event, with the reason "game".
TEST_F(AudioTest, StopRules) {
    write("long.wav", wav(2.0));
    unsigned finished = audio().playEffect("absent.mp3");
    // A missing file lasts no time, so one frame is enough to finish it.
    runUntil(1.0 / 60);
    ASSERT_FALSE(audio().isEffectPlaying(finished));
    unsigned playing = audio().playEffect("long.wav", false);
    unsigned unknown = playing + 1000;
    bw::Trace::instance().clear();

    for (unsigned id : {finished, unknown, 0u}) audio().stopEffect(id);
    EXPECT_EQ(bw::Trace::instance().count("sound_stop"), 0u);
    EXPECT_TRUE(audio().isEffectPlaying(playing));

    audio().stopEffect(playing);
    audio().stopEffect(playing);  // now finished: nothing more
    auto ev = bw::Trace::instance().find("sound_stop");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["file"], "long.wav");
    EXPECT_EQ(ev[0]["id"], playing);
    EXPECT_EQ(ev[0]["loop"], false);
    EXPECT_EQ(ev[0]["reason"], "game");
    EXPECT_FALSE(audio().isEffectPlaying(playing));
}

TEST_F(AudioTest, EffectsEndByThemselvesAtTheFileLength) {
    struct Case {
        const char* name;
        Bytes data;
        double seconds;
    } cases[] = {
        {"half.wav", wav(0.5), 0.5},
        {"short.mp3", mp3Frames(kMpeg1, 417, 60), 60 * 1152 / 44100.0},
        {"unknown.mp3", Bytes{'x'}, 0},  // present but unreadable: 0 s, no log line
    };
    for (const auto& c : cases) {
        write(c.name, c.data);
        bw::Trace::instance().clear();
        long startFrame = frame_;
        double start = now();
        unsigned id = audio().playEffect(c.name);
        // Running half a second past the end lets a late or repeated stop show up in the count
        // below.
        runUntil(start + c.seconds + 0.5);
        auto ev = bw::Trace::instance().find("sound_stop", {{"id", id}});
        ASSERT_EQ(ev.size(), 1u) << c.name;
        EXPECT_EQ(ev[0]["reason"], "end");
        double t = ev[0]["t"];
        // Ends at the first frame update at or after its length.
        long endFrame = std::max(startFrame + 1, static_cast<long>(std::ceil((start + c.seconds) * 60 - 1e-6)));
        // The short.mp3 case starts at frame 60 and lasts 1.567 s, which ends at frame 154.04 and
        // so is seen on frame 155. A sound of length 0 still waits for the frame after its start.
        EXPECT_NEAR(t, endFrame / 60.0, 1e-6) << c.name;
        EXPECT_EQ(bw::Trace::instance().count("log"), 0u) << c.name;
    }
}

// Looping overrides the length, even the zero length of a missing file. Over 10 s only the
// unlooped effect ends, and stopping the rest leaves one event for each, in the order they were
// started.
TEST_F(AudioTest, LoopingEffectsNeverEndAndStopAllStopsEach) {
    write("half.wav", wav(0.5));
    unsigned a = audio().playEffect("half.wav", true);
    unsigned b = audio().playEffect("absent.mp3", true);
    unsigned c = audio().playEffect("half.wav", false);
    runUntil(10);
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{a, b}));
    EXPECT_EQ(stops("end"), 1u);
    audio().stopAllEffects();
    EXPECT_TRUE(audio().playingEffects().empty());
    auto ev = bw::Trace::instance().find("sound_stop", {{"reason", "all"}});
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]["id"], a);
    EXPECT_EQ(ev[0]["loop"], true);
    EXPECT_EQ(ev[1]["id"], b);
    (void)c;
}

// Each start of a missing file leaves a sound event marked missing, while the log line comes once
// for each name: three starts of two names give two lines.
TEST_F(AudioTest, MissingFilePlaysSilenceAndLogsOncePerName) {
    unsigned first = audio().playEffect("absent.mp3");
    audio().playEffect("absent.mp3");
    audio().playEffect("other.mp3");
    EXPECT_EQ(audio().playingEffects().size(), 3u);
    auto sounds = bw::Trace::instance().find("sound", {{"missing", true}});
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["file"], "absent.mp3");
    EXPECT_EQ(sounds[0]["id"], first);
    EXPECT_EQ(bw::Trace::instance().count("log", {{"text", "missing sound: absent.mp3"}}), 1u);
    EXPECT_EQ(bw::Trace::instance().count("log", {{"text", "missing sound: other.mp3"}}), 1u);
    EXPECT_EQ(bw::Trace::instance().count("log"), 2u);

    runUntil(1.0 / 60);
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_EQ(stops("end"), 3u);

    audio().reset();  // forgets which names were reported
    audio().playEffect("absent.mp3");
    // The trace itself was not cleared, so the earlier line is counted along with the new one.
    EXPECT_EQ(bw::Trace::instance().count("log", {{"text", "missing sound: absent.mp3"}}), 2u);
}

// Paused at 0.2 s, a 0.5 s sound has 0.3 s left, so after resuming at 5.0 it ends at 5.3. The
// effect resumed at once loses no time and ends at 0.5.
TEST_F(AudioTest, PauseHoldsRemainingTime) {
    write("half.wav", wav(0.5));
    unsigned all = audio().playEffect("half.wav");
    unsigned one = audio().playEffect("half.wav");
    unsigned other = audio().playEffect("half.wav");
    runUntil(0.2);
    audio().pauseEffect(one);
    audio().pauseAllEffects();
    audio().resumeEffect(other);  // a single resume before the rest
    runUntil(5.0);
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{all, one}));
    // One effect was paused both singly and with the rest. A single resume of everything is
    // enough, as pauses do not stack.
    audio().resumeAllEffects();
    runUntil(5.3 - 2.0 / 60);
    EXPECT_EQ(audio().playingEffects().size(), 2u);
    runUntil(5.3);
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_EQ(bw::Trace::instance().find("sound_stop", {{"id", one}})[0]["t"], 5.3);
    EXPECT_EQ(bw::Trace::instance().find("sound_stop", {{"id", other}})[0]["t"], 0.5);
}

TEST_F(AudioTest, MusicAndVolumes) {
    write("song.wav", wav(1.0));
    audio().playBackgroundMusic("absent.mp3", true);
    audio().playBackgroundMusic("song.wav", false);  // replaces the first
    EXPECT_EQ(bw::Trace::instance().count("music_stop", {{"file", "absent.mp3"}, {"loop", true}}), 1u);

    audio().setBackgroundMusicVolume(0);
    audio().setEffectsVolume(7);  // clamped
    // Each volume change traces both values, so the first event shows the effects still at their
    // initial 1.0 and the second shows 7 cut down to 1.0.
    auto vol = bw::Trace::instance().find("volume");
    ASSERT_EQ(vol.size(), 2u);
    EXPECT_EQ(vol[0]["music"], 0.0);
    EXPECT_EQ(vol[0]["effects"], 1.0);
    EXPECT_EQ(vol[1]["effects"], 1.0);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);

    runUntil(0.5);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "music at volume 0 plays on";
    audio().pauseBackgroundMusic();
    // Half of the 1 s song is left when it is paused, so 2.5 s of pause moves its end from 1.0 to
    // 3.5.
    runUntil(3.0);
    audio().resumeBackgroundMusic();
    runUntil(3.5 - 1.0 / 60);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    runUntil(3.5);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(bw::Trace::instance().count("music_stop", {{"file", "song.wav"}}), 1u);
    audio().stopBackgroundMusic();  // nothing plays: nothing traced
    // The two stops are the replaced track and the song's own end.
    EXPECT_EQ(bw::Trace::instance().count("music_stop"), 2u);
}

}  // namespace
