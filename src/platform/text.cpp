#include "platform/text.h"

#include <QByteArray>
#include <locale.h>
#include <stdlib.h>
#include <QChar>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Code points folded for comparison, each with the byte offset it starts at.
struct Folded {
  std::vector<char32_t> cp;
  std::vector<size_t> at;
};

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool DecodeFolded(std::string_view s, Folded& out) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    char32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) return false;
      v = (v << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMinForLength[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    out.cp.push_back(QChar::toCaseFolded(v));
    out.at.push_back(i);
    i += len;
  }
  out.at.push_back(s.size());
  return true;
}

struct Match {
  size_t pos = std::string_view::npos, len = 0;
};

Match FindAscii(std::string_view hay, std::string_view needle, size_t from) {
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && AsciiLower(hay[i + k]) == AsciiLower(needle[k])) ++k;
    if (k == needle.size()) return {i, needle.size()};
  }
  return {};
}

// Texts that are not both UTF-8 compare as bytes, ignoring the case of
// ASCII letters only: guessing at another encoding could make different
// bytes look equal.
Match FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
  if (from > hay.size()) return {};
  if (needle.empty()) return {from, 0};
  if (IsAscii(needle) && IsAscii(hay)) return FindAscii(hay, needle, from);
  Folded h, n;
  if (!DecodeFolded(hay, h) || !DecodeFolded(needle, n)) return FindAscii(hay, needle, from);
  size_t count = h.cp.size(), want = n.cp.size();
  for (size_t i = 0; i + want <= count; ++i) {
    if (h.at[i] < from) continue;
    size_t k = 0;
    while (k < want && h.cp[i + k] == n.cp[k]) ++k;
    if (k == want) return {h.at[i], h.at[i + want] - h.at[i]};
  }
  return {};
}

template <typename AsciiMap, typename QtMap>
std::string MapCase(std::string_view s, AsciiMap ascii, QtMap qt) {
  Folded check;
  if (IsAscii(s) || !DecodeFolded(s, check)) {
    std::string out(s);
    for (char& c : out) c = ascii(c);
    return out;
  }
  QByteArray mapped = qt(QString::fromUtf8(s.data(), qsizetype(s.size()))).toUtf8();
  return std::string(mapped.constData(), size_t(mapped.size()));
}

size_t SkipDigits(std::string_view s, size_t i, bool (*isDigit)(char)) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool TextEquals(std::string_view a, std::string_view b) {
  // Most texts compared are ASCII and differ early (header names, commands):
  // the ASCII start the two share decides wherever it can, since an ASCII
  // letter folds to an ASCII letter.
  const size_t shorter = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i < shorter && static_cast<unsigned char>(a[i] | b[i]) < 0x80; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  if (i == shorter && IsAscii(a.substr(i)) && IsAscii(b.substr(i))) return a.size() == b.size();
  Folded fa, fb;
  if (DecodeFolded(a, fa) && DecodeFolded(b, fb)) return fa.cp == fb.cp;
  return a.size() == b.size() && FindAscii(a, b, 0).pos == 0;
}

size_t InStrNoCase(std::string_view hay, std::string_view needle, size_t from) {
  return FindNoCase(hay, needle, from).pos;
}

std::string ReplaceAllNoCase(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  size_t at = 0;
  for (;;) {
    Match m = FindNoCase(s, from, at);
    if (m.pos == std::string_view::npos) return s;
    s.replace(m.pos, m.len, to);
    at = m.pos + to.size();
  }
}

std::string ToLower(std::string_view s) {
  return MapCase(s, AsciiLower, [](const QString& q) { return q.toLower(); });
}

std::string ToUpper(std::string_view s) {
  return MapCase(s, AsciiUpper, [](const QString& q) { return q.toUpper(); });
}

double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i + 1 < s.size() && s[i] == '&' && (s[i + 1] == 'h' || s[i + 1] == 'H')) {
    size_t end = SkipDigits(s, i + 2, IsHex);
    uint64_t v = 0;
    std::from_chars(s.data() + i + 2, s.data() + end, v, 16);
    return double(v);
  }
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intEnd = SkipDigits(s, i, IsDecimal);
  size_t end = intEnd;
  bool digits = intEnd > i;
  if (end < s.size() && s[end] == '.') {
    size_t fracEnd = SkipDigits(s, end + 1, IsDecimal);
    digits = digits || fracEnd > end + 1;
    end = fracEnd;
  }
  if (!digits) return 0;
  // An exponent counts only when digits follow it ("2e" is 2).
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    size_t e = end + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    size_t expEnd = SkipDigits(s, e, IsDecimal);
    if (expEnd > e) end = expEnd;
  }
  // The C locale's decimal point whatever the user's locale; an overflow
  // gives an infinity (which ToInt32 clamps), an underflow 0.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  std::string number(s.substr(start, end - start));
  return strtod_l(number.c_str(), nullptr, cLocale);
}

int32_t ToInt32(double d) {
  if (std::isnan(d)) return 0;
  // The integer part, as the boards' numbers have always been read: 2.7 is 2, -2.7 is -2.
  double r = std::trunc(d);
  if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

int32_t ToInt32(std::string_view text) { return ToInt32(Val(text)); }

}  // namespace platform
