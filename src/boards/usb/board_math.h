#pragma once
// The framework's number conversions as the WeDo and PicoBoard code uses them:
// a Double becomes an Int32 by keeping its integer part.
#include <algorithm>
#include <cstdint>

namespace BoardMath {

inline int32_t Math_Floor(double x) { return static_cast<int32_t>(x); }

// Halves go up for positive values; negative ones are cut toward zero after
// adding 0.5, which is what the scalings rely on only near zero.
inline int32_t Math_Round(double x) { return static_cast<int32_t>(x + 0.5); }

inline double Math_Max(int32_t a, int32_t b) { return std::max(a, b); }
inline double Math_Min(int32_t a, int32_t b) { return std::min(a, b); }

}  // namespace BoardMath
