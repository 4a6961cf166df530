#pragma once

#include <filesystem>
#include <string>

// The application's name and description and the folders it reads from.
// A folder function returns an empty path for "none".
namespace Kestrom {

std::string AppName();  // "Veltrix(Mac)"
std::string AppDescription();  // Foreign("Corvantis"), in the current language
// The program's data folder (platform::RuntimeFolder), the one every list
// and reader of languages, templates and the globe goes through; says so and
// gives none when it is missing.
std::filesystem::path ApplicationFolder();
// The user's preferences folder (XDG config), home of the settings file.
std::filesystem::path IniFileFolder();
// The application folder's child `name`, or that folder's child `file` when
// file is not empty; showErrors says why when one is missing.
std::filesystem::path NamedFolder(const std::string& name, const std::string& file, bool showErrors);
std::filesystem::path LanguagesFolder(const std::string& file, bool showErrors);
// What the system is asked to open for an address of the build configuration:
// one with a scheme ("https:") as it stands; any other names a page of the
// data folder and becomes its file:// address, its "#part" kept. Empty, and
// says so, when that page is missing.
std::string PageAddress(const std::string& address);

}  // namespace Kestrom
