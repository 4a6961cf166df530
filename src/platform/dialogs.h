#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class Icon { Note, Caution, Stop, Question };

struct MessageDialog {
  std::string message, explanation;
  Icon icon = Icon::Note;
  std::string actionCaption = "OK", alternateCaption, cancelCaption;  // empty: no such button
  std::string title;
};

enum class DialogResult { Action, Alternate, Cancel };

// Shows a modal message dialog and returns the button pressed.
DialogResult ShowModal(const MessageDialog& dialog);
// Asks where to save; the chosen path, or nothing when cancelled.
std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& startFolder,
                                          const std::string& typeName, const std::string& extension);

// The seam through which every dialog goes: tests install a recorder that
// answers at once, so nothing modal ever blocks a test.
class DialogHandler {
 public:
  virtual ~DialogHandler();
  virtual DialogResult Show(const MessageDialog& dialog) = 0;
  virtual std::optional<std::string> Save(const std::string& title, const std::string& startFolder,
                                          const std::string& typeName, const std::string& extension) = 0;
};

// Null restores the Qt dialogs.
void SetDialogHandler(std::unique_ptr<DialogHandler> handler);

}  // namespace platform
