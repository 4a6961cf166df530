#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace sim {

// Installed for its lifetime in place of the real dialogs: records every
// dialog and answers at once, so nothing modal blocks a test. Answers come
// from the scripted queue; when it is empty, message dialogs answer Action
// and save dialogs answer saveAnswer. onDialog runs while a dialog is "open",
// before it is answered.
class DialogRecorder {
 public:
  struct SaveRequest {
    std::string title, startFolder, typeName, extension;
  };

  DialogRecorder();
  ~DialogRecorder();
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  size_t count() const { return shown.size(); }
  // The last message dialog shown (a test asserts count() first).
  const platform::MessageDialog& last() const { return shown.back(); }

  std::vector<platform::MessageDialog> shown;
  std::vector<SaveRequest> saves;
  std::deque<platform::DialogResult> answers;
  std::optional<std::string> saveAnswer;
  std::function<void(const platform::MessageDialog&)> onDialog;
};

}  // namespace sim
