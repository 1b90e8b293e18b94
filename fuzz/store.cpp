// The store file: whatever bytes the disk holds, loading gives a store (maybe empty) without a
// crash, and writing that store back gives a file that reads back to exactly the same store.
#include <cstdint>
#include <string>

#include "engine/user_default.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    bw::FileUtils::instance().setWritablePath(fuzzsupport::scratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& store = bw::UserDefault::getInstance();
    const std::string path = fuzzsupport::scratchDir() + "UserDefault.xml";
    fuzzsupport::writeRaw(path, data, size);
    store.reload();

    // Reading every kind of a key that may or may not be there never fails.
    (void)store.getBoolForKey("k");
    (void)store.getIntegerForKey("k");
    (void)store.getFloatForKey("k");
    (void)store.getDoubleForKey("k");
    (void)store.getStringForKey("k");

    // A set writes the whole store: what was read plus the marker.
    store.setIntegerForKey("fuzz-marker", 1);
    bool ok = false;
    std::string first = bw::FileUtils::instance().getStringFromFile(path, &ok);
    fuzzsupport::check(ok, "the store file is there after a set");

    store.reload();
    fuzzsupport::check(store.getIntegerForKey("fuzz-marker") == 1, "a written store reads back");
    store.setIntegerForKey("fuzz-marker", 1);
    std::string second = bw::FileUtils::instance().getStringFromFile(path, &ok);
    fuzzsupport::check(first == second, "a written store reads back to the same values");

    fuzzsupport::clearTrace();
    return 0;
}
