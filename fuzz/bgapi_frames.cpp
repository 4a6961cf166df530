// What the BLED112 dongle sends: the frame receiver over the byte stream, the
// fields of every response and event the program reads, and the texts and
// advertising-data walk made of them.
#include <cstddef>
#include <cstdint>

#include "bluetooth/advertising_data.h"
#include "bluetooth/bgapi_events.h"
#include "bluetooth/bgapi_frame.h"
#include "bluetooth/ble_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bgapi::Receiver rx;
  for (size_t i = 0; i < size; ++i) {
    const std::optional<bgapi::Frame> f = rx.Push(data[i]);
    if (!f) continue;
    if (f->payload.size() > 255) __builtin_trap();
    bgapi::ResponseResult(*f);
    bgapi::DecodeConnectResponse(*f);
    bgapi::DecodeConnectionStatus(*f);
    bgapi::DecodeDisconnected(*f);
    bgapi::DecodeProcedureCompleted(*f);
    if (auto found = bgapi::DecodeInformationFound(*f)) ble::UuidText(found->uuid);
    if (auto value = bgapi::DecodeAttributeValue(*f)) {
      if (auto declaration = bgapi::DecodeCharacteristicDeclaration(value->value)) ble::UuidText(declaration->uuid);
    }
    if (auto report = bgapi::DecodeScanResponse(*f)) {
      ble::MacText(report->address);
      size_t covered = 0;
      for (const ble::AdStructure& s : ble::AdStructures(report->data)) covered += 2 + s.data.size();
      if (covered > report->data.size()) __builtin_trap();
    }
  }
  return 0;
}
