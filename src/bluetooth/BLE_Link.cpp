// Frames in and out, and the waits for the dongle's answers.
#include <algorithm>
#include <deque>
#include <list>
#include <optional>

#include "bluetooth/BLE.h"
#include "bluetooth/bgapi_events.h"
#include "bluetooth/ble_text.h"
#include "bridge/SerialLink.h"
#include "platform/event_loop.h"

namespace BLE {
namespace {

bgapi::Receiver receiver;
// Bytes handed over but not yet through the receiver.
std::deque<char> pending;

// Counts the board starts: the waits of an earlier link take no answer of
// this one. A start can run inside the wait of one the user ended with
// Disconnect, and that old wait stays registered until the new start returns.
unsigned linkNumber = 0;

// An attribute-client procedure. The dongle runs one at a time on a
// connection, so a completion that comes before the dongle took a
// procedure's command is the late end of an earlier one (given up on), not
// its own; a write's completion also names the attribute written.
struct AwaitedProcedure {
  unsigned link = linkNumber;
  uint8_t connection = 0;
  std::optional<uint16_t> attribute;  // a write's; none for a discovery
  int budgetMs = 0;  // for the completion, from the dongle's response on
  bool started = false;  // the dongle took the command
  int64_t giveUpAtMs = 0;  // once started: when its wait gives up on the completion
  std::optional<uint16_t> result;
};
std::list<AwaitedProcedure*> awaitedProcedures;

// Each wait registers what it waits for before its command goes out: the
// answer may come in the same read as anything before it.
struct AwaitedResponse {
  unsigned link = linkNumber;
  uint8_t cls = 0, id = 0;
  int64_t giveUpAtMs = 0;
  std::optional<bgapi::Frame> response;
  AwaitedProcedure* procedure = nullptr;  // the procedure the command starts, if any
};
std::list<AwaitedResponse*> awaitedResponses;

void ble_rsp(const bgapi::Frame& f) {
  if (!bgapi::ResponseResult(f)) return;  // too short to say anything
  for (AwaitedResponse* a : awaitedResponses) {
    if (a->link != linkNumber || a->response || a->cls != f.cls || a->id != f.id) continue;
    a->response = f;
    if (a->procedure && bgapi::ResponseResult(f) == 0) {
      a->procedure->started = true;
      a->procedure->giveUpAtMs = platform::Milliseconds() + a->procedure->budgetMs;
    }
    // The connection a connect opens is named here, and the events that
    // follow at once already carry it.
    if (auto connect = bgapi::DecodeConnectResponse(f); connect && connect->result == 0)
      CurrentConnection = connect->connection;
    return;
  }
}

// Connection and attribute-client events name their connection first.
bool NamesAnotherConnection(const bgapi::Frame& f) {
  if (f.cls != bgapi::kClassConnection && f.cls != bgapi::kClassAttClient) return false;
  return f.payload.empty() || bgapi::GetU8(f.payload, 0) != CurrentConnection;
}

void ble_evt_connection_status_03_00(const bgapi::Frame& f) {
  if (auto st = bgapi::DecodeConnectionStatus(f); st && st->Up()) flgConnected = true;
}

void ble_evt_connection_disconnected_03_04(const bgapi::Frame& f) {
  auto ev = bgapi::DecodeDisconnected(f);
  if (!ev) return;
  flgConnected = false;
  if (auto callback = onDeviceDisconnectedBLE) callback(ev->connection, ev->reason);
}

void ble_evt_attclient_procedure_completed_04_01(const bgapi::Frame& f) {
  auto ev = bgapi::DecodeProcedureCompleted(f);
  if (!ev) return;
  for (AwaitedProcedure* p : awaitedProcedures) {
    if (p->link != linkNumber || !p->started || p->result || p->connection != ev->connection) continue;
    if (p->attribute && *p->attribute != ev->handle) continue;
    p->result = ev->result;
    return;
  }
  // Nobody's: the late end of a procedure whose wait was given up.
}

void ble_evt_attclient_find_information_found_04_04(const bgapi::Frame& f) {
  if (auto ev = bgapi::DecodeInformationFound(f)) listDescriptors[ev->handle] = ble::UuidText(ev->uuid);
}

void ble_evt_attclient_attribute_value_04_05(const bgapi::Frame& f) {
  auto ev = bgapi::DecodeAttributeValue(f);
  if (!ev) return;
  if (ev->type == bgapi::AttributeValue::kRead || ev->type == bgapi::AttributeValue::kNotify) {
    if (auto callback = onCharacteristicValueChangedBLE) callback(ev->connection, ev->handle, ev->value);
    return;
  }
  if (ev->type != bgapi::AttributeValue::kReadByType || !discoveringCharacteristics) return;
  if (auto declaration = bgapi::DecodeCharacteristicDeclaration(ev->value))
    listCharacteristics[declaration->valueHandle] = ble::UuidText(declaration->uuid);
}

void ble_evt(const bgapi::Frame& f) {
  // A link the board does not hold (one left from an earlier run) is none
  // of its news: only its own connection ends its link.
  if (NamesAnotherConnection(f)) return;
  switch (f.cls << 8 | f.id) {
    case 0x0300:
      return ble_evt_connection_status_03_00(f);
    case 0x0304:
      return ble_evt_connection_disconnected_03_04(f);
    case 0x0401:
      return ble_evt_attclient_procedure_completed_04_01(f);
    case 0x0404:
      return ble_evt_attclient_find_information_found_04_04(f);
    case 0x0405:
      return ble_evt_attclient_attribute_value_04_05(f);
    case 0x0600:
      return ble_evt_gap_scan_response_06_00(f);
    default:
      return;  // the boot event after a reset, and all the others
  }
}

// Registers itself for the time of one wait.
template <typename T>
class Registration {
 public:
  Registration(std::list<T*>& list, T& item) : list_(list), it_(list.insert(list.end(), &item)) {}
  ~Registration() { list_.erase(it_); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  std::list<T*>& list_;
  typename std::list<T*>::iterator it_;
};

}  // namespace

void BLED112_DataReceived(std::string_view bytes) {
  pending.insert(pending.end(), bytes.begin(), bytes.end());
  // A handler that pumps the loop may bring more bytes: that nested call
  // takes what is left of ours first, then its own, so the order holds and a
  // wait inside a callback still sees its answer.
  while (!pending.empty()) {
    const auto b = static_cast<uint8_t>(pending.front());
    pending.pop_front();
    std::optional<bgapi::Frame> frame = receiver.Push(b);
    if (!frame) continue;
    if (frame->IsEvent())
      ble_evt(*frame);
    else
      ble_rsp(*frame);
  }
}

void rxFifo_Clear() {
  receiver.Clear();
  pending.clear();
  ++linkNumber;
}

bool WaitFor(const std::function<bool()>& done, int budgetMs) {
  // A wait belongs to the link it began on: a new start ends it too.
  const unsigned link = linkNumber;
  SerialLink::WaitFor([&] { return done() || link != linkNumber; }, budgetMs);
  return done();
}

void BLED112_Write(const std::string& frame) { SerialLink::Write(frame); }

namespace {

std::optional<bgapi::Frame> Await(const std::string& frame, int budgetMs, AwaitedProcedure* procedure) {
  AwaitedResponse awaited;
  if (frame.size() >= bgapi::kHeaderSize) {
    awaited.cls = bgapi::GetU8(frame, 2);
    awaited.id = bgapi::GetU8(frame, 3);
  }
  awaited.procedure = procedure;
  awaited.giveUpAtMs = platform::Milliseconds() + budgetMs;
  Registration<AwaitedResponse> reg(awaitedResponses, awaited);
  BLED112_Write(frame);
  WaitFor([&] { return awaited.response.has_value(); }, budgetMs);
  return awaited.response;
}

}  // namespace

std::optional<bgapi::Frame> Request(const std::string& frame, int budgetMs) { return Await(frame, budgetMs, nullptr); }

bool Command(const std::string& frame, int budgetMs) {
  const std::optional<bgapi::Frame> response = Request(frame, budgetMs);
  return response && bgapi::ResponseResult(*response) == 0;
}

bool Procedure(const std::string& frame, int budgetMs, std::optional<uint16_t> attribute) {
  AwaitedProcedure procedure;
  // Attribute-client commands name their connection first.
  if (frame.size() > bgapi::kHeaderSize) procedure.connection = bgapi::GetU8(frame, bgapi::kHeaderSize);
  procedure.attribute = attribute;
  procedure.budgetMs = budgetMs;
  Registration<AwaitedProcedure> reg(awaitedProcedures, procedure);
  const std::optional<bgapi::Frame> response = Await(frame, budgetMs, &procedure);
  if (!response || bgapi::ResponseResult(*response) != 0) return false;
  // The same moment Waiting() counts to, also when this wait resumes late
  // (a handler that ran inside it waited for the answer itself).
  const int64_t left = procedure.giveUpAtMs - platform::Milliseconds();
  WaitFor([&] { return procedure.result.has_value() || !flgConnected; }, static_cast<int>(std::max<int64_t>(0, left)));
  return procedure.result == 0;
}

bool Waiting() {
  const int64_t now = platform::Milliseconds();
  for (const AwaitedResponse* a : awaitedResponses)
    if (a->link == linkNumber && !a->response && now < a->giveUpAtMs) return true;
  for (const AwaitedProcedure* p : awaitedProcedures)
    if (p->link == linkNumber && p->started && !p->result && now < p->giveUpAtMs) return true;
  return false;
}

}  // namespace BLE
