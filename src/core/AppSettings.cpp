/*
 * Moves the shared settings between the App variables and the settings file. One pass, Settings,
 * names each section and key once, and flgLoading decides whether the Set functions read or write.
 * LoadSettings then lets command-line switches override what was read, before the language is
 * applied.
 */
#include <QCoreApplication>
#include <QStringList>

#include "core/App.h"
#include "core/Foreign.h"
#include "core/IniFile.h"
#include "core/Utility.h"
#include "platform/text.h"

namespace App {
namespace {

// Serial devices on Linux live in /dev; a remembered "ttyUSB0" opens "/dev/ttyUSB0".
constexpr const char* kDefaultPortNamePrefix = "/dev/";
// One remembered port per board-list row; the eleventh entry is never saved.
constexpr size_t kSavedPorts = 10;

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  // Without an application object the list stays empty, so no switch applies.
  if (QCoreApplication::instance())
    for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(argument.toStdString());
  return arguments;
}

}  // namespace

void SetSection(const std::string& name) { IniFile::IniFile_SetSection(name); }

void SetString(const std::string& key, std::string& value, const std::string& defaultValue) {
  if (flgLoading)
    value = IniFile::IniFile_ReadString(key, defaultValue);
  else
    IniFile::IniFile_WriteString(key, value);
}

void SetBoolean(const std::string& key, bool& value, bool defaultValue) {
  if (flgLoading)
    value = IniFile::IniFile_ReadBoolean(key, defaultValue);
  else
    IniFile::IniFile_WriteBoolean(key, value);
}

void SetList(const std::string& key, std::string& list, const std::string& defaultValue) {
  if (flgLoading) {
    list.clear();
    std::string text = IniFile::IniFile_ReadString(key, defaultValue);
    // Each turn takes one item off the front of text until none is left. Blank items are dropped:
    // "a, ,b" loads as "a|b".
    while (!text.empty()) {
      const std::string item = Utility::Trim(Utility::List_GetFirst(text, ","));
      if (!item.empty()) Utility::List_Add(list, item, "|");
    }
  } else {
    std::string written = list;
    // Works on a copy, so the list in memory keeps its "|". The inserted ", " holds no "|", so the
    // loop ends: "a|b" is written as "a, b".
    for (size_t at; (at = written.find('|')) != std::string::npos;) written.replace(at, 1, ", ");
    IniFile::IniFile_WriteString(key, written);
  }
}

void Settings(bool loading) {
  flgLoading = loading;
  // A section applies to the keys after it, so moving a line across a SetSection call changes
  // where its value is looked up and stored.
  SetSection("Settings");
  SetString("Language", useLanguage, "");
  SetBoolean("RefreshComPortAtStartUp", flgRefreshComPortAtStartUp, false);
  SetSection("Target");
  SetString("MacPortNamePrefix", useMacPortNamePrefix, "");
  for (size_t i = 0; i < kSavedPorts; ++i) SetString("Port" + std::to_string(i), useComPort[i], "");
  SetString("Board", useBoard, "");
  SetSection("Ports");
  SetList("List", useComPortList, "");
  SetSection("Template");
  SetList("Used", useTemplate, "");
}

void ApplyLanguageSwitches(const std::vector<std::string>& arguments) {
  bool english = false, french = false;
  for (const std::string& argument : arguments) {
    english = english || platform::TextEquals(argument, "/English");
    french = french || platform::TextEquals(argument, "/French");
  }
  if (english) useLanguage = "English";
  if (french) useLanguage = "French-Français";
}

void LoadSettings() {
  IniFile::IniFile_SetFile("");
  Settings(true);
  LoadSettings_Form("");
  // Must follow Settings(true), which yields an empty prefix when the key is absent. The filled-in
  // value is what the next save writes.
  if (Utility::Trim(useMacPortNamePrefix).empty()) useMacPortNamePrefix = kDefaultPortNamePrefix;
  // Runs after the file is read, or the saved language would overwrite the switch, and before
  // SetLanguage uses the result.
  ApplyLanguageSwitches(CommandLineArguments());
  Foreign::SetLanguage(useLanguage);
  Utility::ComPort_Refresh();
}

void SaveSettings() {
  IniFile::IniFile_SetFile("");
  IniFile::IniFile_BlockWriteBegin();
  Settings(false);
  SaveSettings_Form("");
  IniFile::IniFile_BlockWriteEnd();
}

}  // namespace App
