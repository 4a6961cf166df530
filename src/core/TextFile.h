#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The first maxBytes bytes of a regular file (all of a smaller one), or nothing
// when it cannot be opened or is no regular file (a FIFO, a device, a folder). The settings and language readers cap
// what they read so that a wrong or enormous file cannot stall the program.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, size_t maxBytes);
