// A project file opened for its "project.json" and one media member, as the
// template code reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"
#include "projects/ZipMemberReader.h"

namespace {

InputFile file(".sb2");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = file.Write(data, size);
  std::string bytes;
  if (Zip::ReadMember(path, "project.json", bytes) != Zip::ReadResult::Ok && !bytes.empty()) __builtin_trap();
  if (Zip::ReadMember(path, "0.png", bytes) != Zip::ReadResult::Ok && !bytes.empty()) __builtin_trap();
  return 0;
}
