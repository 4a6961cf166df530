// A language file's text read into the dictionaries, then used the way the
// windows use it: every message id looked up with arguments to fill in, and
// every translation turned back into its menu word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Foreign.h"
#include "core/PoFile.h"

namespace {

// A language file may hold thousands of entries; a few show the lookups.
constexpr size_t kLookups = 32;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Foreign::Foreign_Init();
  Foreign::useLanguage = "Fuzz";
  App::useLanguage = "Fuzz";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Foreign::ReadPoText(text, Foreign::dEnglishToForeign, Foreign::dForeignToEnglish);
  std::vector<std::string> ids, translations;
  for (const auto& [translation, id] : Foreign::dForeignToEnglish) {
    if (ids.size() == kLookups) break;
    ids.push_back(id);
    translations.push_back(translation);
  }
  for (const std::string& id : ids) Foreign::Foreign(id, {"%1", "{0}"});
  for (const std::string& translation : translations) Foreign::ForeignToEnglish(translation);
  Foreign::Foreign("{menu}&Connect ...", {"x"});
  return 0;
}
