// The EV3's command queue: the senders append, only the poll tick carries
// entries out, and a link that goes drops what is left.
#include <vector>

#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/command_queue.h"
#include "bridge/BusyList.h"

namespace EV3 {
namespace {

using Mindstorms::Fields;

const std::vector<Mindstorms::QueueEntry> kEntries = [] {
  std::vector<Mindstorms::QueueEntry> entries =
      Mindstorms::BrickEntries<Actual_SendMotorControl_Simple, Actual_SendMotorControl_Steps, Actual_SendMotors,
                               Actual_SendPlaySoundFile, Actual_SendTone>();
  entries.push_back({"LEDColour", 1, [](const Fields& f) { Actual_SendLEDColour(Mindstorms::FieldNumber(f[0])); }});
  entries.push_back({"MindstormsRunScreen", 0, [](const Fields&) { Actual_SendMindstormsRunScreen(); }});
  return entries;
}();

}  // namespace

void Send(const std::string& name, const std::string& fields) { txFifo += Mindstorms::Qstr(name) + fields; }

void Actual() { Mindstorms::RunEntry(txFifo, kEntries); }

void DropQueue() {
  for (const std::string& jobId : Mindstorms::DropQueue(txFifo, kEntries)) BusyList::Remove(jobId);
}

}  // namespace EV3
