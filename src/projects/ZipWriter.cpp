#include "projects/ZipWriter.h"

#include <zip.h>
#include <zlib.h>

#include <limits>

namespace Zip {
namespace {

bool WriteMember(zipFile archive, const Member& member) {
  // Zeroed on purpose: every member of a project carries the same empty
  // date and attributes, so two writes of one project give the same bytes.
  zip_fileinfo info{};
  if (zipOpenNewFileInZip3_64(archive, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0) != ZIP_OK) {
    return false;
  }
  bool ok = member.bytes.size() <= std::numeric_limits<unsigned>::max() &&
            zipWriteInFileInZip(archive, member.bytes.data(), static_cast<unsigned>(member.bytes.size())) == ZIP_OK;
  return zipCloseFileInZip(archive) == ZIP_OK && ok;
}

}  // namespace

bool WriteArchive(const std::filesystem::path& file, const std::vector<Member>& members) {
  zipFile archive = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  bool ok = true;
  for (const Member& member : members) {
    if (!WriteMember(archive, member)) {
      ok = false;
      break;
    }
  }
  return zipClose(archive, nullptr) == ZIP_OK && ok;
}

}  // namespace Zip
