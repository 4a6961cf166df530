#pragma once
// The command queue of the Mindstorms boards as text: each field is its text
// followed by one NUL, an entry is its name as a field and then its fields,
// oldest entry first. Numbers are decimal Int32 texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

using Fields = std::vector<std::string>;

// One kind of entry a board queues: its name, how many fields follow it, and
// what carries it out.
struct QueueEntry {
  const char* name;
  size_t fields;
  void (*run)(const Fields& fields);
};

// A degree move's entry; its first field is the job id of the block that
// waits for the move.
constexpr const char* kStepsEntry = "MotorControl_Steps";

// A number field as the senders wrote it; an empty field gives 0.
int32_t FieldNumber(const std::string& field);

// The entries both bricks queue, each carried out by the board's own sender.
template <void (*MotorControlSimple)(), void (*MotorControlSteps)(const std::string&, int32_t, int32_t, int32_t),
          void (*Motors)(), void (*PlaySoundFile)(const std::string&), void (*Tone)(int32_t, int32_t)>
std::vector<QueueEntry> BrickEntries() {
  return {
      {"MotorControl_Simple", 0, [](const Fields&) { MotorControlSimple(); }},
      {kStepsEntry, 4,
       [](const Fields& f) { MotorControlSteps(f[0], FieldNumber(f[1]), FieldNumber(f[2]), FieldNumber(f[3])); }},
      {"Motors", 0, [](const Fields&) { Motors(); }},
      {"PlaySoundFile", 1, [](const Fields& f) { PlaySoundFile(f[0]); }},
      {"Tone", 2, [](const Fields& f) { Tone(FieldNumber(f[0]), FieldNumber(f[1])); }},
  };
}

// Takes the oldest entry off the queue with its fields: its kind (names
// compared without regard to case), or null for a name outside the kinds,
// which is taken off alone.
const QueueEntry* TakeEntry(std::string& queue, std::span<const QueueEntry> kinds, Fields& fields);
// Takes the oldest entry off the queue and carries it out.
void RunEntry(std::string& queue, std::span<const QueueEntry> kinds);
// Empties the queue; gives the job ids of the degree moves that waited on it.
std::vector<std::string> DropQueue(std::string& queue, std::span<const QueueEntry> kinds);

}  // namespace Mindstorms
