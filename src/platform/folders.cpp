#include "platform/folders.h"

namespace platform {
std::filesystem::path ExecutableFolder() { return {}; }
std::filesystem::path PreferencesFolder() { return {}; }
std::filesystem::path DocumentsFolder() { return {}; }
std::filesystem::path DesktopFolder() { return {}; }
std::filesystem::path RuntimeFolder() { return {}; }
bool Exists(const std::filesystem::path&) { return false; }
bool IsFolder(const std::filesystem::path&) { return false; }
std::vector<std::filesystem::path> Children(const std::filesystem::path&) { return {}; }
bool CopyFile(const std::filesystem::path&, const std::filesystem::path&) { return false; }
bool Delete(const std::filesystem::path&) { return false; }
bool CreateFolder(const std::filesystem::path&) { return false; }
std::string AbsolutePath(const std::filesystem::path& p) { return p.string(); }
}  // namespace platform
