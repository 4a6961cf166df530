#include "source_texts.h"

#include <algorithm>
#include <cctype>

#include "core_test_support.h"

namespace coretest {
namespace {

using Range = std::pair<size_t, size_t>;  // [first, last) of a token list

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The value of a literal's body, from after its opening quote; `at` ends after the closing one.
std::string ReadQuoted(const std::string& s, size_t& at) {
  std::string value;
  while (at < s.size() && s[at] != '"') {
    char c = s[at++];
    if (c != '\\' || at >= s.size()) {
      value += c;
      continue;
    }
    c = s[at++];
    switch (c) {
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      case '0':
        value += '\0';
        break;
      case 'x': {
        const size_t digits = s.find_first_not_of("0123456789abcdefABCDEF", at);
        value += static_cast<char>(std::stoi(s.substr(at, digits - at), nullptr, 16));
        at = digits;
        break;
      }
      default:
        value += c;  // \\, \", \'
    }
  }
  ++at;
  return value;
}

std::string ReadRaw(const std::string& s, size_t& at) {
  const size_t open = s.find('(', at);
  const std::string close = ")" + s.substr(at, open - at) + "\"";
  const size_t end = s.find(close, open);
  std::string value = s.substr(open + 1, end - open - 1);
  at = end + close.size();
  return value;
}

void Push(std::vector<Token>& tokens, Token token) {
  // "abc" "def" is one literal.
  if (token.kind == Token::Text && !tokens.empty() && tokens.back().kind == Token::Text) {
    tokens.back().text += token.text;
    return;
  }
  tokens.push_back(std::move(token));
}

const char* const kTwoCharMarks[] = {"::", "->", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=", "++", "--"};

}  // namespace

std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> tokens;
  int line = 1;
  bool lineStart = true;
  size_t at = 0;
  while (at < s.size()) {
    const char c = s[at];
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++at;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      continue;
    }
    if (lineStart && c == '#') {
      while (at < s.size() && !(s[at] == '\n' && s[at - 1] != '\\')) {
        if (s[at] == '\n') ++line;
        ++at;
      }
      continue;
    }
    lineStart = false;
    if (s.compare(at, 2, "//") == 0) {
      at = s.find('\n', at);
      if (at == std::string::npos) break;
      continue;
    }
    if (s.compare(at, 2, "/*") == 0) {
      const size_t end = s.find("*/", at + 2);
      line += static_cast<int>(std::count(s.begin() + at, s.begin() + std::min(end, s.size()), '\n'));
      at = end == std::string::npos ? s.size() : end + 2;
      continue;
    }
    const int startLine = line;
    if (c == '"') {
      ++at;
      Push(tokens, {Token::Text, ReadQuoted(s, at), startLine});
      continue;
    }
    if (c == '\'') {
      for (++at; at < s.size() && s[at] != '\''; ++at)
        if (s[at] == '\\') ++at;
      ++at;
      continue;
    }
    if (IsWordChar(c)) {
      size_t end = at;
      while (end < s.size() && IsWordChar(s[end])) ++end;
      const std::string word = s.substr(at, end - at);
      at = end;
      if (at < s.size() && s[at] == '"' && (word == "R" || word == "u8R" || word == "LR")) {
        ++at;
        std::string value = ReadRaw(s, at);
        line += static_cast<int>(std::count(value.begin(), value.end(), '\n'));
        Push(tokens, {Token::Text, std::move(value), startLine});
      } else if (at < s.size() && s[at] == '"' && (word == "u8" || word == "L" || word == "u" || word == "U")) {
        ++at;
        Push(tokens, {Token::Text, ReadQuoted(s, at), startLine});
      } else {
        tokens.push_back({Token::Word, word, startLine});
      }
      continue;
    }
    std::string mark(1, c);
    for (const char* two : kTwoCharMarks)
      if (s.compare(at, 2, two) == 0) mark = two;
    at += mark.size();
    tokens.push_back({Token::Mark, mark, startLine});
  }
  return tokens;
}

namespace {

bool Is(const std::vector<Token>& t, size_t i, const char* mark) {
  return i < t.size() && t[i].kind == Token::Mark && t[i].text == mark;
}

bool IsOpen(const Token& token) {
  return token.kind == Token::Mark && (token.text == "(" || token.text == "{" || token.text == "[");
}

bool IsClose(const Token& token) {
  return token.kind == Token::Mark && (token.text == ")" || token.text == "}" || token.text == "]");
}

// The index of the bracket that closes the one at `open`.
size_t Closing(const std::vector<Token>& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (IsOpen(t[i])) ++depth;
    if (IsClose(t[i]) && --depth == 0) return i;
  }
  return t.size();
}

// The comma-separated parts between the brackets at open and its closing one.
std::vector<Range> Split(const std::vector<Token>& t, size_t open) {
  const size_t close = Closing(t, open);
  std::vector<Range> parts;
  size_t from = open + 1;
  for (size_t i = open + 1; i < close; ++i) {
    if (IsOpen(t[i])) {
      i = Closing(t, i);
      continue;
    }
    if (Is(t, i, ",")) {
      parts.push_back({from, i});
      from = i + 1;
    }
  }
  if (from < close || !parts.empty()) parts.push_back({from, close});
  return parts;
}

// The first token of [from, to) at bracket depth 0 with this mark, or `to`.
size_t FindTop(const std::vector<Token>& t, Range r, const char* mark) {
  for (size_t i = r.first; i < r.second; ++i) {
    if (IsOpen(t[i])) {
      i = Closing(t, i);
      continue;
    }
    if (Is(t, i, mark)) return i;
  }
  return r.second;
}

// A parameter of a declaration rather than a value: "const std::string& text",
// "std::string english", "Ev3Problem problem".
bool IsParameter(const std::vector<Token>& t, Range r) {
  if (r.first < r.second && t[r.first].kind == Token::Word && t[r.first].text == "const") return true;
  for (size_t i = r.first; i + 1 < r.second; ++i)
    if (t[i].kind == Token::Word && t[i + 1].kind == Token::Word) return true;
  return false;
}

std::string Joined(const std::vector<Token>& t, Range r) {
  std::string out;
  for (size_t i = r.first; i < r.second; ++i) out += t[i].kind == Token::Text ? "\"" + t[i].text + "\"" : t[i].text;
  return out;
}

struct Reader {
  const std::vector<Token>& t;
  std::string file;
  const WayIn& way;
  SourceTexts& out;

  std::string Where(size_t i) const { return file + ":" + std::to_string(t[i].line); }

  // A value standing where a text goes: a literal, either side of "?:", or an
  // expression that brings a text from elsewhere.
  void Value(Range r) {
    if (r.first >= r.second || IsParameter(t, r)) return;
    const size_t question = FindTop(t, r, "?");
    if (question < r.second) {
      const size_t colon = FindTop(t, {question + 1, r.second}, ":");
      Value({question + 1, colon});
      Value({std::min(colon + 1, r.second), r.second});
      return;
    }
    if (r.second == r.first + 1 && t[r.first].kind == Token::Text) {
      if (!t[r.first].text.empty()) out.texts.push_back({t[r.first].text, Where(r.first), &way});
      return;
    }
    out.passedOn.push_back({Joined(t, r), Where(r.first), &way});
  }

  void Place(const std::vector<Range>& parts, const TextPlace& place) {
    if (place.index >= static_cast<int>(parts.size())) return;
    const Range part = parts[place.index];
    if (place.field < 0) return Value(part);
    if (Is(t, part.first, "{") && Closing(t, part.first) + 1 == part.second) {
      const std::vector<Range> fields = Split(t, part.first);
      if (place.field < static_cast<int>(fields.size())) Value(fields[place.field]);
      return;
    }
    Value(part);
  }

  // A value ends at a ";" or "," of its own level, or at the bracket that
  // closes the row it stands in (a designated field).
  size_t ValueEnd(size_t from, size_t end) const {
    for (size_t k = from; k < end; ++k) {
      if (IsOpen(t[k])) {
        k = Closing(t, k);
        continue;
      }
      if (IsClose(t[k]) || Is(t, k, ";") || Is(t, k, ",")) return k;
    }
    return end;
  }

  void Row(size_t open) {
    const std::vector<Range> fields = Split(t, open);
    for (const TextPlace& place : way.places) Place(fields, place);
  }

  void At(size_t i, size_t end) {
    if (t[i].kind != Token::Word || t[i].text != way.name) return;
    switch (way.shape) {
      case WayIn::Call:
        if (Is(t, i + 1, "(")) Row(i + 1);
        return;
      case WayIn::Held:
        if (Is(t, i + 1, "=")) Value({i + 2, ValueEnd(i + 2, end)});
        return;
      case WayIn::Rows: {
        if (i + 1 >= end || t[i + 1].kind != Token::Word) return;
        size_t k = i + 2;
        const bool many = Is(t, k, "[");
        if (many) k = Closing(t, k) + 1;
        if (Is(t, k, "=")) ++k;
        if (!Is(t, k, "{") && !Is(t, k, "(")) return;
        if (!many) return Row(k);
        for (const Range& row : Split(t, k))
          if (Is(t, row.first, "{")) Row(row.first);
        return;
      }
    }
  }
};

// The body of the function named like "winMain::CreateControls", or none.
Range Body(const std::vector<Token>& t, const std::string& qualified) {
  std::vector<std::string> names;
  for (size_t from = 0;;) {
    const size_t colons = qualified.find("::", from);
    names.push_back(qualified.substr(from, colons - from));
    if (colons == std::string::npos) break;
    from = colons + 2;
  }
  for (size_t i = 0; i + 2 * names.size() < t.size(); ++i) {
    size_t k = i;
    bool same = true;
    for (size_t n = 0; n < names.size() && same; ++n) {
      same = t[k].kind == Token::Word && t[k].text == names[n] && (n + 1 == names.size() || Is(t, k + 1, "::"));
      k += n + 1 == names.size() ? 1 : 2;
    }
    if (!same || !Is(t, k, "(")) continue;
    k = Closing(t, k) + 1;
    while (k < t.size() && t[k].kind == Token::Word) ++k;  // const, override, noexcept
    if (Is(t, k, "{")) return {k, Closing(t, k)};
  }
  return {0, 0};
}

}  // namespace

SourceTexts ReadSourceTexts(const std::filesystem::path& root, const std::vector<WayIn>& ways) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  SourceTexts out;
  for (const std::filesystem::path& path : files) {
    const std::vector<Token> tokens = Tokenize(ReadFile(path));
    const std::string file = std::filesystem::relative(path, root).string();
    for (const WayIn& way : ways) {
      const Range scope = way.within ? Body(tokens, way.within) : Range{0, tokens.size()};
      Reader reader{tokens, file, way, out};
      for (size_t i = scope.first; i < scope.second; ++i) reader.At(i, scope.second);
    }
  }
  return out;
}

}  // namespace coretest
