/*
 * Locates the program's standard folders and wraps std::filesystem calls so that failures come
 * back as false, an empty path or a shorter list. The folder lookups build on the small helpers
 * below them: PreferencesFolder creates its folder when missing, while the documents and desktop
 * lookups accept only one that exists. Nothing is cached, so every call asks the environment or
 * the disk again.
 */
#include "platform/folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "config.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return {};
  fs::path p(v);
  // A relative value counts as unset, so the result does not depend on the working directory:
  // XDG_CONFIG_HOME=conf falls back to HOME.
  return p.is_absolute() ? p : fs::path();
}

fs::path ExistingOrEmpty(const QString& location) {
  if (location.isEmpty()) return {};
  fs::path p(location.toStdString());
  return IsFolder(p) ? p : fs::path();
}

}  // namespace

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path PreferencesFolder() {
  fs::path p = EnvFolder("XDG_CONFIG_HOME");
  if (p.empty()) {
    fs::path home = EnvFolder("HOME");
    if (home.empty()) return {};
    p = home / ".config";
  }
  // The framework's Preferences folder always exists; settings are written there.
  return CreateFolder(p) ? p : fs::path();
}

fs::path DocumentsFolder() {
  return ExistingOrEmpty(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

fs::path DesktopFolder() { return ExistingOrEmpty(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)); }

fs::path RuntimeFolder() {
  fs::path exe = ExecutableFolder();
  if (exe.empty()) return {};
  // A build tree lays the data beside the program.
  if (IsFolder(exe / "languages") || IsFolder(exe / "templates")) return exe;
  const std::string_view fromBin = config::kInstalledDataFromBin;
  if (fromBin.empty()) return exe;
  // Normalised as text, without following links: /usr/bin with ../share/app gives /usr/share/app.
  fs::path installed = (exe / fromBin).lexically_normal();
  return IsFolder(installed) ? installed : exe;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

bool AccessDenied(const fs::path& p) {
  // The effective ids decide an open, so they decide here too.
  return Exists(p) && ::faccessat(AT_FDCWD, p.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

std::vector<fs::path> Children(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // An unreadable folder gives an empty list; an error midway ends the walk and keeps the entries
  // gathered so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

bool CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool Delete(const fs::path& p) {
  std::error_code ec;
  // False also when nothing was there to remove.
  return fs::remove(p, ec) && !ec;
}

bool CreateFolder(const fs::path& p) {
  std::error_code ec;
  // The return value is false for a folder that already exists, so success is judged by IsFolder
  // instead.
  fs::create_directories(p, ec);
  return !ec && IsFolder(p);
}

std::string AbsolutePath(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return ec ? p.string() : a.lexically_normal().string();
}

}  // namespace platform
