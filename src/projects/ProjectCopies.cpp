/*
 * Builds numbered project file names and probes the folder from 1 upward until one is unused;
 * nothing is created or reserved.
 */
#include "projects/ProjectCopies.h"

#include "core/Utility.h"
#include "platform/folders.h"

namespace ProjectCopies {

std::string CopyName(int32_t n) { return "Untitled_" + Utility::FNnum(n, 3) + ".sb2"; }

std::string FirstFreeCopyName(const std::filesystem::path& projectsFolder) {
  int32_t n = 1;
  while (platform::Exists(projectsFolder / CopyName(n))) ++n;
  return CopyName(n);
}

}  // namespace ProjectCopies
