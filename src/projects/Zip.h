#pragma once

#include <string>

// The project file reader as the template code uses it: one member of a
// ".sb2" file, with every failure told to the user in a message box.
namespace Zip {

// True with text = the bytes of member "project.json"; False (text empty)
// after a message box.
bool MBS_ExtractProjectDotJsonTextFromZipFile(std::string& text, const std::string& path);
// True with text = the bytes of the named member; False (text empty) after a
// message box that names the member.
bool MBS_ExtractFileTextFromZipFile(std::string& text, const std::string& path, const std::string& name);

}  // namespace Zip
