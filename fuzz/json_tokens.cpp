// A project's JSON text cut into tokens and translated. The tokens must give
// the text back byte for byte (the translation copies everything it does not
// translate through them), and each must take at least one byte, or a
// translation would never end. A language without translations leaves a
// project without "translate" menu exactly as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text.h"
#include "projects/JSON_Parser.h"
#include "projects/TemplateTranslation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  JSON_Parser::SetText(text);
  std::string joined;
  for (size_t tokens = 0;; ++tokens) {
    if (tokens > text.size()) __builtin_trap();
    const std::string token = JSON_Parser::GetToken();
    if (token.empty()) break;
    joined += token;
  }
  if (joined != text) __builtin_trap();

  // Translations with quotes, backslashes and control bytes must not break
  // the project's strings.
  const auto translate = [](const std::string& english) { return english + "\"\\\n\x01é"; };
  TemplateTranslation::TranslateProjectText(text, translate, "Fuzz");

  const auto same = [](const std::string& english) { return english; };
  const std::string copied = TemplateTranslation::TranslateProjectText(text, same, "English");
  if (platform::InStrNoCase(text, "\"translate\":") == std::string::npos && copied != text) __builtin_trap();
  return 0;
}
