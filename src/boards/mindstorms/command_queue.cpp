#include "boards/mindstorms/command_queue.h"

#include "platform/text.h"

namespace Mindstorms {

std::string CleanField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (char c : text)
    if (c != '\0' && c != '\r' && c != '\n') field += c;
  return field;
}

std::string Qstr(std::string_view text) { return CleanField(text) + '\0'; }

std::string Qint(int32_t value) { return std::to_string(value) + '\0'; }

std::string DQstr(std::string& queue) {
  const size_t end = queue.find('\0');
  if (end == std::string::npos) {
    std::string field = std::move(queue);
    queue.clear();
    return field;
  }
  std::string field = queue.substr(0, end);
  queue.erase(0, end + 1);
  return field;
}

int32_t DQint(std::string& queue) { return platform::ToInt32(DQstr(queue)); }

}  // namespace Mindstorms
