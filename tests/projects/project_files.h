#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "projects/ZipWriter.h"

// Small files for the project tests: a private folder per test, whole-file
// reads and writes, and archives listed the way a ZIP tool sees them.
namespace projects_test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// One entry of an archive's central directory, in directory order.
struct Entry {
  std::string name;
  std::string bytes;
  int method;  // 8 deflate, 0 stored
  int levelFlags;  // bits 1-2 of the general purpose flag: 1 for maximum compression
  unsigned long dosDate;
  unsigned long crc;
  unsigned long computedCrc;
};
std::vector<Entry> ListArchive(const std::filesystem::path& file);

// The six media members with recognisable bytes (zero bytes and bytes above 127 included).
std::vector<Zip::Member> MediaMembers();
// An archive of the six media members and the given project text.
void WriteProject(const std::filesystem::path& file, const std::string& projectText);

// Paths of the public Scratch 2 files and of the built templates.
std::filesystem::path SharedFixture(const std::string& name);
std::filesystem::path TemplatesFolder();

}  // namespace projects_test
