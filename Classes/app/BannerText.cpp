/*
 * Converts one or two ASCII digits: "47" becomes 4, then 40 + 7.
 */
#include "app/BannerText.h"

bool parseBannerText(const std::string& text, int& percent) {
    if (text.empty() || text.size() > 2) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    percent = n;
    return true;
}
