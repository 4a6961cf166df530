/*
 * Turns a template into a new project file, either opened at once or saved where the user chooses.
 * Both entry points run PrepareCopy, which settles names and folders, and then CopyAndTranslate,
 * which translates the copy after the copying is done. UpdateTemplateLanguage extracts
 * project.json, translates the text and has the archive rewritten around it. App::useTemplate is
 * set along the way, and App::useLanguage decides whether any translation takes place.
 */
#include "projects/Templates.h"

#include <optional>

#include "core/App.h"
#include "core/Foreign.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "projects/ProjectCopies.h"
#include "projects/ProjectRewrite.h"
#include "projects/TemplateTranslation.h"
#include "projects/Zip.h"

namespace Templates {
namespace {

constexpr const char* kTitle = "Veltrix";
const std::string kEnding = ".sb2";

void Tell(const std::string& englishText, const std::vector<std::string>& args = {}) {
  Foreign::Say(Foreign::Foreign(englishText, args), 0, kTitle);
}

// What PrepareCopy has established: the template exists, the projects folder exists, and copyName
// is a bare file name that was free when checked. Opening uses that name as it stands, while
// saving merely suggests it.
struct NewCopy {
  std::filesystem::path templateFile;
  std::filesystem::path projectsFolder;
  std::string copyName;
};

// The steps both buttons share. Nothing when the action ends here (after a
// message, or silently for a template that has gone since start-up).
std::optional<NewCopy> PrepareCopy(const std::filesystem::path& templateDirectory, const std::string& listText) {
  std::string name = listText;
  // The size test comes first because the subtraction would wrap for a name shorter than the
  // ending. "Cat.sb2" has 7 characters, so the last 4 are compared and the name is cut to 3,
  // "Cat".
  if (name.size() >= kEnding.size() &&
      platform::TextEquals(std::string_view(name).substr(name.size() - kEnding.size()), kEnding)) {
    name.resize(name.size() - kEnding.size());
  }
  App::useTemplate = name;

  if (templateDirectory.empty()) return std::nullopt;
  std::filesystem::path templateFile = templateDirectory / (name + kEnding);
  if (!platform::Exists(templateFile)) return std::nullopt;

  std::filesystem::path documents = platform::DocumentsFolder();
  // The desktop stands in only when no documents path is known. A path that is known but is not a
  // folder ends the action below instead.
  if (documents.empty()) documents = platform::DesktopFolder();
  if (documents.empty()) {
    Tell("No documents or desktop folder found");
    return std::nullopt;
  }
  if (!platform::IsFolder(documents)) {
    Tell("Documents folder does not exist");
    return std::nullopt;
  }
  std::filesystem::path projects = documents / "Scratch Projects";
  if (!platform::Exists(projects)) platform::CreateFolder(projects);
  // Testing the folder itself covers both a failed creation and an ordinary file that already has
  // this name.
  if (!platform::IsFolder(projects)) {
    Tell("Cannot create Scratch Projects sub-folder in documents folder");
    return std::nullopt;
  }
  return NewCopy{templateFile, projects, ProjectCopies::FirstFreeCopyName(projects)};
}

// The template is never changed: only the copy is translated.
bool CopyAndTranslate(const std::filesystem::path& templateFile, const std::filesystem::path& copy) {
  if (!platform::CopyFile(templateFile, copy)) {
    Tell("Cannot copy the template to %1", {platform::AbsolutePath(copy)});
    return false;
  }
  // The copy counts as made even if its translation fails, so opening still goes ahead with the
  // untranslated project.
  if (!App::useLanguage.empty()) UpdateTemplateLanguage(copy);
  return true;
}

}  // namespace

void OpenNewProject(const std::filesystem::path& templateDirectory, const std::string& templateListText) {
  std::optional<NewCopy> prepared = PrepareCopy(templateDirectory, templateListText);
  if (!prepared) return;
  std::filesystem::path copy = prepared->projectsFolder / prepared->copyName;
  if (!CopyAndTranslate(prepared->templateFile, copy)) return;
  // The path goes to the opener as one argument, never through a shell line.
  std::string path = platform::AbsolutePath(copy);
  if (!platform::OpenWithSystem(path)) {
    Tell("Cannot open %1: no program is set up to open Scratch 2 project files", {path});
  }
}

void SaveProjectAs(const std::filesystem::path& templateDirectory, const std::string& templateListText) {
  std::optional<NewCopy> prepared = PrepareCopy(templateDirectory, templateListText);
  if (!prepared) return;
  // A start path naming a file in the folder makes the dialog suggest that name.
  std::optional<std::string> chosen = platform::SaveFileDialog(
      Foreign::Foreign("Save As"), platform::AbsolutePath(prepared->projectsFolder / prepared->copyName),
      "Scratch File", "sb2");
  // Without a chosen path nothing has been written yet, so there is nothing to undo.
  if (!chosen) return;
  CopyAndTranslate(prepared->templateFile, *chosen);
}

void UpdateTemplateLanguage(const std::filesystem::path& projectFile) {
  std::string projectText;
  if (!Zip::MBS_ExtractProjectDotJsonTextFromZipFile(projectText, platform::AbsolutePath(projectFile))) return;
  // The lambda does the translating, one English text at a time. App::useLanguage is passed only
  // to be recorded in the project beside the "translate" menu.
  std::string translated = TemplateTranslation::TranslateProjectText(
      projectText, [](const std::string& english) { return Foreign::Foreign(english, {}); }, App::useLanguage);
  // The result can be dropped because a failed rewrite has already told the user and kept the
  // former file.
  ProjectRewrite::RewriteProjectFile(projectFile, translated);
}

}  // namespace Templates
