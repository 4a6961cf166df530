// The PicoBoard's answer to the editor: it takes no commands and only
// answers the poll, after the status line the bridge already wrote.
#include <array>
#include <string>
#include <string_view>

#include "boards/usb/PicoBoard.h"
#include "bridge/path_element.h"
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

// The value lines as last built: the editor polls several times per frame,
// so they are built again only when a value changed since.
const std::string& ValueLines() {
  static std::array<std::string, kPollLines.size()> shown;
  static std::string lines;  // never empty once built: the names stand in it
  bool same = !lines.empty();
  for (size_t i = 0; same && i < kPollLines.size(); ++i) same = *kPollLines[i].value == shown[i];
  if (same) return lines;
  lines.clear();
  for (size_t i = 0; i < kPollLines.size(); ++i) {
    shown[i] = *kPollLines[i].value;
    lines.append(kPollLines[i].name).append(shown[i]).append(kCrLf);
  }
  return lines;
}

}  // namespace

void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  if (!platform::TextEquals(HandleScratch::PathElement(path, 1), "poll")) return;
  // Translated once per language, not for every poll.
  static Foreign::TranslatedText connected("PicoBoard Connected");
  static Foreign::TranslatedText notCommunicating("Veltrix plugin not communicating with PicoBoard");
  reply.append(ValueLines());
  if (ComLink::flgComPortLinkEstablished)
    reply.append("_success ").append(connected.Text()).append(kCrLf);
  else
    reply.append("_problem ").append(notCommunicating.Text()).append(kCrLf);
}

}  // namespace PicoBoard
