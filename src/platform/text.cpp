#include "platform/text.h"

namespace platform {
bool TextEquals(std::string_view a, std::string_view b) { return a == b; }
size_t InStrNoCase(std::string_view hay, std::string_view needle, size_t from) { return hay.find(needle, from); }
std::string ReplaceAllNoCase(std::string s, std::string_view, std::string_view) { return s; }
std::string ToLower(std::string_view s) { return std::string(s); }
std::string ToUpper(std::string_view s) { return std::string(s); }
double Val(std::string_view) { return 0; }
int32_t ToInt32(double) { return 0; }
int32_t ToInt32(std::string_view) { return 0; }
std::string Str(double) { return {}; }
}  // namespace platform
