#include "source_texts.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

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

bool IsWord(const std::vector<Token>& t, size_t i) { return i < t.size() && t[i].kind == Token::Word; }

bool IsOneOf(const Token& token, std::initializer_list<const char*> texts) {
  return token.kind != Token::Text && std::find(texts.begin(), texts.end(), token.text) != texts.end();
}

// A function's or a lambda's body, told by the shape of its head.
struct Function {
  std::string name;  // as its definition writes it, "winMain::CreateControls"; empty for a lambda
  std::vector<std::string> parameters;  // by position; empty for an unnamed one
  Range body;  // its braces
};

// "name (...) {" that opens a statement, not a function ("if constexpr (").
const std::initializer_list<const char*> kControlWords = {"if", "for", "while", "switch", "catch", "constexpr"};

// A lambda's "[", not a subscript's, an array's or an attribute's: what
// stands before it ends no expression.
bool IsLambdaStart(const std::vector<Token>& t, size_t i) {
  if (!Is(t, i, "[") || Is(t, i + 1, "[")) return false;
  if (i == 0) return true;
  const Token& before = t[i - 1];
  if (before.kind == Token::Word) return before.text == "return";
  return before.kind == Token::Mark && !IsOneOf(before, {")", "]", "["});
}

// The names in the parameter list at open: the last word of each, before its default value.
std::vector<std::string> Parameters(const std::vector<Token>& t, size_t open) {
  std::vector<std::string> names;
  for (const Range& part : Split(t, open)) {
    const size_t end = FindTop(t, part, "=");
    const bool named = end >= part.first + 2 && IsWord(t, end - 1) && !Is(t, end - 2, "::");
    names.push_back(named ? t[end - 1].text : "");
  }
  return names;
}

// After a trailing return type, "-> std::vector<int>&", "-> decltype(...)".
// A comma ends it: "a()->b, c{}" is no head.
size_t AfterType(const std::vector<Token>& t, size_t k) {
  for (; k < t.size(); ++k) {
    if (t[k].kind == Token::Word && t[k].text == "decltype" && Is(t, k + 1, "("))
      k = Closing(t, k + 1);
    else if (t[k].kind != Token::Word && !IsOneOf(t[k], {"::", "<", ">", "&", "&&", "*"}))
      return k;
  }
  return k;
}

// After what may stand between a head's ")" and its body: "const",
// "noexcept(...)", "override", "mutable", "-> Type".
size_t AfterSpecifiers(const std::vector<Token>& t, size_t k) {
  while (k < t.size()) {
    if (IsWord(t, k) && t[k].text == "noexcept" && Is(t, k + 1, "("))
      k = Closing(t, k + 1) + 1;
    else if (IsOneOf(t[k], {"const", "noexcept", "override", "final", "mutable", "constexpr", "volatile", "&", "&&"}))
      ++k;
    else if (Is(t, k, "->"))
      k = AfterType(t, k + 1);
    else
      return k;
  }
  return k;
}

// After a constructor's ": member_(value), Base{value}"; the end of the
// tokens when what follows the ":" is no such list.
size_t AfterInitialisers(const std::vector<Token>& t, size_t k) {
  if (!Is(t, k, ":")) return k;
  do {
    ++k;
    while (IsWord(t, k) && Is(t, k + 1, "::")) k += 2;
    if (!IsWord(t, k) || !(Is(t, k + 1, "(") || Is(t, k + 1, "{"))) return t.size();
    k = Closing(t, k + 1) + 1;
  } while (Is(t, k, ","));
  return k;
}

// Every function and lambda with a body, in the order of their bodies.
std::vector<Function> Functions(const std::vector<Token>& t) {
  std::vector<Function> found;
  for (size_t i = 0; i < t.size(); ++i) {
    Function function;
    size_t open = t.size(), k;
    if (IsLambdaStart(t, i)) {
      k = Closing(t, i) + 1;
      if (Is(t, k, "(")) {
        open = k;
        k = Closing(t, k) + 1;
      }
      k = AfterSpecifiers(t, k);
    } else if (Is(t, i, "(") && IsWord(t, i - 1) && !IsOneOf(t[i - 1], kControlWords)) {
      size_t first = i - 1;
      while (first >= 2 && Is(t, first - 1, "::") && IsWord(t, first - 2)) first -= 2;
      function.name = Joined(t, {first, i});
      open = i;
      k = AfterInitialisers(t, AfterSpecifiers(t, Closing(t, i) + 1));
    } else {
      continue;
    }
    if (!Is(t, k, "{")) continue;
    if (open < t.size()) function.parameters = Parameters(t, open);
    function.body = {k, Closing(t, k)};
    found.push_back(std::move(function));
    i = k;  // the body may hold lambdas; the head and a constructor's initialisers hold no body
  }
  return found;
}

// The body of the first function named so, or none.
Range Body(const std::vector<Function>& functions, const std::string& name) {
  for (const Function& function : functions)
    if (function.name == name) return function.body;
  return {0, 0};
}

struct Reader {
  const std::vector<Token>& t;
  std::string file;
  const WayIn& way;
  const std::vector<WayIn>& ways;
  const std::vector<Function>& functions;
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
    if (CallsWayIn(r)) return;
    PassedOn passed{.expression = Joined(t, r), .where = Where(r.first), .way = &way};
    Enclose(passed, r);
    out.passedOn.push_back(std::move(passed));
  }

  // A call of one of the ways in, maybe wrapped in calls of one argument:
  // "QString::fromStdString(Foreign::Foreign(...))".
  bool CallsWayIn(Range r) const {
    for (;;) {
      size_t k = r.first;
      while (IsWord(t, k) && Is(t, k + 1, "::")) k += 2;
      if (!IsWord(t, k) || !Is(t, k + 1, "(") || Closing(t, k + 1) + 1 != r.second) return false;
      for (const WayIn& other : ways)
        if (other.shape == WayIn::Call && t[k].text == other.name) return true;
      const std::vector<Range> arguments = Split(t, k + 1);
      if (arguments.size() != 1) return false;
      r = arguments[0];
    }
  }

  void Enclose(PassedOn& passed, Range r) const {
    const Function* nearest = nullptr;
    const Function* named = nullptr;
    for (const Function& function : functions) {
      if (r.first <= function.body.first || function.body.second <= r.first) continue;
      nearest = &function;  // bodies come in order, so a later one that holds r lies inside
      if (!function.name.empty()) named = &function;
    }
    if (named) passed.function = named->name;
    passed.inLambda = nearest != named;
    if (!nearest || r.second != r.first + 1 || !IsWord(t, r.first)) return;
    const std::vector<std::string>& parameters = nearest->parameters;
    const auto at = std::find(parameters.begin(), parameters.end(), t[r.first].text);
    if (at != parameters.end()) passed.parameter = static_cast<int>(at - parameters.begin());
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
    const std::vector<Function> functions = Functions(tokens);
    for (const WayIn& way : ways) {
      if (way.files && !file.starts_with(way.files)) continue;
      const Range scope = way.within ? Body(functions, way.within) : Range{0, tokens.size()};
      Reader reader{tokens, file, way, ways, functions, out};
      for (size_t i = scope.first; i < scope.second; ++i) reader.At(i, scope.second);
    }
  }
  return out;
}

}  // namespace coretest
