#pragma once
// Conversions of reals that come from outside (asset files, scripts, the host) or are derived from
// them into integers. Casting a real outside the target's range, or NaN, to an integer is undefined
// behaviour, so every such conversion goes through one of these.
//
//     int mode = bw::truncateToInt(dict["emitterType"].asFloat());   // 1e30 -> INT_MAX, NaN -> 0
//     int px = 0;
//     if (!bw::wholeToInt(width, px)) return false;                  // 12.5, 1e10, NaN refused
#include <climits>
#include <cmath>

namespace bw {

/// `v` cut toward zero and held to the int range; NaN gives `nanValue`.
inline int truncateToInt(double v, int nanValue = 0) {
    if (std::isnan(v)) return nanValue;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

/// True, with the value in `out`, when `v` is a whole number inside the int range.
inline bool wholeToInt(double v, int& out) {
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)) || v != std::floor(v))
        return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace bw
