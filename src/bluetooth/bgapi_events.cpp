/*
 * Turns finished BGAPI frames into typed structs. Each frame decoder first checks the kind of
 * message, then pulls the fields through a FieldReader in wire order, and IfWhole drops the result
 * if any read fell short. Bytes beyond the last field are ignored, so a longer payload still
 * decodes.
 */
#include "bluetooth/bgapi_events.h"

namespace bgapi {
namespace {

// Reads fields in order and remembers when one ran past the payload.
class FieldReader {
 public:
  // Keeps a reference, so the payload must outlive the reader.
  explicit FieldReader(const std::string& payload) : in_(payload) {}
  uint8_t U8() {
    if (!Have(1)) return 0;
    return GetU8(in_, at_++);
  }
  uint16_t U16() {
    if (!Have(2)) return 0;
    // Low byte first: the bytes 2C 01 read as 300.
    const uint16_t v = GetU16le(in_, at_);
    at_ += 2;
    return v;
  }
  std::string Bytes(size_t n) {
    if (!Have(n)) return {};
    std::string v = in_.substr(at_, n);
    at_ += n;
    return v;
  }
  // When the length byte itself is missing, U8 gives 0 and the recorded failure still rejects the
  // whole message.
  std::string Array() { return Bytes(U8()); }
  bool ok() const { return ok_; }

 private:
  bool Have(size_t n) {
    // at_ never passes the end, so the subtraction cannot wrap. One failed read fails all later
    // ones, even those that would fit, so a decoder needs to check only once, after its last
    // field.
    if (ok_ && in_.size() - at_ >= n) return true;
    ok_ = false;
    return false;
  }
  const std::string& in_;
  size_t at_ = 0;
  bool ok_ = true;
};

template <typename T>
std::optional<T> IfWhole(const FieldReader& r, T value) {
  if (!r.ok()) return std::nullopt;
  return value;
}

bool IsEvent(const Frame& f, uint8_t cls, uint8_t id) { return f.IsEvent() && f.Is(cls, id); }

}  // namespace

std::optional<uint16_t> ResponseResult(const Frame& f) {
  if (f.IsEvent()) return std::nullopt;
  FieldReader r(f.payload);
  // Steps over the connection byte. Without this, connection 1 with result 0 (01 00 00) would read
  // as result 1, a failure.
  if (f.cls == kClassConnection || f.cls == kClassAttClient) r.U8();
  const uint16_t result = r.U16();
  return IfWhole(r, result);
}

std::optional<ConnectResponse> DecodeConnectResponse(const Frame& f) {
  if (f.IsEvent() || !f.Is(kClassGap, 3)) return std::nullopt;
  FieldReader r(f.payload);
  ConnectResponse v;
  v.result = r.U16();
  v.connection = r.U8();
  return IfWhole(r, v);
}

std::optional<ConnectionStatus> DecodeConnectionStatus(const Frame& f) {
  if (!IsEvent(f, kClassConnection, 0)) return std::nullopt;
  FieldReader r(f.payload);
  ConnectionStatus v;
  v.connection = r.U8();
  v.flags = r.U8();
  return IfWhole(r, v);
}

std::optional<Disconnected> DecodeDisconnected(const Frame& f) {
  if (!IsEvent(f, kClassConnection, 4)) return std::nullopt;
  FieldReader r(f.payload);
  Disconnected v;
  v.connection = r.U8();
  v.reason = r.U16();
  return IfWhole(r, v);
}

std::optional<ProcedureCompleted> DecodeProcedureCompleted(const Frame& f) {
  if (!IsEvent(f, kClassAttClient, 1)) return std::nullopt;
  FieldReader r(f.payload);
  ProcedureCompleted v;
  v.connection = r.U8();
  v.result = r.U16();
  v.handle = r.U16();
  return IfWhole(r, v);
}

std::optional<InformationFound> DecodeInformationFound(const Frame& f) {
  if (!IsEvent(f, kClassAttClient, 4)) return std::nullopt;
  FieldReader r(f.payload);
  InformationFound v;
  v.connection = r.U8();
  v.handle = r.U16();
  v.uuid = r.Array();
  return IfWhole(r, v);
}

std::optional<AttributeValue> DecodeAttributeValue(const Frame& f) {
  if (!IsEvent(f, kClassAttClient, 5)) return std::nullopt;
  FieldReader r(f.payload);
  AttributeValue v;
  v.connection = r.U8();
  v.handle = r.U16();
  v.type = r.U8();
  v.value = r.Array();
  return IfWhole(r, v);
}

std::optional<CharacteristicDeclaration> DecodeCharacteristicDeclaration(const std::string& value) {
  // Properties, value handle and a 16-bit or 128-bit UUID; nothing else is one.
  constexpr size_t kShort = 1 + 2 + 2, kLong = 1 + 2 + 16;
  if (value.size() != kShort && value.size() != kLong) return std::nullopt;
  FieldReader r(value);
  CharacteristicDeclaration v;
  v.properties = r.U8();
  v.valueHandle = r.U16();
  // The size less the 3 bytes already read: 5 - 3 = 2 or 19 - 3 = 16 UUID bytes.
  v.uuid = r.Bytes(value.size() - 3);
  return IfWhole(r, v);
}

std::optional<ScanResponse> DecodeScanResponse(const Frame& f) {
  if (!IsEvent(f, kClassGap, 0)) return std::nullopt;
  FieldReader r(f.payload);
  ScanResponse v;
  // The byte holds a signed number: 0xC8 reads as 200 and becomes -56.
  v.rssi = static_cast<int8_t>(r.U8());
  v.packetType = r.U8();
  v.address = r.Bytes(6);
  v.addressType = r.U8();
  v.bond = r.U8();
  v.data = r.Array();
  return IfWhole(r, v);
}

}  // namespace bgapi
