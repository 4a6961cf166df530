/*
 * Remembers window placement between runs in dWindow, a flat map where a window's name holds its
 * state and keys such as "name.Top" hold its frame. FormClosed fills the map from a live window
 * and FormOpened applies it; the two settings functions copy it from and to the settings file.
 * Loading must therefore come before FormOpened, and saving after FormClosed. Window names must
 * not contain a dot, which marks the frame keys.
 */
#include <QRect>
#include <QWidget>
#include <optional>

#include "core/App.h"
#include "core/IniFile.h"
#include "platform/text.h"

namespace App {
namespace {

// The order of the values matters: FormOpened maximises for a state above kNormal.
constexpr int32_t kFixed = -2, kMinimised = -1, kNormal = 0, kMaximised = 1;
const char* const kPlacementKeys[] = {"Top", "Left", "Height", "Width"};

std::optional<int32_t> Value(const std::string& key) {
  const auto found = dWindow.find(key);
  if (found == dWindow.end()) return std::nullopt;
  return found->second;
}

// Three letters decide, in any case, so "Maximised" and "Maximized" read alike. An unknown word
// gives no state.
std::optional<int32_t> StateOfWord(const std::string& word) {
  const std::string start = word.substr(0, 3);
  if (platform::TextEquals(start, "Fix")) return kFixed;
  if (platform::TextEquals(start, "Min")) return kMinimised;
  if (platform::TextEquals(start, "Nor")) return kNormal;
  if (platform::TextEquals(start, "Max")) return kMaximised;
  return std::nullopt;
}

const char* WordOfState(int32_t state) {
  switch (state) {
    case kFixed:
      return "Fixed";
    case kMinimised:
      return "Minimised";
    case kNormal:
      return "Normal";
    case kMaximised:
      return "Maximised";
    default:
      return nullptr;
  }
}

}  // namespace

void FormClosed(QWidget& window, const std::string& name, int32_t state) {
  dWindow[name] = state;
  const QRect frame = window.geometry();
  // The state is already stored; with the top edge at 0 or less, the frame values from earlier
  // stay as they are.
  if (frame.top() <= 0) return;
  // A minimised or maximised window leaves the earlier frame untouched, and a fixed one updates
  // only its position.
  if (state == kFixed || state == kNormal) {
    dWindow[name + ".Top"] = frame.top();
    dWindow[name + ".Left"] = frame.left();
  }
  if (state == kNormal) {
    dWindow[name + ".Height"] = frame.height();
    dWindow[name + ".Width"] = frame.width();
  }
}

void FormOpened(QWidget& window, const std::string& name) {
  const std::optional<int32_t> state = Value(name);
  if (!state) return;
  QRect frame = window.geometry();
  // Values of 0 or less count as missing and keep the window's own. moveTop shifts the frame,
  // where setTop would change its height.
  if (const auto top = Value(name + ".Top"); top && *top > 0) frame.moveTop(*top);
  if (const auto left = Value(name + ".Left"); left && *left > 0) frame.moveLeft(*left);
  if (*state != kFixed) {
    if (const auto height = Value(name + ".Height"); height && *height > 0) frame.setHeight(*height);
    if (const auto width = Value(name + ".Width"); width && *width > 0) frame.setWidth(*width);
  }
  window.setGeometry(frame);
  // Comes after setGeometry, so the window has its normal frame to go back to. A window saved as
  // minimised opens unmaximised.
  if (*state > 0) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void LoadSettings_Form(const std::string& name) {
  if (name.empty()) {
    IniFile::IniFile_SetSection("Forms");
    // Windows are numbered from 1 without gaps; the first missing number ends the list.
    for (int n = 1;; ++n) {
      const std::string windowName = IniFile::IniFile_ReadString(std::to_string(n), "");
      if (windowName.empty()) break;
      LoadSettings_Form(windowName);
      // The nested call switched to the window's own section, so "Forms" must be chosen again
      // before the next number is read.
      IniFile::IniFile_SetSection("Forms");
    }
    return;
  }
  IniFile::IniFile_SetSection(name + " Form");
  const std::optional<int32_t> state = StateOfWord(IniFile::IniFile_ReadString("State", ""));
  if (!state) return;
  dWindow[name] = *state;
  for (const char* key : kPlacementKeys) {
    // Read as text first to tell a missing key from a stored 0; only keys that are present enter
    // the map.
    if (!IniFile::IniFile_ReadString(key, "").empty()) dWindow[name + "." + key] = IniFile::IniFile_ReadNumber(key, 0);
  }
}

void SaveSettings_Form(const std::string& name) {
  if (name.empty()) {
    IniFile::IniFile_SetSection("Forms");
    std::vector<std::string> windows;
    for (const auto& [key, value] : dWindow)
      if (key.find('.') == std::string::npos) windows.push_back(key);
    // The whole list is written before the nested calls below change the section.
    for (size_t n = 0; n < windows.size(); ++n) IniFile::IniFile_WriteString(std::to_string(n + 1), windows[n]);
    for (const std::string& window : windows) SaveSettings_Form(window);
    return;
  }
  IniFile::IniFile_SetSection(name + " Form");
  const std::optional<int32_t> state = Value(name);
  if (!state) return;
  const char* word = WordOfState(*state);
  // A state outside the four known ones is saved as "Reset", which StateOfWord does not know, so
  // the next load skips this window.
  if (!word) {
    IniFile::IniFile_WriteString("State", "Reset");
    return;
  }
  IniFile::IniFile_WriteString("State", word);
  for (const char* key : kPlacementKeys) {
    if (const auto value = Value(name + "." + key)) IniFile::IniFile_WriteNumber(key, *value);
  }
}

}  // namespace App
