#include "core/IniFile.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <optional>

#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/TextFile.h"
#include "core/Utility.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace IniFile {
namespace {

// The program writes well under 2 KB; a file far beyond that is not ours,
// and reading only its start keeps a start-up with it quick.
constexpr size_t kMaxSettingsBytes = 1 << 20;

struct Reader {
  std::string text;
  size_t position = 0;
};

std::string mIniFilename;
std::string section;
std::string tosSection;
std::optional<Reader> tis;
std::string tisSection;
std::string tisKeyName;
std::string tisKeyValue;
std::optional<std::string> tos;  // the block being written, put in place at the end

void Tis_Close() { tis.reset(); }
void Tos_Close() { tos.reset(); }

void Tis_Open() {
  Tis_Close();
  Tos_Close();
  std::optional<std::string> text = ReadFileStart(std::filesystem::path(iniFilename()), kMaxSettingsBytes);
  if (!text) return;
  tis = Reader{std::move(*text)};
  tisSection.clear();
  tisKeyName.clear();
}

void Tos_Open() {
  Tis_Close();
  Tos_Close();
  tos.emplace();
}

std::string HeaderName(const std::string& line) {
  std::string name = Utility::Trim(std::string_view(line).substr(1));
  if (!name.empty() && name.back() == ']') name = Utility::Trim(std::string_view(name).substr(0, name.size() - 1));
  return name;
}

// The next key line; false (reader closed) at the end of the file.
bool Tis_ReadLine() {
  while (tis) {
    if (tis->position >= tis->text.size()) {
      Tis_Close();
      tisSection.clear();
      tisKeyName.clear();
      return false;
    }
    size_t end = tis->text.find('\n', tis->position);
    if (end == std::string::npos) end = tis->text.size();
    const std::string line = Utility::Trim(std::string_view(tis->text).substr(tis->position, end - tis->position));
    tis->position = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      tisSection = HeaderName(line);
      tisKeyName.clear();
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      tisKeyName = Utility::Trim(std::string_view(line).substr(0, equals));
      tisKeyValue = Utility::Trim(std::string_view(line).substr(equals + 1));
    } else {
      tisKeyName.clear();
    }
    if (!tisKeyName.empty()) return true;
  }
  return false;
}

// A line break inside a value would start a line of its own in the file and
// be read back as another key: a port name pasted with a newline must not
// become "Board=...".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

bool IsWanted(const std::string& key) {
  return platform::TextEquals(tisSection, section) && platform::TextEquals(tisKeyName, key);
}

}  // namespace

std::string iniFilename() {
  if (mIniFilename.empty()) {
    const std::filesystem::path folder = Kestrom::IniFileFolder();
    if (!folder.empty()) mIniFilename = platform::AbsolutePath(folder / (Kestrom::AppName() + ".ini"));
  }
  return mIniFilename;
}

void IniFile_SetFile(const std::string& path) {
  IniFile_BlockWriteEnd();
  Tis_Close();
  mIniFilename = path;
}

void IniFile_SetSection(const std::string& name) {
  section = name;
  tosSection = name;
}

std::string IniFile_ReadString(const std::string& key, const std::string& defaultValue) {
  std::optional<std::string> value;
  if (tis && Tis_ReadLine() && IsWanted(key)) {
    value = tisKeyValue;
  } else {
    Tis_Open();
    bool more = tis && Tis_ReadLine();
    while (more && !platform::TextEquals(tisSection, section)) more = Tis_ReadLine();
    // Only the first run of the section's lines is searched.
    while (more && platform::TextEquals(tisSection, section)) {
      if (platform::TextEquals(tisKeyName, key)) {
        value = tisKeyValue;
        break;
      }
      more = Tis_ReadLine();
    }
  }
  return value && !value->empty() ? *value : defaultValue;
}

bool IniFile_ReadBoolean(const std::string& key, bool defaultValue) {
  const std::string text = IniFile_ReadString(key, "");
  if (text.empty()) return defaultValue;
  const char first = text.front();
  return first == 'Y' || first == 'y' || first == 'T' || first == 't';
}

int32_t IniFile_ReadNumber(const std::string& key, int32_t defaultValue) {
  const std::string text = IniFile_ReadString(key, "");
  if (text.empty()) return defaultValue;
  return platform::ToInt32(platform::Val(text));
}

void IniFile_BlockWriteBegin() {
  IniFile_BlockWriteEnd();
  Tos_Open();
  section.clear();
  tosSection.clear();
}

void IniFile_WriteString(const std::string& key, const std::string& value) {
  if (!tos) return;
  if (!tosSection.empty()) {
    *tos += "\n[" + OneLine(tosSection) + "]\n";
    tosSection.clear();
  }
  *tos += OneLine(key) + "=" + OneLine(value) + "\n";
}

void IniFile_WriteBoolean(const std::string& key, bool value) { IniFile_WriteString(key, value ? "Yes" : "No"); }

void IniFile_WriteNumber(const std::string& key, int32_t value) { IniFile_WriteString(key, std::to_string(value)); }

bool IniFile_BlockWriteEnd() {
  if (!tos) return false;
  *tos += "\n";
  const std::string block = std::move(*tos);
  Tos_Close();
  const std::string path = iniFilename();
  // The new text goes to a temporary file beside the old one, which it then
  // replaces: a full disk or a crash mid-write never leaves half a file.
  bool saved = false;
  if (!path.empty()) {
    platform::CreateFolder(std::filesystem::path(path).parent_path());
    QSaveFile file(QString::fromStdString(path));
    saved = file.open(QIODevice::WriteOnly) && file.write(block.data(), qint64(block.size())) == qint64(block.size()) &&
            file.commit();
  }
  if (!saved) Foreign::Say(Foreign::Foreign("Could not save the settings file", {path}), 0, "Veltrix");
  return saved;
}

}  // namespace IniFile
