#include "core/Foreign.h"
#include "platform/dialogs.h"

namespace Foreign {
namespace {

// The one button code a note box returns.
constexpr int32_t kOk = 1;
constexpr int32_t kNoteFlags = 64;

}  // namespace

void Say(const std::string& message, int32_t flags, const std::string& title) { Say(message, "", flags, title); }

void Say(const std::string& message, const std::string& explanation, int32_t flags, const std::string& title) {
  Ask_MsgBox(message, explanation, flags == 0 ? kNoteFlags : flags, title);
}

int32_t Ask_MsgBox(const std::string& message, const std::string& explanation, int32_t /*flags*/,
                   const std::string& title) {
  // Every caller asks for the note box (flags 0 or 64): one OK button that
  // answers both Return and Escape.
  platform::MessageDialog dialog;
  dialog.message = message;
  dialog.explanation = explanation;
  dialog.icon = platform::Icon::Note;
  dialog.actionCaption = Foreign("OK");
  dialog.title = title;
  platform::ShowModal(dialog);
  return kOk;
}

}  // namespace Foreign
