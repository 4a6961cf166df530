#pragma once

#include <cstdint>
#include <string>

// Cuts a project's JSON text into tokens for the template translation: white
// space runs (space, comma, CR, LF, TAB), quoted strings (with a colon that
// follows at once) and bare runs of anything else. A lexer, not a parser: it
// knows no nesting and no escapes, and the tokens joined in order give the
// text back byte for byte, so a pass that copies them rewrites only what it
// means to. One text at a time: the state below is shared by every caller.
namespace JSON_Parser {

inline std::string s;  // the text being read
inline int32_t cPtr = 1;  // 1-based position of the next byte to read
inline std::string c;  // the current byte, "" once the text is used up

void SetText(const std::string& text);
// The next token; "" at the end of the text and on every later call.
std::string GetToken();
void GetChar();
bool IsWhiteSpace();

}  // namespace JSON_Parser
