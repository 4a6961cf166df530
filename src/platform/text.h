#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The one place that decides how letter case is ignored: Unicode case folding
// of UTF-8 text (é equals É); bytes that are not valid UTF-8 compare as Latin-1.
bool TextEquals(std::string_view a, std::string_view b);
// Byte offset of the first match at or after byte offset `from`, or npos.
size_t InStrNoCase(std::string_view hay, std::string_view needle, size_t from = 0);
// Every match of `from` replaced with `to`; an empty `from` changes nothing.
std::string ReplaceAllNoCase(std::string s, std::string_view from, std::string_view to);
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);

// The leading number of the text like the framework's Val: leading spaces
// skipped, then an optional sign, digits, a point and an exponent; "&h" hex.
// 0 when the text does not start with a number.
double Val(std::string_view s);

// The integer part (truncated toward zero), clamped to the Int32 range; NaN gives 0.
int32_t ToInt32(double d);
// Text through Val then ToInt32: the conversion of every Scratch argument.
int32_t ToInt32(std::string_view text);
// Overload so string literals and std::string pick the text form.
inline int32_t ToInt32(const char* text) { return ToInt32(std::string_view(text)); }
inline int32_t ToInt32(const std::string& text) { return ToInt32(std::string_view(text)); }

}  // namespace platform
