#pragma once
// The NXT's command queue as text: each entry is its name and its fields,
// every one ended by a NUL; entries follow each other, the oldest first.
#include <cstdint>
#include <string>
#include <string_view>

namespace nxt {

// The text without NUL, CR and LF: the queue splits at NUL, so a NUL from the
// editor would forge further fields and entries, and a line break would add
// lines to a poll answer.
std::string CleanField(std::string_view text);
// A text field, cleaned first.
std::string Qstr(std::string_view text);
// A number field in decimal, with a minus sign when negative.
std::string Qint(int32_t value);

// The next field off the front of the queue; "" from an empty queue.
std::string DQstr(std::string& queue);
// The next field as a number; an empty field gives 0.
int32_t DQint(std::string& queue);

}  // namespace nxt
