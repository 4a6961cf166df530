#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Each returns an empty path when the folder cannot be found.
std::filesystem::path ExecutableFolder();
std::filesystem::path PreferencesFolder();  // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path DocumentsFolder();  // XDG documents folder
std::filesystem::path DesktopFolder();  // XDG desktop folder
// The program's data folder (languages/, templates/, Earth.png): beside the
// executable in a build tree, share/veltrix beside bin/ once installed. The
// one place that knows where the data lies; everything else asks Kestrom.
std::filesystem::path RuntimeFolder();

// Small file helpers that never throw.
bool Exists(const std::filesystem::path& p);
bool IsFolder(const std::filesystem::path& p);
// The file or device is there, but this user may not both read and write it.
bool AccessDenied(const std::filesystem::path& p);
std::vector<std::filesystem::path> Children(const std::filesystem::path& folder);  // sorted by name
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);  // overwrites
bool Delete(const std::filesystem::path& p);  // a file or an empty folder
bool CreateFolder(const std::filesystem::path& p);  // with parents
std::string AbsolutePath(const std::filesystem::path& p);

}  // namespace platform
