/*
 * Builds NUL-terminated fields and takes them off the front of the queue again. DQstr does the
 * splitting; TakeEntry reads a name and then as many fields as the matching kind declares. Nothing
 * in the text marks where an entry ends, so that count must equal what the sender queued, or later
 * entries are read out of step.
 */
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

int32_t DQint(std::string& queue) { return FieldNumber(DQstr(queue)); }

int32_t FieldNumber(const std::string& field) { return platform::ToInt32(field); }

const QueueEntry* TakeEntry(std::string& queue, std::span<const QueueEntry> kinds, Fields& fields) {
  const std::string name = DQstr(queue);
  for (const QueueEntry& kind : kinds) {
    if (!platform::TextEquals(name, kind.name)) continue;
    fields.clear();
    for (size_t i = 0; i < kind.fields; ++i) fields.push_back(DQstr(queue));
    return &kind;
  }
  // The unknown entry's own fields stay queued, so the next call reads the first of them as a
  // name.
  return nullptr;
}

void RunEntry(std::string& queue, std::span<const QueueEntry> kinds) {
  Fields fields;
  if (const QueueEntry* kind = TakeEntry(queue, kinds, fields)) kind->run(fields);
}

std::vector<std::string> DropQueue(std::string& queue, std::span<const QueueEntry> kinds) {
  std::vector<std::string> jobIds;
  Fields fields;
  // DQstr removes at least one byte from a queue that is not empty, so the loop ends.
  while (!queue.empty()) {
    const QueueEntry* kind = TakeEntry(queue, kinds, fields);
    if (kind && platform::TextEquals(kind->name, kStepsEntry)) jobIds.push_back(fields.at(0));
  }
  return jobIds;
}

}  // namespace Mindstorms
