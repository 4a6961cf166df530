/*
 * Rebuilds a project archive in memory, then swaps it into place through a temporary sibling file.
 * RewriteProjectFile gathers the members first, so a failed read returns before any temporary
 * exists. WriteBeside then writes, flushes and renames, and removes the temporary if a step fails.
 */
#include "projects/ProjectRewrite.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "core/Foreign.h"
#include "platform/folders.h"
#include "projects/Zip.h"
#include "projects/ZipWriter.h"

namespace ProjectRewrite {
namespace {

// A hidden name in the same folder, so the final rename stays on one file
// system and is atomic.
std::filesystem::path MakeSiblingTemp(const std::filesystem::path& file) {
  std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the six X's inside pattern itself, so the string afterwards names the file
  // just created.
  int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

bool FlushToDisk(const std::filesystem::path& file) {
  int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool WriteBeside(const std::filesystem::path& file, const std::vector<Zip::Member>& members) {
  std::filesystem::path temp = MakeSiblingTemp(file);
  if (temp.empty()) return false;
  std::error_code ec;
  // The flush must come before the rename, or a crash could leave the project's name on data that
  // never reached the disk.
  bool ok = Zip::WriteArchive(temp, members) && FlushToDisk(temp);
  if (ok) {
    // mkstemp makes the file private; the project keeps the mode it had.
    auto former = std::filesystem::status(file, ec);
    if (!ec) std::filesystem::permissions(temp, former.permissions(), ec);
    std::filesystem::rename(temp, file, ec);
    ok = !ec;
  }
  // ok is already settled here, so reusing ec for the clean-up cannot change the result.
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

}  // namespace

bool RewriteProjectFile(const std::filesystem::path& file, const std::string& projectText) {
  std::string path = platform::AbsolutePath(file);
  std::vector<Zip::Member> members;
  for (const char* name : kMediaMembers) {
    std::string bytes;
    // The extractor has already shown its message, so this returns without a second one.
    if (!Zip::MBS_ExtractFileTextFromZipFile(bytes, path, name)) return false;
    members.push_back({name, std::move(bytes)});
  }
  members.push_back({"project.json", projectText});
  if (WriteBeside(file, members)) return true;
  Foreign::Say(Foreign::Foreign("Unable to write the translated Scratch project file", {path}), 0, "Veltrix");
  return false;
}

}  // namespace ProjectRewrite
