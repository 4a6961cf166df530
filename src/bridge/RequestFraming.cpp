#include "bridge/RequestFraming.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/text.h"

namespace RequestFraming {
namespace {

constexpr std::string_view kEndOfHeader = "\r\n\r\n";
constexpr std::string_view kCrLf = "\r\n";

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view TrimBlanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t";
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Content-Length as the editor writes it: decimal digits only, at most kMaxBody.
std::optional<size_t> BodyLength(std::string_view value) {
  if (!IsDigits(value)) return std::nullopt;
  size_t n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size() || n > kMaxBody) return std::nullopt;
  return n;
}

bool IsDecimalByte(std::string_view part) {
  if (part.size() > 3 || !IsDigits(part)) return false;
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

// The name without its port: the port is whatever follows the last colon
// after the name; "[::1]" holds colons of its own inside the brackets.
std::optional<std::string_view> WithoutPort(std::string_view host) {
  const size_t colon = host.rfind(':');
  const size_t bracket = host.rfind(']');
  if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket)) return host;
  std::string_view port = host.substr(colon + 1);
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return host.substr(0, colon);
}

}  // namespace

bool IsLocalHost(std::string_view host) {
  auto name = WithoutPort(host);
  if (!name || name->empty()) return false;
  return platform::TextEquals(*name, "localhost") || *name == "[::1]" || IsLoopbackIPv4(*name);
}

bool IsAllowedOrigin(std::string_view origin) {
  std::string_view site;
  for (std::string_view scheme : {"http://", "https://"})
    if (origin.size() >= scheme.size() && platform::TextEquals(origin.substr(0, scheme.size()), scheme))
      site = origin.substr(scheme.size());
  if (site.data() == nullptr) return true;  // not a web site: a local file, an app
  auto name = WithoutPort(site);
  return name && (platform::TextEquals(*name, "localhost") || *name == "127.0.0.1" || *name == "[::1]");
}

Result Take(std::string_view buffer) {
  // Empty lines before a request would otherwise be taken as a header block of
  // no bytes, which is never read, and the connection would hang for good.
  if (buffer.starts_with(kEndOfHeader)) {
    size_t blank = 0;
    while (buffer.substr(blank).starts_with(kCrLf)) blank += 2;
    return {Step::Skip, blank, {}};
  }
  const size_t pos = buffer.find(kEndOfHeader);
  if (pos == std::string_view::npos)
    return {buffer.size() >= kMaxHeaderBlock + kEndOfHeader.size() ? Step::Close : Step::NeedMore, 0, {}};
  if (pos > kMaxHeaderBlock) return {Step::Close, 0, {}};
  const std::string_view headerBlock = buffer.substr(0, pos);

  // One pass over the header lines (the request line is not one of them).
  int hosts = 0;
  std::optional<std::string_view> contentLength;
  for (size_t from = headerBlock.find(kCrLf); from != std::string_view::npos;) {
    from += kCrLf.size();
    const size_t end = headerBlock.find(kCrLf, from);
    const std::string_view line = headerBlock.substr(from, end == std::string_view::npos ? end : end - from);
    from = end;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (platform::TextEquals(TrimBlanks(name), "Host")) {
      // "Host : evil.example" is a different name to some readers and Host
      // to others: neither reading may decide for us.
      if (++hosts > 1 || TrimBlanks(name).size() != name.size() || !IsLocalHost(value)) return {Step::Close, 0, {}};
    } else if (platform::TextEquals(name, "Origin")) {
      if (!IsAllowedOrigin(value)) return {Step::Close, 0, {}};
    } else if (!contentLength && platform::TextEquals(name, "Content-Length")) {
      contentLength = value;
    }
  }
  if (hosts != 1) return {Step::Close, 0, {}};

  size_t length = pos + kEndOfHeader.size();
  if (contentLength && !contentLength->empty()) {
    auto body = BodyLength(*contentLength);
    if (!body) return {Step::Close, 0, {}};
    length += *body;
    if (buffer.size() < length) return {Step::NeedMore, 0, {}};
  }
  return {Step::Request, length, headerBlock};
}

}  // namespace RequestFraming
