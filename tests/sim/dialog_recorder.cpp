/*
 * Swaps the platform's dialog handler for one that writes each request into the recorder and
 * answers from it. The platform owns that handler, which only refers to the recorder, so the
 * recorder's destructor must take it out.
 */
#include "sim/dialog_recorder.h"

#include <memory>

#include "sim/test_app.h"

namespace sim {

namespace {

class Forwarder : public platform::DialogHandler {
 public:
  explicit Forwarder(DialogRecorder& r) : r_(r) {}
  platform::DialogResult Show(const platform::MessageDialog& d) override {
    // Runs before an answer is picked, so the hook can still queue one for this dialog, which is
    // not yet in shown.
    if (r_.onDialog) r_.onDialog(d);
    r_.shown.push_back(d);
    if (r_.answers.empty()) return platform::DialogResult::Action;
    platform::DialogResult answer = r_.answers.front();
    r_.answers.pop_front();
    return answer;
  }
  std::optional<std::string> Save(const std::string& title, const std::string& startFolder, const std::string& typeName,
                                  const std::string& extension) override {
    r_.saves.push_back({title, startFolder, typeName, extension});
    return r_.saveAnswer;
  }

 private:
  DialogRecorder& r_;
};

}  // namespace

DialogRecorder::DialogRecorder() {
  TestApp();
  platform::SetDialogHandler(std::make_unique<Forwarder>(*this));
}

DialogRecorder::~DialogRecorder() { platform::SetDialogHandler(nullptr); }

}  // namespace sim
