// libFuzzer target: the settings file reader, read as the program reads it
// at start-up, must come back on any file.
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/App.h"
#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  static const std::string path = folder.path().toStdString() + "/fuzz.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  IniFile::IniFile_SetFile(path);
  App::Settings(true);
  App::dWindow.clear();
  App::LoadSettings_Form("");
  return 0;
}
