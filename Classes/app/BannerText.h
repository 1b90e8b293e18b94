#pragma once
// The banner number the host sends with ScaleMyView, read from its text.
#include <string>

/// Reads `text` as the share of the screen height the banner leaves to the game: a whole decimal
/// number of one or two digits (0 to 99), without sign, blanks or anything else. True with the
/// number in `percent`; false, with `percent` untouched, for any other text.
bool parseBannerText(const std::string& text, int& percent);
