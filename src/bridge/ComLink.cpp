/*
 * Routes link events to the board chosen at that moment and keeps the link state that the window
 * shows. Each dispatcher looks the board up afresh and tests the operation before calling it, so a
 * missing row or an empty function is passed over. Ending a link is the one guarded path: a flag
 * turns nested stops away and makes AfterLinkEnd queue its callbacks until the board's stop has
 * returned. Lamp and status text are cached beside the widgets, which may still be unbound.
 */
#include "bridge/ComLink.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

#include "bridge/BoardModules.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/text.h"

namespace ComLink {
namespace {

const BoardModule* ChosenBoard() { return BoardModules::Find(App::useBoard); }

std::string& ShownLamp() {
  static std::string colour;
  return colour;
}

std::string& ShownStatus() {
  static std::string text;
  return text;
}

bool ending = false;

// Callbacks handed over while a stop is under way, run in the order they came.
std::vector<std::function<void()>>& AfterEnd() {
  static std::vector<std::function<void()>> waiting;
  return waiting;
}

struct LampShade {
  const char* name;
  QColor fill;
};

// The lamp's colours, by the names the boards pass.
const LampShade* Shade(const std::string& name) {
  static const LampShade kShades[] = {
      {"Red", QColor(255, 0, 0)}, {"Yellow", QColor(255, 255, 0)}, {"Green", QColor(0, 255, 0)}};
  for (const LampShade& shade : kShades)
    if (platform::TextEquals(name, shade.name)) return &shade;
  return nullptr;
}

}  // namespace

void ComPort_Start() {
  if (const BoardModule* board = ChosenBoard(); board && board->ComPort_Start) board->ComPort_Start();
}

bool ComPort_Stop() {
  if (ending) return false;
  {
    // Cleared however the board's stop ends, so that a later Disconnect works.
    struct Ending {
      Ending() { ending = true; }
      ~Ending() { ending = false; }
    } under;
    if (const BoardModule* board = ChosenBoard(); board && board->ComPort_Stop) board->ComPort_Stop();
  }
  // The flag is already down here, so a callback may start a new link or call AfterLinkEnd and run
  // at once. Exchanging the queue for an empty one first keeps the loop safe if a callback ends
  // the link again and adds entries. The queue is run even when no board had a stop to call.
  for (const std::function<void()>& then : std::exchange(AfterEnd(), {})) then();
  return true;
}

bool LinkEnding() { return ending; }

void AfterLinkEnd(std::function<void()> then) {
  if (!ending) return then();
  AfterEnd().push_back(std::move(then));
}

void ComPort_DataReceived(const std::string& text) {
  if (text.empty()) return;
  if (const BoardModule* board = ChosenBoard(); board && board->ComPort_DataReceived) board->ComPort_DataReceived(text);
}

void PollTimer_Ticked() {
  if (const BoardModule* board = ChosenBoard(); board && board->PollTimer_Ticked) board->PollTimer_Ticked();
}

void ShowLinkEstablished() {
  flgComPortLinkEstablished = true;
  SetCommsLinkStatus("Link established with %1", App::useBoard, false);
  SetCommsLinkLed("Green");
}

int32_t GetBaudRateConstant(int32_t rate) {
  const auto& rates = platform::SerialPort::kBaudRates;
  // The setting is the position in kBaudRates, so the order of that table matters.
  for (size_t i = 0; i < std::size(rates); ++i)
    if (rates[i] == rate) return int32_t(i);
  Foreign::Say(Foreign::Foreign("Invalid baud rate %1", {std::to_string(rate)}), 0, "Veltrix");
  // 0 is also a valid setting, so the result alone does not tell a caller that the rate was
  // refused.
  return 0;
}

const std::string& LampColour() { return ShownLamp(); }
const std::string& StatusText() { return ShownStatus(); }

void SetCommsLinkLed(const std::string& colour) {
  QWidget* lamp = Utility::ledCommsLinkStatus;
  if (!lamp) return;
  if (const LampShade* shade = Shade(colour)) {
    // Stores the table's spelling: "green" is remembered as "Green". An unknown name leaves both
    // the cache and the palette alone.
    ShownLamp() = shade->name;
    QPalette palette = lamp->palette();
    palette.setColor(QPalette::Window, shade->fill);
    lamp->setPalette(palette);
  }
  lamp->update();
}

void SetCommsLinkStatus(const std::string& status, const std::string& argument, bool force) {
  SetCommsLinkStatusArgs(status, argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument},
                         force);
}

void SetCommsLinkStatusArgs(const std::string& status, const std::vector<std::string>& arguments, bool force) {
  const auto sameArguments = [&] {
    // Equal sizes must be established first, as the loop indexes both lists by the same i.
    if (arguments.size() != useComPortStatusArgs.size()) return false;
    for (size_t i = 0; i < arguments.size(); ++i)
      if (!platform::TextEquals(arguments[i], useComPortStatusArgs[i])) return false;
    return true;
  };
  if (!force && platform::TextEquals(status, useComPortStatus) && sameArguments()) return;
  // The cache is complete before any control is touched: a control's update
  // may run the event loop, and a nested call must see the new pair.
  useComPortStatus = status;
  useComPortStatusArgs = arguments;
  ShownStatus() = Foreign::Foreign(status, arguments);
  const QString shown = QString::fromStdString(ShownStatus());
  if (Utility::ledCommsLinkStatus) Utility::ledCommsLinkStatus->setToolTip(shown);
  if (Utility::txtLedStatus) Utility::txtLedStatus->setText(shown);
}

}  // namespace ComLink
