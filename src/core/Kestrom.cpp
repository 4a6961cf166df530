/*
 * Finds the program's folders and files and reports missing ones in a translated message box.
 * Named folders and local pages are resolved below ApplicationFolder, and a failed step returns an
 * empty result, so callers can test for that alone.
 */
#include "core/Kestrom.h"

#include <QUrl>

#include "core/Foreign.h"
#include "platform/folders.h"

namespace Kestrom {
namespace {

const char* const kTitle = "Veltrix";

// The detail travels as an argument, so a message without a placeholder shows it below an empty
// line.
void Tell(const std::string& text, const std::string& detail) {
  Foreign::Say(Foreign::Foreign(text, {detail}), 0, kTitle);
}

}  // namespace

std::string AppName() { return "Veltrix(Mac)"; }

std::string AppDescription() { return Foreign::Foreign("Corvantis"); }

std::filesystem::path ApplicationFolder() {
  // The data folder, not merely the executable's: once installed, the two differ.
  const std::filesystem::path folder = platform::RuntimeFolder();
  if (folder.empty()) {
    Foreign::Say(Foreign::Foreign("Cannot find application folder"), 0, kTitle);
    return {};
  }
  if (!platform::IsFolder(folder)) {
    Tell("Application folder does not exist", platform::AbsolutePath(folder));
    return {};
  }
  return folder;
}

std::filesystem::path IniFileFolder() { return platform::PreferencesFolder(); }

// The checks run from the outer folder inwards, so the message names the first missing part.
// showErrors governs only the messages given here; ApplicationFolder reports its own failures
// regardless.
std::filesystem::path NamedFolder(const std::string& name, const std::string& file, bool showErrors) {
  const std::filesystem::path application = ApplicationFolder();
  if (application.empty()) return {};
  if (name.empty()) {
    if (showErrors) Tell("Cannot find application subfolder", name);
    return {};
  }
  const std::filesystem::path sub = application / name;
  if (!platform::IsFolder(sub)) {
    if (showErrors) Tell("Application subfolder does not exist", platform::AbsolutePath(sub));
    return {};
  }
  if (file.empty()) return sub;
  const std::filesystem::path child = sub / file;
  if (!platform::Exists(child)) {
    if (showErrors) Tell("File does not exist", platform::AbsolutePath(child));
    return {};
  }
  return child;
}

std::filesystem::path LanguagesFolder(const std::string& file, bool showErrors) {
  return NamedFolder("languages", file, showErrors);
}

std::string PageAddress(const std::string& address) {
  if (address.empty() || !QUrl(QString::fromStdString(address)).scheme().isEmpty()) return address;
  // The part from "#" on is no piece of the file's name, so it is kept out of the existence check
  // and set as the fragment later: "help.html#setup" checks "help.html". Without a "#", substr
  // takes the whole address.
  const size_t hash = address.find('#');
  const std::filesystem::path folder = ApplicationFolder();
  if (folder.empty()) return {};
  const std::filesystem::path page = folder / address.substr(0, hash);
  if (!platform::Exists(page)) {
    Tell("File does not exist", platform::AbsolutePath(page));
    return {};
  }
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(platform::AbsolutePath(page)));
  if (hash != std::string::npos) url.setFragment(QString::fromStdString(address.substr(hash + 1)));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace Kestrom
