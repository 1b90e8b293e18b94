// Writes that a crash cannot tear: a child process rewrites the store (or a picture) in a loop and
// is killed with SIGKILL at a random moment; whatever is on disk afterwards must be one whole
// version, never a half-written, empty or older one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// Large enough that one write takes many system calls, so kills land inside writes.
constexpr size_t kPayloadSize = 64 * 1024;
constexpr int kPictureSide = 128;

// Enough kills to hit every stage of a write, bounded in time for a loaded machine. A write syncs
// the file and its folder, which takes tens of milliseconds when other builds share the disk, so
// the floor is what such a machine reaches in the budget; the delays, sized by a timed write,
// still spread the kills over every stage.
constexpr int kIterations = 300;
constexpr int kMinIterations = 20;
constexpr auto kTimeBudget = std::chrono::seconds(10);

bool fileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The store value of version i: its number, then a body that alternates between two contents.
std::string storeVersion(long i) {
    return std::to_string(i) + ":" + std::string(kPayloadSize, i % 2 ? 'B' : 'A');
}

// The version number a store value holds, or -1 when it is not exactly one version.
long parseStoreVersion(const std::string& v) {
    size_t colon = v.find(':');
    if (colon == std::string::npos || colon == 0) return -1;
    long i = std::strtol(v.substr(0, colon).c_str(), nullptr, 10);
    return v == storeVersion(i) ? i : -1;
}

// The picture of version i: the first pixel carries the number, the rest alternates in colour.
void pictureVersion(long i, bw::Image& img) {
    img.initWithRawData(kPictureSide, kPictureSide, nullptr);
    bw::Color4B fill = i % 2 ? bw::Color4B(0, 0, 255, 255) : bw::Color4B(255, 0, 0, 255);
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x) img.setPixel(x, y, fill);
    img.setPixel(0, 0, bw::Color4B(i & 0xff, (i >> 8) & 0xff, (i >> 16) & 0xff, 255));
}

long parsePictureVersion(const bw::Image& img) {
    if (img.getWidth() != kPictureSide || img.getHeight() != kPictureSide) return -1;
    bw::Color4B p = img.getPixel(0, 0);
    long i = p.r | (p.g << 8) | (p.b << 16);
    bw::Image expected;
    pictureVersion(i, expected);
    return std::equal(img.getData(), img.getData() + img.getDataLen(), expected.getData()) ? i : -1;
}

struct KillStats {
    int iterations = 0;
    int midWrite = 0;  // kills that left the temporary file behind
};

// How a test writes: `prepare` runs once in each child before its loop (loading what a write
// needs), `write(i)` writes version i, `readBack` gives the version on disk (-1: not one whole
// version).
struct Writer {
    std::function<void()> prepare;
    std::function<void(long i)> write;
    std::function<long()> readBack;
};

// Forks a child that writes versions from the last one read on, again and again, and kills it
// with SIGKILL after a seeded random delay counted from the start of its loop, so the start-up of
// a child (slow under the sanitizers) does not eat the window. The delays span a few writes, as
// timed here first. Versions must never go back: a rename either happened or it did not.
KillStats killWhileWriting(const std::string& path, const Writer& w) {
    KillStats stats;
    auto t0 = Clock::now();
    for (int i = 0; i < 3; ++i) w.write(0);
    auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0) / 3;
    long last = w.readBack();
    EXPECT_EQ(last, 0) << "the first version must be on disk before the first kill";

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> delayUs(0, 4 * oneWrite.count() + 200);
    auto start = Clock::now();
    while (stats.iterations < kIterations && Clock::now() - start < kTimeBudget) {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "pipe failed";
            return stats;
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child: never returns into the test; the alarm ends it should the parent vanish.
            ::alarm(20);
            ::close(ready[0]);
            if (w.prepare) w.prepare();
            char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            for (long i = last + 1;; ++i) w.write(i);
        }
        ::close(ready[1]);
        if (pid < 0) {
            ::close(ready[0]);
            ADD_FAILURE() << "fork failed";
            return stats;
        }
        char go = 0;
        bool started = ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!started) {
            ADD_FAILURE() << "a writer died before its loop";
            return stats;
        }
        ++stats.iterations;
        if (fileExists(path + ".tmp")) ++stats.midWrite;

        long now = w.readBack();
        if (now < 0) {
            ADD_FAILURE() << "kill " << stats.iterations << " left a file that is not one whole version";
            return stats;
        }
        if (now < last) {
            ADD_FAILURE() << "kill " << stats.iterations << " brought back version " << now << " after "
                          << last;
            return stats;
        }
        last = now;
    }
    EXPECT_GE(stats.iterations, kMinIterations);
    EXPECT_GT(stats.midWrite, 0) << "no kill landed inside a write: the test proved nothing";
    ::testing::Test::RecordProperty("kills", stats.iterations);
    ::testing::Test::RecordProperty("kills_mid_write", stats.midWrite);
    ::testing::Test::RecordProperty("write_us", static_cast<int>(oneWrite.count()));
    return stats;
}

TEST(CrashSafeWriteTest, AKilledStoreWriterLeavesTheOldOrTheNewStore) {
    bwtest::Harness h;
    auto& store = bw::UserDefault::getInstance();
    store.setStringForKey("keep", "me");
    Writer w;
    w.prepare = [&] {
        store.reset();
        (void)store.getStringForKey("keep");  // the load happens here, not in the first write
    };
    w.write = [&](long i) {
        store.setStringForKey("v", storeVersion(i));
        // Each set traces the value; a child must not grow without end.
        bw::Trace::instance().clear();
    };
    w.readBack = [&]() -> long {
        h.trace().clear();
        store.reset();
        if (store.getStringForKey("keep") != "me") return -1;
        if (h.trace().count("log") != 0) return -1;  // "store file is corrupt"
        return parseStoreVersion(store.getStringForKey("v"));
    };
    killWhileWriting(store.filePath(), w);
}

TEST(CrashSafeWriteTest, AKilledPictureWriterLeavesTheOldOrTheNewPicture) {
    bwtest::Harness h;
    const std::string path = h.writableDir() + "CaptureImg.png";
    Writer w;
    w.write = [&](long i) {
        bw::Image img;
        pictureVersion(i, img);
        img.saveToFile(path, true);
    };
    w.readBack = [&]() -> long {
        bw::Image img;
        std::string error;
        if (!img.initWithImageFile(path, &error)) return -1;
        return parsePictureVersion(img);
    };
    killWhileWriting(path, w);
}

}  // namespace
