/*
 * Feeds byte buffers to RequestFraming::Take without a socket and checks its verdict: wait for
 * more, skip leading empty lines, hand out a request, or close. The length in the result says how
 * many bytes from the front of the buffer belong to that verdict, and it is 0 for waiting and
 * closing. Size limits are probed on both sides of their edge. The remaining tests cover which
 * Host and Origin values pass, through Take and through the two helper checks.
 */
#include <gtest/gtest.h>

#include "bridge/RequestFraming.h"

namespace {

using RequestFraming::kMaxBody;
using RequestFraming::kMaxHeaderBlock;
using RequestFraming::Step;

std::string Poll(const std::string& extraHeaders = "") {
  return "GET /poll HTTP/1.1\r\nHost: localhost:17302" + extraHeaders + "\r\n\r\n";
}

// A header block of exactly n bytes (a padding header fills it up).
std::string HeaderBlockOf(size_t n) {
  std::string block = "GET /poll HTTP/1.1\r\nHost: localhost\r\nX-Pad: ";
  // Needs n of at least 44, the length of the text so far; a smaller n would wrap around to a huge
  // count. For n = 100 it adds 56 letters.
  block.append(n - block.size(), 'p');
  return block;
}

// A request's length counts the header block, the four bytes of its blank line and the body, but
// not what follows: in "abcdeGET" only five bytes are taken. The header limit excludes those four
// bytes. A block of the largest size followed by "\r\n\r" can therefore still end in time, while
// one byte more cannot and is refused before its end arrives.
TEST(BridgeRequestFraming, BoundsAndLengthsDecideWhatIsRead) {
  const struct {
    const char* why;
    std::string buffer;
    Step step;
    size_t length;
  } kCases[] = {
      {"a whole request", Poll(), Step::Request, Poll().size()},
      {"half a request waits", Poll().substr(0, 20), Step::NeedMore, 0},
      {"a body is read with its request", Poll("\r\nContent-Length: 5") + "abcdeGET", Step::Request,
       Poll("\r\nContent-Length: 5").size() + 5},
      {"part of a body waits", Poll("\r\nContent-Length: 5") + "abcd", Step::NeedMore, 0},
      {"Content-Length 0 needs no body", Poll("\r\nContent-Length: 0"), Step::Request,
       Poll("\r\nContent-Length: 0").size()},
      {"the largest body is waited for", Poll("\r\nContent-Length: 1048576"), Step::NeedMore, 0},
      {"a larger body is refused", Poll("\r\nContent-Length: 1048577"), Step::Close, 0},
      {"a negative length is refused", Poll("\r\nContent-Length: -1"), Step::Close, 0},
      {"a fraction is refused", Poll("\r\nContent-Length: 2.5"), Step::Close, 0},
      {"a length beyond 64 bits is refused", Poll("\r\nContent-Length: 99999999999999999999999"), Step::Close, 0},
      {"text is refused", Poll("\r\nContent-Length: five"), Step::Close, 0},
      {"empty lines before a request are skipped", "\r\n\r\n\r\n" + Poll(), Step::Skip, 6},
      {"a header block of the largest size", HeaderBlockOf(kMaxHeaderBlock) + "\r\n\r\n", Step::Request,
       kMaxHeaderBlock + 4},
      {"a larger header block is refused", HeaderBlockOf(kMaxHeaderBlock + 1) + "\r\n\r\n", Step::Close, 0},
      {"the largest block may still get its end", HeaderBlockOf(kMaxHeaderBlock) + "\r\n\r", Step::NeedMore, 0},
      {"a block that cannot end in bounds is refused", HeaderBlockOf(kMaxHeaderBlock + 1) + "\r\n\r", Step::Close, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    RequestFraming::Result r = RequestFraming::Take(c.buffer);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.length, c.length);
  }
  // The table writes the body limit and its successor as plain digits. If the constant changes,
  // the build stops here as a reminder to move both.
  static_assert(kMaxBody == 1048576);
}

TEST(BridgeRequestFraming, HeaderBlockStopsBeforeTheBlankLine) {
  // A second request follows in the same buffer, so the block must end at the first blank line and
  // not at the last.
  const std::string buffer = Poll() + "GET /reset_all HTTP/1.1\r\n\r\n";
  RequestFraming::Result r = RequestFraming::Take(buffer);
  EXPECT_EQ(r.headerBlock, "GET /poll HTTP/1.1\r\nHost: localhost:17302");
}

// The whole name has to match, so a local name with a foreign ending fails. Any 127.x.y.z passes
// if its parts stay within 255, a port must be a number, and ::1 needs its brackets.
TEST(BridgeRequestFraming, OnlyNamesOfThisMachineAreLocal) {
  for (const char* host : {"localhost", "LocalHost:17302", "127.0.0.1", "127.1.2.3:80", "[::1]", "[::1]:17302"})
    EXPECT_TRUE(RequestFraming::IsLocalHost(host)) << host;
  for (const char* host :
       {"evil.example", "localhost.evil.example", "127.0.0.1.evil.example", "128.0.0.1", "127.0.0.256", "127.0.0",
        "127.0.0.1.5", "[::2]", "::1", "localhost:http", "0x7f.0.0.1", "", ":17302"})
    EXPECT_FALSE(RequestFraming::IsLocalHost(host)) << host;
}

// A page in the user's browser can send requests to 127.0.0.1 but cannot
// choose its own Origin, and a page that rebinds its name to 127.0.0.1 still
// sends its name as Host.
TEST(BridgeRequestFraming, OnlyTheEditorsOwnHeadersAreServed) {
  const std::string kLine = "GET /poll HTTP/1.1\r\n";
  // Host lines are judged by form as well as by value: a second Host, a blank before the colon and
  // a folded line are refused even when the name given is local. An Origin header is optional, but
  // a web address in it must name this machine.
  const struct {
    const char* why;
    std::string headers;  // the header lines, each ending in CR LF
    Step step;
  } kCases[] = {
      {"one local Host", "Host: 127.0.0.1:17302\r\n", Step::Request},
      {"header names ignore case", "hOST:localhost\r\n", Step::Request},
      {"no Host at all", "Accept: */*\r\n", Step::Close},
      {"the request line alone", "", Step::Close},
      {"an empty Host", "Host:\r\n", Step::Close},
      {"a foreign Host", "Host: evil.example:17302\r\n", Step::Close},
      {"a blank before the colon", "Host : evil.example\r\n", Step::Close},
      {"a blank before the colon, even naming this machine", "Host : localhost\r\n", Step::Close},
      {"a second Host after a local one", "Host: localhost\r\nHost: evil.example\r\n", Step::Close},
      {"a second Host naming this machine too", "Host: localhost\r\nHost: localhost\r\n", Step::Close},
      {"a folded line that reads as Host", "Host: localhost\r\n Host: evil.example\r\n", Step::Close},
      {"a foreign web site", "Host: 127.0.0.1:17302\r\nOrigin: https://any-site.example\r\n", Step::Close},
      {"a foreign site behind a local one", "Host: localhost\r\nOrigin: http://localhost.any-site.example\r\n",
       Step::Close},
      {"a page of this machine", "Host: localhost\r\nOrigin: http://localhost:8000\r\n", Step::Request},
      {"a page of [::1]", "Host: localhost\r\nOrigin: HTTPS://[::1]\r\n", Step::Request},
      {"a local file", "Host: localhost\r\nOrigin: null\r\n", Step::Request},
      {"an app's own scheme", "Host: localhost\r\nOrigin: app://scratch\r\n", Step::Request},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Header lines already end in CR LF, so one more pair makes the blank line that completes the
    // block.
    const std::string buffer = kLine + c.headers + (c.headers.empty() ? "\r\n\r\n" : "\r\n");
    EXPECT_EQ(RequestFraming::Take(buffer).step, c.step);
  }
  for (const char* origin : {"http://127.0.0.1", "https://localhost:443", "http://[::1]:17302", "file://", "null", ""})
    EXPECT_TRUE(RequestFraming::IsAllowedOrigin(origin)) << origin;
  for (const char* origin : {"https://any-site.example", "http://127.0.0.2", "http://localhost:80.evil", "http://",
                             "https://localhost.evil.example", "http://[::1].evil"})
    EXPECT_FALSE(RequestFraming::IsAllowedOrigin(origin)) << origin;
}

}  // namespace
