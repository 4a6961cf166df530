#pragma once

#include <array>
#include <filesystem>
#include <string>

// Writes a project file anew with its six media members and a new
// "project.json", as the translated templates are laid out.
namespace ProjectRewrite {

// The media members of every template, in the order they are written.
inline constexpr std::array<const char*, 6> kMediaMembers = {"0.png", "0.wav", "1.svg", "1.wav", "2.svg", "3.png"};

// Reads the six media members (a missing one is reported by the reader and
// ends the step), writes the new archive beside the file and then puts it in
// the file's place, so the file is never half-written: on any failure it
// keeps its former content and the user is told. True when rewritten.
bool RewriteProjectFile(const std::filesystem::path& file, const std::string& projectText);

}  // namespace ProjectRewrite
