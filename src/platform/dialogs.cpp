#include "platform/dialogs.h"

namespace platform {
DialogHandler::~DialogHandler() = default;
DialogResult ShowModal(const MessageDialog&) { return DialogResult::Cancel; }
void MsgBox(const std::string&, const std::string&) {}
std::optional<std::string> SaveFileDialog(const std::string&, const std::string&, const std::string&,
                                          const std::string&) {
  return std::nullopt;
}
void SetDialogHandler(std::unique_ptr<DialogHandler>) {}
}  // namespace platform
