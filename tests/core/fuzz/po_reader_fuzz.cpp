// libFuzzer target: a language file of any content is read, and every text
// it defines is looked up and filled in without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Foreign.h"
#include "core/PoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Foreign::ReadPoText(text, Foreign::dEnglishToForeign, Foreign::dForeignToEnglish);
  Foreign::useLanguage = "Fuzz";
  const Foreign::Dictionary entries = Foreign::dEnglishToForeign;
  for (const auto& [key, value] : entries) {
    Foreign::Foreign(key, {"a", "b"});
    Foreign::Foreign(key + " :", {});
    Foreign::ForeignToEnglish(value);
  }
  Foreign::Foreign(text, {"a"});
  return 0;
}
