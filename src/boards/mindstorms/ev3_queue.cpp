/*
 * Writes and reads the queue's NUL-terminated fields. Qstr adds its NUL without cleaning, so
 * editor text goes through CleanField first.
 */
#include "boards/mindstorms/ev3_queue.h"

namespace EV3 {

std::string Qstr(std::string_view text) {
  std::string field(text);
  field += '\0';
  return field;
}

std::string Qint(int32_t value) { return Qstr(std::to_string(value)); }

std::string DQstr(std::string& fifo) {
  const size_t end = fifo.find('\0');
  // Text with no closing NUL is taken whole as the last field.
  if (end == std::string::npos) {
    std::string rest = std::move(fifo);
    fifo.clear();
    return rest;
  }
  std::string field = fifo.substr(0, end);
  fifo.erase(0, end + 1);
  return field;
}

std::string CleanField(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\0' && c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace EV3
