#include "projects/ZipMemberReader.h"

#include <unzip.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/text.h"

namespace Zip {
namespace {

struct UnzCloser {
  void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, UnzCloser>;

// The member's name as the directory stores it; its length comes from the
// directory entry, so any byte value in it is kept.
bool CurrentMember(unzFile archive, unz_file_info64& info, std::string& storedName) {
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  storedName.assign(info.size_filename, '\0');
  return unzGetCurrentFileInfo64(archive, &info, storedName.data(), static_cast<uLong>(storedName.size()), nullptr, 0,
                                 nullptr, 0) == UNZ_OK;
}

ReadResult ReadCurrent(unzFile archive, uint64_t claimedSize, std::string& bytes) {
  if (claimedSize > kMaxMemberSize) return ReadResult::Unreadable;
  if (unzOpenCurrentFile(archive) != UNZ_OK) return ReadResult::Unreadable;
  // Grow with what arrives instead of trusting the claimed size up front.
  constexpr size_t kChunk = 64 * 1024;
  std::string data;
  bool failed = false;
  while (data.size() < claimedSize) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, claimedSize - data.size()));
    size_t at = data.size();
    data.resize(at + want);
    int got = unzReadCurrentFile(archive, data.data() + at, static_cast<unsigned>(want));
    if (got <= 0) {
      failed = true;
      break;
    }
    data.resize(at + static_cast<size_t>(got));
  }
  // Closing after the last byte is where minizip compares the CRC.
  int closed = unzCloseCurrentFile(archive);
  if (failed || data.size() != claimedSize || closed != UNZ_OK) return ReadResult::Unreadable;
  bytes = std::move(data);
  return ReadResult::Ok;
}

}  // namespace

ReadResult ReadMember(const std::string& path, const std::string& name, std::string& bytes) {
  bytes.clear();
  std::error_code ec;
  // Opening a FIFO would wait for a writer for ever; anything but a regular
  // file is no project.
  if (!std::filesystem::is_regular_file(path, ec)) return ReadResult::NoFile;
  Archive archive(unzOpen64(path.c_str()));
  if (!archive) return ReadResult::NoContent;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK || global.number_entry == 0) {
    return ReadResult::NoContent;
  }
  int step = unzGoToFirstFile(archive.get());
  while (step == UNZ_OK) {
    unz_file_info64 info{};
    std::string storedName;
    if (!CurrentMember(archive.get(), info, storedName)) return ReadResult::NoMember;
    if (platform::TextEquals(storedName, name)) return ReadCurrent(archive.get(), info.uncompressed_size, bytes);
    step = unzGoToNextFile(archive.get());
  }
  return ReadResult::NoMember;
}

}  // namespace Zip
