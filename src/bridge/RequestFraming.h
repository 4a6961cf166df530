#pragma once

#include <cstddef>
#include <string_view>

// Cutting one request off the front of a connection's received bytes. Pure: the
// caller looks ahead at its buffer, asks, and reads as many bytes as told.
namespace RequestFraming {

// A header block that grows past this without its CR LF CR LF is not a request
// from the editor, whose requests are a few hundred bytes.
constexpr size_t kMaxHeaderBlock = 64 * 1024;
// The editor sends no bodies; a larger Content-Length is not from it.
constexpr size_t kMaxBody = 1024 * 1024;

enum class Step {
  NeedMore,  // wait for more bytes; read nothing
  Skip,  // read `length` bytes and answer nothing (empty lines before a request)
  Request,  // read `length` bytes and answer `headerBlock`
  Close,  // close the connection without an answer
};

struct Result {
  Step step = Step::NeedMore;
  size_t length = 0;
  // Without its CR LF CR LF; set for Step::Request. A view into the buffer
  // given to Take.
  std::string_view headerBlock;
};

// Reads the header lines once. A request is served only with exactly one
// well-formed Host header that names this machine, and without an Origin that
// names a web site elsewhere (a page in the user's browser must not drive the
// board); anything else closes the connection.
Result Take(std::string_view buffer);

// The Host header names this machine: "localhost", an address 127.x.x.x or
// "[::1]", each with or without a port.
bool IsLocalHost(std::string_view host);

// An Origin the editor's own page may send: none, one that is not an http or
// https site (a local file says "null"), or an http or https site named
// localhost, 127.0.0.1 or [::1], with or without a port.
bool IsAllowedOrigin(std::string_view origin);

}  // namespace RequestFraming
