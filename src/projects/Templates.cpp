#include "projects/Templates.h"

namespace Templates {

void OpenNewProject(const std::filesystem::path&, const std::string&) {}

void SaveProjectAs(const std::filesystem::path&, const std::string&) {}

void UpdateTemplateLanguage(const std::filesystem::path&) {}

}  // namespace Templates
