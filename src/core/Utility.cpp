/*
 * Holds text helpers that take apart HTTP requests, convert strings and handle lists kept as one
 * delimited string. The request line and its tokens are found as views into the caller's text and
 * become strings of their own only in the public functions. The list functions build on
 * List_GetFirst and Split, and no state is kept between calls.
 */
#include "core/Utility.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace Utility {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kCrLf = "\r\n";

// Gives 0 to 15, or -1 for any other character, which UrlDecode checks before it uses the value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Keeps empty parts: "a||b" gives "a", "" and "b". The delimiter must not be empty, since an empty
// one is found at start again and again and the loop would not end; List_Sort checks this before
// calling.
std::vector<std::string> Split(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(delimiter, start)) != std::string::npos; start = at + delimiter.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}

namespace {

// The request line, trimmed; empty unless a CR LF ends it.
std::string_view CommandLine(std::string_view request) {
  const size_t end = request.find(kCrLf);
  if (end == std::string_view::npos) return {};
  std::string_view line = request.substr(0, end);
  const size_t first = line.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kWhiteSpace) - first + 1);
}

// Token n of the line, tokens split at every single blank.
std::string_view CommandPart(std::string_view request, int32_t n) {
  if (n < 0) return {};
  std::string_view line = CommandLine(request);
  for (; n > 0; --n) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {};
    // For "GET /a HTTP/1.1" and n = 1 this drops "GET " and leaves "/a HTTP/1.1", which the return
    // cuts at the next blank. Two blanks in a row therefore make an empty token.
    line.remove_prefix(blank + 1);
  }
  return line.substr(0, line.find(' '));
}

}  // namespace

std::string GetCommand(std::string_view request) { return std::string(CommandLine(request)); }

std::string GetCommand_Part(std::string_view request, int32_t n) { return std::string(CommandPart(request, n)); }

std::string GetHeader(const std::string& request, const std::string& name) {
  if (name.empty()) return GetCommand(request);
  // The CR LF in front ties the name to the start of a line, so "Type" does not match inside
  // "Content-Type:" and the request line is not searched as a header. The colon keeps a longer
  // name with the same beginning from matching.
  const std::string wanted = std::string(kCrLf) + name + ":";
  const size_t at = platform::InStrNoCase(request, wanted);
  if (at == std::string::npos) return {};
  const size_t valueStart = at + wanted.size();
  if (valueStart > request.size()) return {};
  const size_t valueEnd = request.find(kCrLf, valueStart);
  return Trim(std::string_view(request).substr(
      valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart));
}

// The token is cut out before decoding, so a "%20" in the path cannot end it early.
std::string GetUrl(std::string_view request) { return UrlDecode(CommandPart(request, 1)); }

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. The two digits are skipped here and the "%" by
      // the loop's own step.
      out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      // A "%" without two hex digits is kept as it came: decoding it to some
      // byte would invent data the editor never sent.
      out += c;
    }
  }
  return out;
}

std::string DOUBLE_QUOTE(const std::string& text) {
  if (text.empty()) return "\"";
  return "\"" + text + "\"";
}

// Turns colons into slashes, then drops what stands before the first slash, which is the disk
// name. A path with neither character gives an empty string.
std::string MacStrip(const std::string& path) {
  std::string slashed = path;
  std::replace(slashed.begin(), slashed.end(), ':', '/');
  const size_t root = slashed.find('/');
  return root == std::string::npos ? std::string() : slashed.substr(root);
}

// Pads but does not cut: 7 at width 3 gives "007", 1234 at width 3 stays "1234".
std::string FNnum(int32_t n, int32_t width) {
  std::string digits = std::to_string(n);
  if (width > 0 && digits.size() < size_t(width)) digits.insert(0, size_t(width) - digits.size(), '0');
  return digits;
}

// The search goes on in the source text behind each match, so a replacement that contains find is
// not replaced again. An empty find would match without moving forward, hence the early return.
std::string ReplaceAllExactCase(const std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return text;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(find, start)) != std::string::npos; start = at + find.size()) {
    out.append(text, start, at - start);
    out += replacement;
  }
  out.append(text, start, std::string::npos);
  return out;
}

void List_Add(std::string& list, const std::string& item, const std::string& delimiter) {
  if (list.empty())
    list = item;
  else
    list += delimiter + item;
}

// Shortens the caller's list: "a|b|c" returns "a" and leaves "b|c". Without a delimiter to find,
// the list ends up empty, which is what stops loops that run until nothing is left.
std::string List_GetFirst(std::string& list, const std::string& delimiter) {
  const size_t at = delimiter.empty() ? std::string::npos : list.find(delimiter);
  std::string first;
  if (at == std::string::npos) {
    first.swap(list);
  } else {
    first = list.substr(0, at);
    list.erase(0, at + delimiter.size());
  }
  return first;
}

bool List_Contains(const std::string& list, const std::string& item, const std::string& delimiter) {
  // A copy, because List_GetFirst eats the list it is given.
  std::string rest = list;
  while (!rest.empty()) {
    if (platform::TextEquals(Trim(List_GetFirst(rest, delimiter)), item)) return true;
  }
  return false;
}

std::string List_Sort(const std::string& list, const std::string& delimiter) {
  if (list.empty()) return {};
  std::vector<std::string> items = delimiter.empty() ? std::vector<std::string>{list} : Split(list, delimiter);
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(items.size());
  // Lower-case keys are made once per item rather than at each comparison. The move is only a cast
  // at this point, so ToLower still reads the full item.
  for (auto& item : items) keyed.emplace_back(platform::ToLower(item), std::move(item));
  // Stable, so items that differ only in case keep their order: "b|A|a" becomes "A|a|b".
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string sorted;
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i > 0) sorted += delimiter;
    sorted += keyed[i].second;
  }
  return sorted;
}

}  // namespace Utility
