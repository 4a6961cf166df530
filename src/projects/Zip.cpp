/*
 * Reads one archive member and turns each kind of failure into a single message box. Both public
 * functions go through Extract and differ only in the wording and arguments they supply.
 * ReadMember does the archive work and leaves the text empty on failure.
 */
#include "projects/Zip.h"

#include "core/Foreign.h"
#include "projects/ZipMemberReader.h"

namespace Zip {
namespace {

// The two wordings that vary with the member asked for; Extract holds the texts for failures of
// the whole file.
struct Messages {
  const char* noMember;
  const char* unreadable;
};

bool Extract(std::string& text, const std::string& path, const std::string& name, const Messages& messages,
             const std::vector<std::string>& memberArgs) {
  std::string message;
  // File-level failures are about the path alone; the two member-level cases replace this with
  // memberArgs.
  std::vector<std::string> args{path};
  switch (ReadMember(path, name, text)) {
    case ReadResult::Ok:
      return true;
    case ReadResult::NoFile:
      message = "Scratch project file does not exist";
      break;
    case ReadResult::NoContent:
      message = "Scratch project file has no content";
      break;
    case ReadResult::NoMember:
      message = messages.noMember;
      args = memberArgs;
      break;
    case ReadResult::Unreadable:
      message = messages.unreadable;
      args = memberArgs;
      break;
  }
  Foreign::Say(Foreign::Foreign(message, args), 0, "Veltrix");
  return false;
}

}  // namespace

bool MBS_ExtractProjectDotJsonTextFromZipFile(std::string& text, const std::string& path) {
  return Extract(
      text, path, "project.json",
      {"No project.json file in Scratch project file", "Unable to extract project.json file from Scratch project file"},
      {path});
}

bool MBS_ExtractFileTextFromZipFile(std::string& text, const std::string& path, const std::string& name) {
  // The name stands first in the arguments because the wordings refer to it as %1.
  return Extract(text, path, name,
                 {"No %1 file in Scratch project file", "Unable to extract %1 file from Scratch project file"},
                 {name, path});
}

}  // namespace Zip
