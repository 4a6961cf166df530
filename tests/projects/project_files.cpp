/*
 * Gives the project tests real files to work on and a way to look inside the results. MediaMembers
 * supplies the members that WriteProject packs, with project.json last, through Zip::WriteArchive.
 * ListArchive reads an archive back through minizip and computes each CRC anew, so that a test can
 * set it against the stored one.
 */
#include "project_files.h"

#include <unzip.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "projects/ProjectRewrite.h"

namespace projects_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-projects-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<Entry> ListArchive(const std::filesystem::path& file) {
  std::vector<Entry> entries;
  unzFile archive = unzOpen64(file.c_str());
  // A file that cannot be opened gives an empty list, so callers check the size before they index.
  if (archive == nullptr) return entries;
  for (int step = unzGoToFirstFile(archive); step == UNZ_OK; step = unzGoToNextFile(archive)) {
    unz_file_info64 info{};
    char name[512] = {};
    // One byte less than the array is offered, so the zeroed last byte still ends a name that
    // fills the buffer.
    unzGetCurrentFileInfo64(archive, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    Entry entry{name, {}, int(info.compression_method), int((info.flag >> 1) & 3), info.dosDate, info.crc, 0};
    if (unzOpenCurrentFile(archive) == UNZ_OK) {
      char buffer[65536];
      // The read returns 0 at the end and a negative number on an error. Either ends the loop, and
      // a damaged member then shows as a CRC mismatch.
      for (int got; (got = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0;) entry.bytes.append(buffer, got);
      unzCloseCurrentFile(archive);
    }
    entry.computedCrc = crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()), uInt(entry.bytes.size()));
    entries.push_back(std::move(entry));
  }
  unzClose(archive);
  return entries;
}

std::vector<Zip::Member> MediaMembers() {
  std::vector<Zip::Member> members;
  int n = 0;
  for (const char* name : ProjectRewrite::kMediaMembers) {
    // The length of 4 keeps the leading zero byte, at which a plain literal would end.
    std::string bytes = std::string("media ") + name + std::string("\0\xff\x80\x01", 4) + std::to_string(++n);
    members.push_back({name, bytes});
  }
  return members;
}

void WriteProject(const std::filesystem::path& file, const std::string& projectText) {
  std::vector<Zip::Member> members = MediaMembers();
  members.push_back({"project.json", projectText});
  if (!Zip::WriteArchive(file, members)) throw std::runtime_error("cannot write test project");
}

std::filesystem::path SharedFixture(const std::string& name) {
  return std::filesystem::path(VELTRIX_SHARED_FIXTURES) / "sb2" / name;
}

std::filesystem::path TemplatesFolder() { return VELTRIX_TEMPLATES_DIR; }

}  // namespace projects_test
