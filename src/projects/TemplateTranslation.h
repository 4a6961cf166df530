#pragma once

#include <functional>
#include <string>

// The translation of a project's "project.json" text: the text of every
// extension block, and the default arguments and menu items that the
// project's "translate" menu lists, become their translations; the language
// and the translations made of listed texts are recorded as two more menus
// after the "translate" menu. Everything else stays byte for byte.
namespace TemplateTranslation {

// Given an English text, its translation (the text itself when there is none).
using Translator = std::function<std::string(const std::string& english)>;

std::string TranslateProjectText(const std::string& projectText, const Translator& translate,
                                 const std::string& language);

// The text as the inside of a JSON string: quotes, backslashes and control
// characters escaped, so a translation file can never break the project.
std::string JsonStringContent(const std::string& text);

}  // namespace TemplateTranslation
