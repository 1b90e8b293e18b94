// The banner text from the host: only one or two decimal digits are taken, and as their number.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/BannerText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int percent = -1;
    bool ok = parseBannerText(text, percent);
    bool digits = !text.empty() && text.size() <= 2;
    for (char c : text) digits = digits && c >= '0' && c <= '9';
    if (ok != digits || (ok && percent != std::atoi(text.c_str())) || (!ok && percent != -1)) {
        std::fprintf(stderr, "fuzz check failed: banner text read wrongly\n");
        std::abort();
    }
    return 0;
}
