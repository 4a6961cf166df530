#include "projects/JSON_Parser.h"

namespace JSON_Parser {

void SetText(const std::string& text) {
  s = text;
  cPtr = 1;
  GetChar();
}

void GetChar() {
  if (static_cast<size_t>(cPtr) > s.size()) {
    c.clear();
    return;
  }
  c.assign(1, s[static_cast<size_t>(cPtr) - 1]);
  ++cPtr;
}

bool IsWhiteSpace() {
  // The comma counts as white space so that list separators travel with the
  // layout around them and every bracket of the templates stands alone.
  return c == " " || c == "," || c == "\r" || c == "\n" || c == "\t";
}

std::string GetToken() {
  if (c.empty()) return {};
  std::string token = c;
  if (IsWhiteSpace()) {
    GetChar();
    while (!c.empty() && IsWhiteSpace()) {
      token += c;
      GetChar();
    }
    return token;
  }
  GetChar();
  if (token == "\"") {
    while (!c.empty() && c != "\"") {
      token += c;
      GetChar();
    }
    token += c;  // the closing quote; nothing when the text ends inside the string
    GetChar();
  } else {
    while (!c.empty() && !IsWhiteSpace()) {
      token += c;
      GetChar();
    }
  }
  if (c == ":") {
    token += c;
    GetChar();
  }
  return token;
}

}  // namespace JSON_Parser
