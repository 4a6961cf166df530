// The settings file read at start-up: every value the program takes from it.
#include <cstddef>
#include <cstdint>

#include "core/App.h"
#include "core/IniFile.h"
#include "input_file.h"

namespace {

InputFile file(".ini");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniFile::IniFile_SetFile(file.Write(data, size));
  App::Settings(true);
  // Reads out of the file's order make the reader start over.
  IniFile::IniFile_SetSection("Target");
  IniFile::IniFile_ReadNumber("Port3", -1);
  IniFile::IniFile_SetSection("Settings");
  IniFile::IniFile_ReadBoolean("RefreshComPortAtStartUp", false);
  return 0;
}
