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

// Enough kills to hit every stage of a write, bounded in time for a loaded machine.
constexpr int kIterations = 300;
constexpr int kMinIterations = 60;
constexpr auto kTimeBudget = std::chrono::seconds(6);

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

// Forks `writer` (which loops from version `next` on and never returns) again and again, kills it
// after a seeded random delay and hands the file's version to `readBack` (-1: not a whole
// version). Versions must never go back: a rename either happened or it did not.
KillStats killWhileWriting(const std::string& path, const std::function<void(long next)>& writer,
                           const std::function<long()>& readBack) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    KillStats stats;
    long last = readBack();
    EXPECT_GE(last, 0) << "the first version must be on disk before the first kill";
    auto start = Clock::now();
    while (stats.iterations < kIterations && Clock::now() - start < kTimeBudget) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child: never returns into the test; the alarm ends it should the parent vanish.
            ::alarm(20);
            writer(last + 1);
            ::_exit(0);
        }
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return stats;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++stats.iterations;
        if (fileExists(path + ".tmp")) ++stats.midWrite;

        long now = readBack();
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
    return stats;
}

TEST(CrashSafeWriteTest, AKilledStoreWriterLeavesTheOldOrTheNewStore) {
    bwtest::Harness h;
    auto& store = bw::UserDefault::getInstance();
    store.setStringForKey("keep", "me");
    store.setStringForKey("v", storeVersion(0));
    const std::string path = store.filePath();

    auto writer = [&](long next) {
        store.reset();
        for (long i = next;; ++i) {
            store.setStringForKey("v", storeVersion(i));
            // Each set traces the value; the child must not grow without end.
            bw::Trace::instance().clear();
        }
    };
    auto readBack = [&]() -> long {
        h.trace().clear();
        store.reset();
        if (store.getStringForKey("keep") != "me") return -1;
        if (h.trace().count("log") != 0) return -1;  // "store file is corrupt"
        return parseStoreVersion(store.getStringForKey("v"));
    };
    killWhileWriting(path, writer, readBack);
}

TEST(CrashSafeWriteTest, AKilledPictureWriterLeavesTheOldOrTheNewPicture) {
    bwtest::Harness h;
    const std::string path = h.writableDir() + "CaptureImg.png";
    bw::Image first;
    pictureVersion(0, first);
    ASSERT_TRUE(first.saveToFile(path, true));

    auto writer = [&](long next) {
        bw::Image img;
        for (long i = next;; ++i) {
            pictureVersion(i, img);
            img.saveToFile(path, true);
        }
    };
    auto readBack = [&]() -> long {
        bw::Image img;
        std::string error;
        if (!img.initWithImageFile(path, &error)) return -1;
        return parsePictureVersion(img);
    };
    killWhileWriting(path, writer, readBack);
}

}  // namespace
