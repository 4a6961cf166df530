#pragma once
// The command queue of the Mindstorms boards as text: each field is its text
// followed by one NUL, an entry is its name as a field and then its fields,
// oldest entry first. Numbers are decimal Int32 texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace Mindstorms {

// The text without NUL, CR and LF: the queue splits at NUL, so a NUL from the
// editor would forge further fields and entries, and a line break would add
// lines to a poll answer.
std::string CleanField(std::string_view text);
// A text field, cleaned first.
std::string Qstr(std::string_view text);
// A number field in decimal, with a minus sign when negative.
std::string Qint(int32_t value);

// The next field off the front of the queue; "" from an empty queue, which
// stays empty.
std::string DQstr(std::string& queue);
// The next field as a number; an empty field gives 0.
int32_t DQint(std::string& queue);

}  // namespace Mindstorms
