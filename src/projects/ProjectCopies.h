#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Where new projects go and what they are called.
namespace ProjectCopies {

// "Untitled_" + at least three digits + ".sb2": 7 gives Untitled_007.sb2, 1000 Untitled_1000.sb2.
std::string CopyName(int32_t n);
// The first copy name, counting from 1, that the folder does not hold yet;
// a gap left by a deleted copy is filled again.
std::string FirstFreeCopyName(const std::filesystem::path& projectsFolder);

}  // namespace ProjectCopies
