#pragma once
// The fields of the responses and events the program reads. Each decoder
// takes a finished frame and gives nothing when the frame is another message
// or shorter than its fields, a byte array's length included: a short frame
// is dropped, never read past its end.
#include <cstdint>
#include <optional>
#include <string>

#include "bluetooth/bgapi_frame.h"

namespace bgapi {

// The result field of a response (0 is success; the BGAPI error code
// otherwise). The responses of the commands that name a connection carry the
// connection first and the result after it; the others open with the result.
std::optional<uint16_t> ResponseResult(const Frame& f);

// gap_connect_direct response (6/3): result, then the new connection handle.
struct ConnectResponse {
  uint16_t result = 0;
  uint8_t connection = 0;
};
std::optional<ConnectResponse> DecodeConnectResponse(const Frame& f);

// connection_status event (3/0).
struct ConnectionStatus {
  uint8_t connection = 0;
  uint8_t flags = 0;
  static constexpr uint8_t kConnected = 0x01;
  static constexpr uint8_t kCompleted = 0x04;
  // The link stands once the connection is both made and completed.
  bool Up() const { return (flags & kConnected) && (flags & kCompleted); }
};
std::optional<ConnectionStatus> DecodeConnectionStatus(const Frame& f);

// connection_disconnected event (3/4).
struct Disconnected {
  uint8_t connection = 0;
  uint16_t reason = 0;
};
std::optional<Disconnected> DecodeDisconnected(const Frame& f);

// attclient_procedure_completed event (4/1).
struct ProcedureCompleted {
  uint8_t connection = 0;
  uint16_t result = 0;
  uint16_t handle = 0;
};
std::optional<ProcedureCompleted> DecodeProcedureCompleted(const Frame& f);

// attclient_find_information_found event (4/4): one attribute and its type UUID.
struct InformationFound {
  uint8_t connection = 0;
  uint16_t handle = 0;
  std::string uuid;  // bytes, least significant first
};
std::optional<InformationFound> DecodeInformationFound(const Frame& f);

// attclient_attribute_value event (4/5).
struct AttributeValue {
  uint8_t connection = 0;
  uint16_t handle = 0;
  uint8_t type = 0;
  std::string value;
  static constexpr uint8_t kRead = 0, kNotify = 1, kIndicate = 2, kReadByType = 3, kReadBlob = 4, kIndicateRspReq = 5;
};
std::optional<AttributeValue> DecodeAttributeValue(const Frame& f);

// A read-by-type value that is a characteristic declaration: properties,
// value handle and the characteristic's UUID (two or sixteen bytes).
struct CharacteristicDeclaration {
  uint8_t properties = 0;
  uint16_t valueHandle = 0;
  std::string uuid;  // bytes, least significant first
};
std::optional<CharacteristicDeclaration> DecodeCharacteristicDeclaration(const std::string& value);

// gap_scan_response event (6/0): one advertisement or scan response.
struct ScanResponse {
  int8_t rssi = 0;
  uint8_t packetType = 0;
  std::string address;  // six bytes, least significant first
  uint8_t addressType = 0;
  uint8_t bond = 0;
  std::string data;  // the advertising data
};
std::optional<ScanResponse> DecodeScanResponse(const Frame& f);

}  // namespace bgapi
