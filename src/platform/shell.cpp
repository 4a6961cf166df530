#include "platform/shell.h"

namespace platform {
ShellResult Execute(const std::string&, const std::vector<std::string>&) { return {}; }
ShellResult ExecuteFixedCommandLine(const std::string&) { return {}; }
bool OpenWithSystem(const std::string&) { return false; }
void SetOpenWithSystemHandler(std::function<bool(const std::string&)>) {}
}  // namespace platform
