#pragma once

#include <filesystem>
#include <string>

// What the main window's template controls call. The window owns the list and
// the buttons; these functions own the copying, translating and opening.
namespace Templates {

// "Open": copies the template named by the list's text (with or without its
// ".sb2" ending) into Documents/"Scratch Projects" as the first free
// "Untitled_NNN.sb2", translates the copy when a language is chosen and hands
// it to the system to open. Sets App::useTemplate first, whatever follows.
void OpenNewProject(const std::filesystem::path& templateDirectory, const std::string& templateListText);

// "Save": the same copy, but to a file the user picks in a save dialog that
// starts in the projects folder with the first free copy name; not opened.
void SaveProjectAs(const std::filesystem::path& templateDirectory, const std::string& templateListText);

// The body of winMain.UpdateTemplateLanguage: translates the blocks and listed
// menu items of a project file in place into App::useLanguage. Shows its own
// message and leaves the file exactly as it was when it cannot.
void UpdateTemplateLanguage(const std::filesystem::path& projectFile);

}  // namespace Templates
