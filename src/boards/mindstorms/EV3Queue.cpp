// The EV3's command queue: the senders append, only the poll tick carries
// entries out, and a link that goes drops what is left.
#include <array>
#include <vector>

#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/ev3_queue.h"
#include "bridge/BusyList.h"
#include "platform/text.h"

namespace EV3 {
namespace {

using Fields = std::vector<std::string>;

int32_t Number(const std::string& field) { return platform::ToInt32(field); }

struct Entry {
  const char* name;
  size_t fields;
  void (*run)(const Fields& f);
};

const std::array<Entry, 7> kEntries{{
    {"LEDColour", 1, [](const Fields& f) { Actual_SendLEDColour(Number(f[0])); }},
    {"MindstormsRunScreen", 0, [](const Fields&) { Actual_SendMindstormsRunScreen(); }},
    {"MotorControl_Simple", 0, [](const Fields&) { Actual_SendMotorControl_Simple(); }},
    {"MotorControl_Steps", 4,
     [](const Fields& f) { Actual_SendMotorControl_Steps(f[0], Number(f[1]), Number(f[2]), Number(f[3])); }},
    {"Motors", 0, [](const Fields&) { Actual_SendMotors(); }},
    {"PlaySoundFile", 1, [](const Fields& f) { Actual_SendPlaySoundFile(f[0]); }},
    {"Tone", 2, [](const Fields& f) { Actual_SendTone(Number(f[0]), Number(f[1])); }},
}};

// Takes the oldest entry off the queue with its fields; a name outside the
// table is consumed alone.
const Entry* TakeEntry(Fields& fields) {
  const std::string name = DQstr(txFifo);
  for (const Entry& entry : kEntries) {
    if (!platform::TextEquals(name, entry.name)) continue;
    fields.clear();
    for (size_t i = 0; i < entry.fields; ++i) fields.push_back(DQstr(txFifo));
    return &entry;
  }
  return nullptr;
}

}  // namespace

void Send(const std::string& name, const std::string& fields) { txFifo += Qstr(name) + fields; }

void Actual() {
  Fields fields;
  if (const Entry* entry = TakeEntry(fields)) entry->run(fields);
}

void DropQueue() {
  Fields fields;
  while (!txFifo.empty()) {
    const Entry* entry = TakeEntry(fields);
    if (entry && platform::TextEquals(entry->name, "MotorControl_Steps")) BusyList::Remove(fields[0]);
  }
}

}  // namespace EV3
