// Property-list text: the reader returns a value or null and never crashes, and the value it
// returns can be walked with every accessor.
#include "engine/plist.h"

#include <cstdint>
#include <string>

#include "fuzz_support.h"

namespace {

void walk(const bw::Value& v, int depth) {
    // Every accessor converts without throwing, whatever the kind.
    (void)v.asBool();
    (void)v.asInt();
    (void)v.asFloat();
    (void)v.asDouble();
    (void)v.asString();
    if (depth > 300) return;
    for (const bw::Value& e : v.asValueVector()) walk(e, depth + 1);
    for (const auto& [key, e] : v.asValueMap()) walk(e, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    bw::Value v = bw::parsePlistString(text);
    walk(v, 0);
    fuzzsupport::clearTrace();
    return 0;
}
