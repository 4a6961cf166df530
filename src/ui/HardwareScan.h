#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/BoardCatalogue.h"
#include "platform/shell.h"

// The serial-device listing behind the main window's "Scan for hardware" link:
// which fixed command lists the devices of a board, how a failed listing is
// recognised, what the user is told, and which device path is taken.
namespace HardwareScan {

using Row = BoardCatalogue::ScanRow;

// The scan row of a board-list text (letter case ignored), or nullptr.
const Row* Find(const std::string& board);

// True when the listing is empty after trimming, or begins with the row's
// error prefix ("ls" or "ls:" from a failed ls).
bool Failed(const std::string& output, const Row& row);

// The first device path in the listing that starts with the prefix (found
// anywhere, ignoring case), up to and including the first character that is
// no device-name character, trimmed. Empty when the prefix does not occur.
std::string FirstDevicePath(const std::string& listing, const std::string& prefix);

// The 66 characters a device name is made of.
inline constexpr const char* kDeviceNameCharacters =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-./";

// Whether c (one character) is a device-name character or one of extra.
bool IsDeviceNameCharacter(std::string_view c, std::string_view extra = {});

// Runs a row's command; tests replace it with canned listings.
inline std::function<platform::ShellResult(const std::string& line)> RunCommand = platform::ExecuteFixedCommandLine;

}  // namespace HardwareScan
