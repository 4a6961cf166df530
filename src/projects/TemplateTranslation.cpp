#include "projects/TemplateTranslation.h"

#include <cstdio>

#include "core/Utility.h"
#include "platform/text.h"
#include "projects/JSON_Parser.h"

namespace TemplateTranslation {
namespace {

const std::string kDelimiter = "|";

bool IsStringItem(const std::string& token) { return token.size() >= 2 && token.front() == '"' && token.back() == '"'; }

bool BeginsWithQuote(const std::string& token) { return !token.empty() && token.front() == '"'; }

std::string Inner(const std::string& token) { return token.substr(1, token.size() - 2); }

// A text without translation goes back exactly as the project held it (it is
// already JSON); only a text that came from a language file is escaped.
std::string Quoted(const std::string& english, const std::string& translation) {
  if (translation == english) return '"' + english + '"';
  return '"' + JsonStringContent(translation) + '"';
}

// The first pass: the texts of the first "translate" menu, wherever it stands.
std::string CollectTranslateList(const std::string& projectText) {
  std::string list;
  JSON_Parser::SetText(projectText);
  std::string token = JSON_Parser::GetToken();
  while (!token.empty() && !platform::TextEquals(token, "\"translate\":")) token = JSON_Parser::GetToken();
  if (token.empty()) return list;
  token = JSON_Parser::GetToken();
  while (!token.empty() && token != "]") {
    if (IsStringItem(token)) Utility::List_Add(list, Inner(token), kDelimiter);
    token = JSON_Parser::GetToken();
  }
  return list;
}

// The second pass walks the tokens once, copying all but the texts it translates.
class Rewriter {
 public:
  Rewriter(const std::string& translateList, const Translator& translate, const std::string& language)
      : translateList_(translateList), translate_(translate), language_(language) {}

  std::string Run(const std::string& projectText) {
    JSON_Parser::SetText(projectText);
    Next();
    while (!token_.empty()) {
      if (platform::TextEquals(token_, "\"blockSpecs\":")) {
        BlockSpecs();
      } else if (platform::TextEquals(token_, "\"menus\":")) {
        Menus();
      }
      Copy();
      Next();
    }
    return std::move(output_);
  }

 private:
  void Next() { token_ = JSON_Parser::GetToken(); }
  void Copy() { output_ += token_; }
  // Every wait for a given token also ends at the end of the text.
  void CopyUntil(const std::string& wanted) {
    while (!token_.empty() && token_ != wanted) {
      Copy();
      Next();
    }
  }
  void CopyUntilQuoted() {
    while (!token_.empty() && !BeginsWithQuote(token_)) {
      Copy();
      Next();
    }
  }

  void BlockSpecs() {
    Copy();
    Next();
    CopyUntil("[");
    Copy();
    Next();
    while (!token_.empty() && token_ != "]") {
      if (token_ == "[") BlockSpec();
      Copy();
      Next();
    }
  }

  // [ type, text, selector, defaults... ]: the text is always translated.
  void BlockSpec() {
    Copy();
    Next();
    CopyUntilQuoted();
    Copy();
    Next();
    CopyUntilQuoted();
    // A block short of quoted items reaches into what follows; a key found
    // there (with its colon) or an unclosed string is kept as it is.
    if (IsStringItem(token_)) {
      std::string english = Inner(token_);
      output_ += Quoted(english, translate_(english));
    } else {
      Copy();
    }
    Next();
    CopyUntilQuoted();
    Copy();
    Next();
    while (!token_.empty() && token_ != "]") {
      ListedText();
      Next();
    }
  }

  void Menus() {
    Copy();
    Next();
    CopyUntil("{");
    Copy();
    Next();
    while (!token_.empty() && token_ != "}") {
      if (platform::TextEquals(token_, "\"translate\":")) {
        Copy();
        Next();
        CopyUntil("]");
        Copy();
        AppendRecords();
      } else {
        ListedText();
      }
      Next();
    }
  }

  void ListedText() {
    if (!IsStringItem(token_)) {
      Copy();
      return;
    }
    std::string english = Inner(token_);
    if (!Utility::List_Contains(translateList_, english, kDelimiter)) {
      Copy();
      return;
    }
    std::string translation = translate_(english);
    if (!platform::TextEquals(translation, english)) {
      std::string pair = JsonStringContent(translation) + "=" + english;
      if (!Utility::List_Contains(pairs_, pair, kDelimiter)) Utility::List_Add(pairs_, pair, kDelimiter);
    }
    output_ += Quoted(english, translation);
  }

  // No indentation: each key starts right after its line break, and the
  // token that followed the translate menu's "]" follows them, so the JSON
  // stays valid whether that menu was the last or not.
  void AppendRecords() {
    output_ += ",\n\"language\": [ \"" + JsonStringContent(language_) + "\" ]";
    if (pairs_.empty()) return;
    output_ += ",\n\"translated\": [ ";
    bool first = true;
    while (!pairs_.empty()) {
      if (!first) output_ += ", ";
      output_ += '"' + Utility::List_GetFirst(pairs_, kDelimiter) + '"';
      first = false;
    }
    output_ += " ]";
  }

  const std::string& translateList_;
  const Translator& translate_;
  const std::string& language_;
  std::string pairs_;
  std::string output_;
  std::string token_;
};

}  // namespace

std::string JsonStringContent(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string TranslateProjectText(const std::string& projectText, const Translator& translate,
                                 const std::string& language) {
  std::string translateList = CollectTranslateList(projectText);
  return Rewriter(translateList, translate, language).Run(projectText);
}

}  // namespace TemplateTranslation
