// The PicoBoard's answer to the editor: it takes no commands and only
// answers the poll, after the status line the bridge already wrote.
#include <array>
#include <string_view>

#include "boards/usb/PicoBoard.h"
#include "boards/usb/path_element.h"
#include "bridge/ComLink.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace PicoBoard {
namespace {

struct PollLine {
  std::string_view name;
  const std::string* value;
};

// The same values twice: once under the reporter names, once under the
// names of the "sensor" block's menu.
const std::array<PollLine, 21> kPollLines{{
    {"resistance-A", &sValueResistanceA},
    {"resistance-B", &sValueResistanceB},
    {"resistance-C", &sValueResistanceC},
    {"resistance-D", &sValueResistanceD},
    {"button", &sValueButton},
    {"light", &sValueLight},
    {"sound", &sValueSound},
    {"slider", &sValueSlider},
    {"sensor/resistance-A", &sValueResistanceA},
    {"sensor/resistance-B", &sValueResistanceB},
    {"sensor/resistance-C", &sValueResistanceC},
    {"sensor/resistance-D", &sValueResistanceD},
    {"sensor/button", &sValueButton},
    {"sensor/light", &sValueLight},
    {"sensor/sound", &sValueSound},
    {"sensor/slider", &sValueSlider},
    {"getSensorBooleanValue/A-connected", &sBooleanValueResistanceA},
    {"getSensorBooleanValue/B-connected", &sBooleanValueResistanceB},
    {"getSensorBooleanValue/C-connected", &sBooleanValueResistanceC},
    {"getSensorBooleanValue/D-connected", &sBooleanValueResistanceD},
    {"getSensorBooleanValue/button-pressed", &sBooleanValueButton},
}};

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  if (!platform::TextEquals(UsbBoards::PathElement(path, 1), "poll")) return;
  // Translated once per language, not for every poll.
  static Foreign::TranslatedText connected("PicoBoard Connected");
  static Foreign::TranslatedText notCommunicating("Veltrix plugin not communicating with PicoBoard");
  for (const PollLine& line : kPollLines) reply.append(line.name).append(*line.value).append(kCrLf);
  if (ComLink::flgComPortLinkEstablished)
    reply.append("_success ").append(connected.Text()).append(kCrLf);
  else
    reply.append("_problem ").append(notCommunicating.Text()).append(kCrLf);
}

}  // namespace PicoBoard
