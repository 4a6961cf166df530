#include "bridge/RequestFraming.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/Utility.h"
#include "platform/text.h"

namespace RequestFraming {
namespace {

constexpr std::string_view kEndOfHeader = "\r\n\r\n";

// Content-Length as the editor writes it: decimal digits only, at most kMaxBody.
std::optional<size_t> BodyLength(const std::string& value) {
  if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  size_t n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size() || n > kMaxBody) return std::nullopt;
  return n;
}

bool IsDecimalByte(std::string_view part) {
  if (part.empty() || part.size() > 3) return false;
  if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  int value = 0;
  std::from_chars(part.data(), part.data() + part.size(), value);
  return value <= 255;
}

bool IsLoopbackIPv4(std::string_view name) {
  int parts = 0;
  for (size_t from = 0;; ++parts) {
    size_t dot = name.find('.', from);
    std::string_view part = name.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    if (!IsDecimalByte(part)) return false;
    if (parts == 0 && part != "127") return false;
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  return parts + 1 == 4;
}

}  // namespace

bool IsLocalHost(std::string_view host) {
  if (host.empty()) return true;
  std::string_view name = host;
  // The port is whatever follows the last colon after the name; "[::1]" holds
  // colons of its own inside the brackets.
  size_t colon = name.rfind(':');
  size_t bracket = name.rfind(']');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    std::string_view port = name.substr(colon + 1);
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    name = name.substr(0, colon);
  }
  return platform::TextEquals(name, "localhost") || name == "[::1]" || IsLoopbackIPv4(name);
}

Result Take(std::string_view buffer) {
  // Empty lines before a request would otherwise be taken as a header block of
  // no bytes, which is never read, and the connection would hang for good.
  if (buffer.starts_with(kEndOfHeader)) {
    size_t blank = 0;
    while (buffer.substr(blank).starts_with("\r\n")) blank += 2;
    return {Step::Skip, blank, {}};
  }
  const size_t pos = buffer.find(kEndOfHeader);
  if (pos == std::string_view::npos)
    return {buffer.size() >= kMaxHeaderBlock + kEndOfHeader.size() ? Step::Close : Step::NeedMore, 0, {}};
  if (pos > kMaxHeaderBlock) return {Step::Close, 0, {}};

  std::string headerBlock(buffer.substr(0, pos));
  if (!IsLocalHost(Utility::GetHeader(headerBlock, "Host"))) return {Step::Close, 0, {}};

  size_t length = pos + kEndOfHeader.size();
  const std::string contentLength = Utility::GetHeader(headerBlock, "Content-Length");
  if (!contentLength.empty()) {
    auto body = BodyLength(contentLength);
    if (!body) return {Step::Close, 0, {}};
    length += *body;
    if (buffer.size() < length) return {Step::NeedMore, 0, {}};
  }
  return {Step::Request, length, std::move(headerBlock)};
}

}  // namespace RequestFraming
