// The settings file read at start-up: every value the program takes from it.
// Once the program has saved it, each later start must read and save the
// same settings, or a value would change or get lost with every start. The
// first save may still differ from a hand-edited file: a list item holding
// the list's own "|" comes apart there.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "core/App.h"
#include "core/IniFile.h"
#include "input_file.h"

namespace {

InputFile file(".ini");
InputFile saved("-saved.ini");
InputFile savedAgain("-saved-again.ini");

std::string Save(const std::string& path) {
  IniFile::IniFile_SetFile(path);
  IniFile::IniFile_BlockWriteBegin();
  App::Settings(false);
  if (!IniFile::IniFile_BlockWriteEnd()) __builtin_trap();
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniFile::IniFile_SetFile(file.Write(data, size));
  App::Settings(true);
  // Reads out of the file's order make the reader start over.
  IniFile::IniFile_SetSection("Target");
  IniFile::IniFile_ReadNumber("Port3", -1);
  IniFile::IniFile_SetSection("Settings");
  IniFile::IniFile_ReadBoolean("RefreshComPortAtStartUp", false);

  Save(saved.Write(nullptr, 0));
  App::Settings(true);
  const std::string second = Save(savedAgain.Write(nullptr, 0));
  App::Settings(true);
  if (Save(saved.Write(nullptr, 0)) != second) __builtin_trap();
  return 0;
}
