#pragma once
// The EV3 command queue as text: each field is its text followed by one NUL,
// an entry is its name as a field and then its fields, oldest entry first.
// Numbers are decimal Int32 texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace EV3 {

std::string Qstr(std::string_view text);
std::string Qint(int32_t value);
// The next field off the front; an empty queue gives "" and stays empty.
std::string DQstr(std::string& fifo);

// A field taken from the editor's path as it may enter the queue: NUL would
// split it there, CR and LF have no place in a name or an id.
std::string CleanField(std::string_view text);

}  // namespace EV3
