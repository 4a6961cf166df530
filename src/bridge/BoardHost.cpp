/*
 * Forwards each call to the function of the same name in one shared Operations object, by way of a
 * helper that copes with an empty one.
 */
#include "bridge/BoardHost.h"

namespace BoardHost {
namespace {

Operations& Installed() {
  static Operations operations;
  return operations;
}

template <typename F, typename... Args>
auto Call(const F& f, Args&&... args) {
  using Result = decltype(f(std::forward<Args>(args)...));
  // Result() is an empty string for the chooser's answer and plain void for the rest, so one line
  // serves both.
  if (!f) return Result();
  return f(std::forward<Args>(args)...);
}

}  // namespace

void Install(Operations operations) { Installed() = std::move(operations); }

// Assigning an empty set also destroys the old functions together with whatever they captured.
void Remove() { Install({}); }

void ResetControls() { Call(Installed().ResetControls); }
void ShowLive(const std::string& text) { Call(Installed().ShowLive, text); }

void EnableTest(bool enabled) { Call(Installed().EnableTest, enabled); }
void StartCoastTimer(int periodMs) { Call(Installed().StartCoastTimer, periodMs); }
void Refresh() { Call(Installed().Refresh); }
void ChooserOpen() { Call(Installed().ChooserOpen); }
void ChooserAdd(const std::string& row) { Call(Installed().ChooserAdd, row); }
std::string ChooserShowModal() { return Call(Installed().ChooserShowModal); }
void ChooserClose() { Call(Installed().ChooserClose); }

}  // namespace BoardHost
